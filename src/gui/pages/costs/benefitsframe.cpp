// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/costs/benefitsframe.h"

#include "benefitcommands.h"
#include "editsession.h"
#include "elementcommands.h"
#include "pages/costs/chartsupport.h"
#include "project/project.h"
#include "widgets/dialogprovider.h"
#include "widgets/fitting.h"
#include "widgets/followingmodel.h"
#include "widgets/numberentry.h"
#include "widgets/page.h"
#include "widgets/widgetsupport.h"

#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

namespace vantrel {

namespace {

// Fixed width of the left panel that holds the axis group and the steps table.
constexpr int PanelWidth = 240;
// Default width of each of the table's two columns, condition and benefit.
constexpr int ValueColumnWidth = 96;
/// How near the mouse must come to a step's point, in pixels, to take it.
constexpr double GrabDistance = 8.0;

} // namespace

/// The steps of the curve: the condition (or year) of each and its benefit, which is edited.
/// Steps added or taken away come and go as rows.
class BenefitValuesModel : public FollowingTableModel {
public:
    // The table has one row per point of the curve, which is one more than the number of steps;
    // for example, 4 steps give 5 rows, numbered 0 to 4.
    BenefitValuesModel(PageContext& context, QWidget* parent)
        : FollowingTableModel(parent), m_context(context), m_parent(parent)
    {
        // The count the view is first told of. It changes only through the reset or the resize in
        // the handler below.
        m_rows = curve().nrOfSteps() + 1;
        // The handler runs on every project change of any kind, so the table follows edits made
        // here, on the chart or by undo.
        connect(&context.session().notifier(), &Notifier::changed, this,
                [this](const ProjectChange& change) {
                    // A replaced project makes the old rows meaningless, so the view is reset to
                    // the new curve instead of being resized.
                    if (change.has(ProjectChange::Kind::ProjectReplaced)) {
                        beginResetModel();
                        m_rows = curve().nrOfSteps() + 1;
                        endResetModel();
                        return;
                    }
                    // The steps lie over the map's axis range; a time-based project's over years.
                    resizeRows(0, m_rows, curve().nrOfSteps() + 1, nullptr);
                    // Any cell may have changed: a new axis range or step count moves every
                    // condition and benefit, so every cell is re-read.
                    allChanged();
                });
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat table: no index has children.
        return parent.isValid() ? 0 : m_rows;
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        // Column 0 is the condition (or year), column 1 the benefit.
        return parent.isValid() ? 0 : 2;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        // Only column 0's caption depends on the project. It is read on each call, so switching
        // the pathway type retitles it at the next header repaint.
        if (section == 1)
            return QStringLiteral("Benefits");
        const bool timeBased =
            m_context.project().elements().pathwayType() == PathwayType::TimeBased;
        return timeBased ? QStringLiteral("Time") : QStringLiteral("Condition");
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        // Both columns read live from the curve by row, with row i being step i.
        const double value = index.column() == 0 ? curve().stepCondition(index.row())
                                                 : curve().stepBenefit(index.row());
        // The cell shows two decimals, while the edit role hands the editor the full stored value.
        // A benefit opened and confirmed unchanged therefore keeps its decimals.
        if (role == Qt::DisplayRole)
            return twoDecimals(value);
        if (role == Qt::EditRole)
            return value;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Only benefits can be typed; the condition column is read-only here.
        return index.column() == 1 ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                   : Qt::ItemIsEnabled;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // Other roles and the condition column are refused, so the view keeps the old text.
        if (role != Qt::EditRole || index.column() != 1)
            return false;
        // The number editor hands over a double it already checked; text (a paste, a script)
        // is read by the program's one rule, never a tenfold value for a comma.
        double parsed = 0.0;
        // Numeric variants are taken as they are; only other variants go through text parsing.
        const int type = value.metaType().id();
        if (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong) {
            parsed = value.toDouble();
        } else {
            const TypedNumber typed = typedNumber(value.toString());
            // When text is refused, its reason is shown as a warning and false leaves the cell
            // unchanged.
            if (!typed.value) {
                m_context.dialogs().message(m_parent, MessageKind::Warning,
                                            QString::fromStdString(typed.refusal));
                return false;
            }
            parsed = *typed.value;
        }
        EditSession& session = m_context.session();
        // The model stores nothing itself. The change becomes a command on the session, and the
        // cell shows the new benefit once the resulting project change reaches the handler in the
        // constructor.
        pushOrShow(session, &m_context.dialogs(), m_parent,
                   SetBenefitCurveCommand::createStep(session, index.row(), parsed));
        return true;
    }

private:
    // Read from the project on every call, so there is no copy of the curve to keep in step.
    const BenefitCurve& curve() const { return m_context.project().benefits(); }

    // Held by reference, so the context must outlive the model.
    PageContext& m_context;
    // Parent for the warning shown when typed text is refused.
    QWidget* m_parent = nullptr;
    // The row count the view was last told of, kept apart from the curve so a change in step count
    // can be reported as rows coming or going.
    int m_rows = 0;
};

// --- The axis dialog ---

MinMaxDialog::MinMaxDialog(DialogProvider& dialogs, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("minMaxDialog"));
    setWindowTitle(QStringLiteral("Benefits Axis Settings"));
    auto* layout = new QFormLayout(this);
    // The bounds are kept as the file has them, fractions included: a dialog confirmed as it
    // was changes nothing.
    const auto edit = [](const char* name) {
        auto* spin = new NumberSpinBox;
        spin->setObjectName(QString::fromLatin1(name));
        // The widest range, so the box itself never clamps a stored bound. The only check is that
        // the maximum exceeds the minimum.
        spin->setRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
        return spin;
    };
    m_min = edit("minValueEdit");
    m_max = edit("maxValueEdit");
    layout->addRow(QStringLiteral("Minimum Value"), m_min);
    layout->addRow(QStringLiteral("Maximum Value"), m_max);
    QDialogButtonBox* buttons = okCancelButtons(this);
    // Kept so that okActionUpdate can enable or disable OK.
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addRow(buttons);
    // Each change to either bound re-checks OK.
    connect(m_min, &QDoubleSpinBox::valueChanged, this, &MinMaxDialog::okActionUpdate);
    connect(m_max, &QDoubleSpinBox::valueChanged, this, &MinMaxDialog::okActionUpdate);
    // Sets OK's state before any edit; for example, both bounds at 0 leave OK disabled.
    okActionUpdate();
}

void MinMaxDialog::accept()
{
    // Text still typed in either box is checked first. If it is refused, a message appears and the
    // dialog stays open.
    if (typedNumbersAccepted(this, {m_min, m_max}, m_dialogs))
        QDialog::accept();
}

double MinMaxDialog::minValue() const
{
    // Read through exactValue, the counterpart of setExactValue below, so a bound loaded and
    // confirmed unchanged goes back as it came.
    return m_min->exactValue();
}
double MinMaxDialog::maxValue() const
{
    return m_max->exactValue();
}
void MinMaxDialog::setMinValue(double value)
{
    m_min->setExactValue(value);
}
void MinMaxDialog::setMaxValue(double value)
{
    m_max->setExactValue(value);
}

void MinMaxDialog::okActionUpdate()
{
    // Strictly greater: a minimum of 5 with a maximum of 5 disables OK, and so does 10 with 5.
    m_ok->setEnabled(m_max->value() > m_min->value());
}

// --- The chart with draggable points ---

BenefitChartView::BenefitChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent)
{
    setObjectName(QStringLiteral("benefitChartView"));
    setAccessibleName(QStringLiteral("Benefit curve"));
    viewport()->setAccessibleName(QStringLiteral("Benefit curve"));
    setRenderHint(QPainter::Antialiasing);
}

void BenefitChartView::setContext(PageContext* context)
{
    // A new context drops any drag in progress.
    m_context = context;
    m_valueIndex = -1;
}

void BenefitChartView::mousePressEvent(QMouseEvent* event)
{
    // Each press begins with no step taken.
    m_valueIndex = -1;
    // Only a left press, and only once the points series and the context are set, can take a step;
    // anything else goes to the chart view.
    if (m_points && m_context && event->button() == Qt::LeftButton) {
        const QPointF at = event->position();
        // Starting at GrabDistance, only points within 8 pixels count. The nearest wins: with
        // points at 3 and 6 pixels, the one at 3 is taken, and on a tie the later index wins.
        double nearest = GrabDistance;
        const QList<QPointF> points = m_points->points();
        for (int i = 0; i < points.size(); ++i) {
            // Each point is turned from curve values into a chart position, so the distance to the
            // mouse is measured in pixels.
            const QPointF p = chart()->mapToPosition(points[i], m_points);
            const double distance = QLineF(p, at).length();
            if (distance <= nearest) {
                nearest = distance;
                m_valueIndex = i;
            }
        }
        if (m_valueIndex >= 0) {
            // Every move of this drag carries the same gesture, so the whole drag undoes as one
            // step.
            m_gesture = SetElementFieldsCommand::newGesture();
            // The base view does not see a press that took a step.
            event->accept();
            return;
        }
    }
    QChartView::mousePressEvent(event);
}

void BenefitChartView::mouseMoveEvent(QMouseEvent* event)
{
    // Without a step in hand, moves go to the chart view as usual.
    if (m_valueIndex < 0 || !m_context) {
        QChartView::mouseMoveEvent(event);
        return;
    }
    // The benefit under the mouse; nothing holds it within the axis.
    const double value = chart()->mapToValue(event->position(), m_points).y();
    EditSession& session = m_context->session();
    // One command per mouse move, all under the gesture taken at the press.
    pushOrShow(session, &m_context->dialogs(), this,
               SetBenefitCurveCommand::createStep(session, m_valueIndex, value, m_gesture));
    event->accept();
}

void BenefitChartView::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing ends the drag. Nothing is pushed here, so the last move's benefit stands.
    if (m_valueIndex >= 0) {
        m_valueIndex = -1;
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

// --- The screen ---

BenefitsFrame::BenefitsFrame(PageContext& context, QWidget* parent) : Page(context, parent)
{
    setObjectName(QStringLiteral("benefitsFrame"));
    auto* panel = new QWidget;
    panel->setFixedWidth(PanelWidth);
    auto* panelLayout = new QVBoxLayout(panel);

    auto* axisGroup = new QGroupBox(QStringLiteral("Benefits Axis"));
    auto* axisLayout = new QFormLayout(axisGroup);
    auto* set = new QPushButton(QStringLiteral("Set"));
    set->setObjectName(QStringLiteral("setBenefitsAxisButton"));
    m_minimum = new QLineEdit;
    m_minimum->setObjectName(QStringLiteral("benefitsMinimum"));
    // Read-only: the bounds change only through the Set dialog.
    m_minimum->setReadOnly(true);
    m_maximum = new QLineEdit;
    m_maximum->setObjectName(QStringLiteral("benefitsMaximum"));
    m_maximum->setReadOnly(true);
    axisLayout->addRow(set);
    axisLayout->addRow(QStringLiteral("Minimum"), m_minimum);
    axisLayout->addRow(QStringLiteral("Maximum"), m_maximum);
    panelLayout->addWidget(axisGroup);

    auto* valuesGroup = new QGroupBox(QStringLiteral("Values"));
    auto* valuesLayout = new QVBoxLayout(valuesGroup);
    auto* stepsRow = new QHBoxLayout;
    stepsRow->addWidget(new QLabel(QStringLiteral("Steps")));
    m_steps = new WholeNumberSpinBox;
    m_steps->setObjectName(QStringLiteral("stepsSpinBox"));
    m_steps->setRange(BenefitCurve::MinSteps, BenefitCurve::MaxSteps);
    // valueChanged fires only once a number is confirmed, so typing 12 does not first push a step
    // count of 1.
    m_steps->setKeyboardTracking(false);
    stepsRow->addWidget(m_steps);
    valuesLayout->addLayout(stepsRow);
    m_model = new BenefitValuesModel(context, this);
    m_values = new QTableView;
    m_values->setObjectName(QStringLiteral("benefitValuesGrid"));
    m_values->setAccessibleName(QStringLiteral("Benefit per step"));
    m_values->setModel(m_model);
    // The predicate accepts every column, so both columns are covered.
    keepNumbersWhole(m_values, [](int) { return true; });
    // A benefit is edited by the program's one rule for typed numbers, shown in full.
    m_values->setItemDelegateForColumn(
        1, new NumberEditorDelegate(context.dialogs(), -std::numeric_limits<double>::max(),
                                    std::numeric_limits<double>::max(), 1.0, m_values));
    m_values->verticalHeader()->hide();
    m_values->horizontalHeader()->setDefaultSectionSize(ValueColumnWidth);
    valuesLayout->addWidget(m_values, 1);
    panelLayout->addWidget(valuesGroup, 1);

    m_chart = new QChart;
    m_chart->legend()->hide();
    m_curve = new QLineSeries;
    QPen pen(Qt::red);
    pen.setWidth(3);
    m_curve->setPen(pen);
    m_points = new QScatterSeries;
    m_points->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    m_points->setMarkerSize(10);
    m_points->setColor(Qt::white);
    m_points->setBorderColor(Qt::red);
    m_conditionAxis = new QValueAxis;
    m_conditionAxis->setObjectName(QStringLiteral("conditionAxis"));
    m_benefitsAxis = new QValueAxis;
    m_benefitsAxis->setObjectName(QStringLiteral("benefitsAxis"));
    m_benefitsAxis->setTitleText(QStringLiteral("Benefits"));
    m_chart->addAxis(m_conditionAxis, Qt::AlignBottom);
    m_chart->addAxis(m_benefitsAxis, Qt::AlignLeft);
    // Both series are added to the chart, with its axes already in place, before being attached to
    // them, so the line and its squares share one set of coordinates.
    for (QXYSeries* s : {static_cast<QXYSeries*>(m_curve), static_cast<QXYSeries*>(m_points)}) {
        m_chart->addSeries(s);
        s->attachAxis(m_conditionAxis);
        s->attachAxis(m_benefitsAxis);
    }
    m_chartView = new BenefitChartView(m_chart);
    // Drags search this series, whose point i is step i.
    m_chartView->setPoints(m_points);
    m_chartView->setContext(&context);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The panel scrolls inside its fixed width, and the chart takes all the remaining space.
    layout->addWidget(new ScrollingPanel(panel));
    layout->addWidget(m_chartView, 1);

    // Created once and refilled each time setBenefitsAxis opens it.
    m_minMaxDialog = new MinMaxDialog(context.dialogs(), this);
    connect(m_steps, &WholeNumberSpinBox::refused, this, [this](const QString& message) {
        this->context().dialogs().message(this, MessageKind::Warning, message);
        // The box goes back to the project's step count after a refused text.
        m_steps->setValue(this->context().project().benefits().nrOfSteps());
    });
    connect(set, &QPushButton::clicked, this, &BenefitsFrame::setBenefitsAxis);
    // Connected last. Because updateFrame blocks this signal while loading, only user changes push
    // a command.
    connect(m_steps, &QSpinBox::valueChanged, this, &BenefitsFrame::stepsChanged);
}

BenefitsFrame::~BenefitsFrame() = default;

bool BenefitsFrame::shows(const ProjectChange& change) const
{
    using Kind = ProjectChange::Kind;
    // Only these kinds of change redraw the page.
    return change.hasAny(
        {Kind::Benefits, Kind::MapSettings, Kind::Timeframe, Kind::Columns, Kind::ProjectReplaced});
}

void BenefitsFrame::draw()
{
    updateFrame();
}

void BenefitsFrame::updateFrame()
{
    const Project& project = context().project();
    const BenefitCurve& curve = project.benefits();
    const bool timeBased = project.elements().pathwayType() == PathwayType::TimeBased;
    m_conditionAxis->setTitleText(timeBased ? QStringLiteral("Time") : QStringLiteral("Condition"));
    // The condition axis follows the curve's stored condition bounds, and the benefits axis below
    // follows the bounds set through the dialog.
    const auto [left, right] =
        drawableRange(curve.conditionMinValue(), curve.conditionMaxValue(), 1.0);
    m_conditionAxis->setRange(left, right);
    const auto [bottom, top] =
        drawableRange(curve.benefitsMinValue(), curve.benefitsMaxValue(), 1.0);
    m_benefitsAxis->setRange(bottom, top);
    // The boxes show two decimals; the dialog gets the full values.
    m_minimum->setText(twoDecimals(curve.benefitsMinValue()));
    m_maximum->setText(twoDecimals(curve.benefitsMaxValue()));
    {
        // Loading the count from the project must not emit valueChanged, or stepsChanged would
        // push it back as an edit.
        const QSignalBlocker blocker(m_steps);
        m_steps->setValue(curve.nrOfSteps());
    }
    QList<QPointF> points;
    // The loop runs to nrOfSteps inclusive: 4 steps give 5 points, the same as the table's rows.
    for (int i = 0; i <= curve.nrOfSteps(); ++i)
        points.append(QPointF(curve.stepCondition(i), curve.stepBenefit(i)));
    m_curve->replace(points);
    // Both series get the same list, so scatter point i is step i when a press looks it up.
    m_points->replace(points);
}

void BenefitsFrame::stepsChanged(int steps)
{
    EditSession& session = context().session();
    // The table and chart follow through the notifier and the next redraw, not here.
    pushOrShow(session, &context().dialogs(), this,
               SetBenefitCurveCommand::createStepCount(session, steps));
}

void BenefitsFrame::setBenefitsAxis()
{
    const BenefitCurve& curve = context().project().benefits();
    // The dialog opens on the current bounds each time, so confirming without edits sets them
    // again.
    m_minMaxDialog->setMinValue(curve.benefitsMinValue());
    m_minMaxDialog->setMaxValue(curve.benefitsMaxValue());
    // Anything but Accepted leaves the project as it was.
    if (context().dialogs().exec(*m_minMaxDialog) != QDialog::Accepted)
        return;
    EditSession& session = context().session();
    // Both bounds go in one command, so the change undoes as one step.
    pushOrShow(session, &context().dialogs(), this,
               SetBenefitCurveCommand::createAxis(session, m_minMaxDialog->minValue(),
                                                  m_minMaxDialog->maxValue()));
}

} // namespace vantrel
