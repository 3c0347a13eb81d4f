// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/costs/costsframe.h"

#include "costs/costcalculation.h"
#include "costs/yearlyseries.h"
#include "editsession.h"
#include "edittext.h"
#include "map/elementswatch.h"
#include "pages/costs/chartsupport.h"
#include "picturewriter.h"
#include "project/project.h"
#include "qpaintersurface.h"
#include "scenariocommands.h"
#include "widgets/columnedits.h"
#include "widgets/dialogprovider.h"
#include "widgets/fitting.h"
#include "widgets/followingmodel.h"
#include "widgets/numberentry.h"
#include "widgets/page.h"
#include "widgets/widgetsupport.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QHeaderView>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QSvgGenerator>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

namespace vantrel {

namespace cc = costchart;

/// Share of the time axis kept free beyond the first and last year: a ring's radius and its
/// outline on a plot 400 pixels wide.
constexpr double MarkerRoomShare = 0.02;

namespace {

// Least width of the side panel. The splitter gives any extra width to the chart, whose stretch
// factor is 1, so the panel stays at about this width.
constexpr int PanelWidth = 360;
// Row height for both tables. The parameter table's fixed height below is computed from it.
constexpr int RowHeight = 22;
// Width given to column 0 of both tables after each draw, so the label column of the parameter
// table and the year column of the value table stay equally wide.
constexpr int LabelColumnWidth = 128;
// Starting width of every value column. keepNumbersWhole can widen a column beyond it when a
// number does not fit.
constexpr int ValueColumnWidth = 80;

/// Parameter rows of the header table, in the scenario table's order.
const std::array<const char*, ScenarioTable::ParameterCount> ParameterLabels{
    "Discount rate [%]", "Growth rate [%]", "Factor initial [%]", "Factor transfer [%]",
    "Factor recurrent [%]"};

} // namespace

/// The five economic parameters of every time column, one column each, captioned with the time
/// column's name in its colour. An edited parameter is one undoable step. Time columns added or
/// deleted come and go as columns.
class CostHeaderModel : public FollowingTableModel {
public:
    // m_columns starts as the project's count of time columns and is kept in step by
    // projectChanged. The model holds its own count so that, on a change, the old count can be
    // compared with the new one.
    CostHeaderModel(PageContext& context, QWidget* parent)
        : FollowingTableModel(parent), m_context(context), m_parent(parent)
    {
        m_columns = calculatedTippingTimeValuesCount(context.project());
        connect(&context.session().notifier(), &Notifier::changed, this,
                [this](const ProjectChange& change) { projectChanged(change); });
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat table: one row per economic parameter. The row index doubles as the
        // ScenarioTable::Parameter value.
        return parent.isValid() ? 0 : ScenarioTable::ParameterCount;
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        // One label column plus one per time column; for example, three time columns give four
        // columns.
        return parent.isValid() ? 0 : 1 + m_columns;
    }

    // Section 0 is the label column; section n from 1 on is time column n - 1.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 1) {
            // Vertical headers are hidden in the view, so they give no value at all.
            if (orientation != Qt::Horizontal)
                return {};
            // The corner is blank on screen; a screen reader names the column.
            if (role == Qt::AccessibleTextRole)
                return QStringLiteral("Parameter");
            // An empty display string keeps the corner caption blank; other roles of the corner
            // give no value.
            return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
        }
        const Project& project = m_context.project();
        // Section 1 is time column 0, hence the shift by one.
        if (role == Qt::DisplayRole)
            return toQString(cc::timeColumnCaption(project, section - 1));
        // Caption text is drawn in the time column's own colour.
        if (role == Qt::ForegroundRole)
            return toQColor(cc::timeColumnColor(project, section - 1));
        // The tooltip repeats the whole caption, because the header elides long captions.
        if (role == Qt::ToolTipRole)
            return toQString(cc::timeColumnCaption(project, section - 1));
        return {};
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // An invalid index has no cell and so no value.
        if (!index.isValid())
            return {};
        // Column 0 shows the row's parameter label. The label array must therefore stay in the
        // same order as ScenarioTable::Parameter.
        if (index.column() == 0)
            return role == Qt::DisplayRole
                       ? QVariant(QString::fromLatin1(
                             ParameterLabels[static_cast<std::size_t>(index.row())]))
                       : QVariant();
        const auto value = parameter(index);
        // A time column without a matching scenario has no parameter, and its cells stay empty.
        if (!value)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            // Display text has two decimals, while the edit role gives the full value, so the
            // editor starts from the stored number rather than the rounded text.
            return twoDecimals(*value);
        case Qt::EditRole:
            return *value;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Label cells and cells without a parameter can be neither selected nor edited.
        if (index.column() == 0 || !parameter(index))
            return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // Only the edit role writes, and only into a cell that has a parameter.
        if (role != Qt::EditRole || !parameter(index))
            return false;
        bool ok = false;
        const double v = value.toDouble(&ok);
        // A value that does not convert to a number is refused before any command is made.
        if (!ok)
            return false;
        EditSession& session = m_context.session();
        // The new value goes in as a command through the session, which makes it one undoable
        // step. Any outcome other than Refused counts as accepted. No dataChanged is emitted here.
        return pushOrShow(session, &m_context.dialogs(), m_parent,
                          SetScenarioParameterCommand::create(
                              session, index.column() - 1,
                              static_cast<ScenarioTable::Parameter>(index.row()), v)) !=
               PushOutcome::Refused;
    }

private:
    // When the whole project is replaced, any column may differ, so the model is reset. Otherwise
    // columns are added or removed from column 1 on, guided by the part of the change that matters
    // for this pathway type.
    void projectChanged(const ProjectChange& change)
    {
        using Kind = ProjectChange::Kind;
        // The new count is read before either branch, so both branches use the same target.
        const int target = calculatedTippingTimeValuesCount(m_context.project());
        if (change.has(Kind::ProjectReplaced)) {
            beginResetModel();
            m_columns = target;
            endResetModel();
            return;
        }
        const bool timeBased =
            m_context.project().elements().pathwayType() == PathwayType::TimeBased;
        resizeColumns(1, m_columns, target,
                      change.part(timeBased ? Kind::Columns : Kind::Scenarios));
        // All cells and captions are marked changed even when the count stays the same, such as
        // after a parameter edit or a renamed or recoloured column.
        allChanged();
    }

    std::optional<double> parameter(const QModelIndex& index) const
    {
        const ScenarioTable& table = m_context.project().scenarios();
        const int scenario = index.column() - 1;
        // Column 0 maps to scenario -1 and is rejected the same way as a scenario beyond the
        // table.
        if (scenario < 0 || scenario >= table.scenarioCount())
            return std::nullopt;
        return table.parameter(scenario, static_cast<ScenarioTable::Parameter>(index.row()));
    }

    PageContext& m_context;
    // Parent widget for any dialog that pushOrShow raises.
    QWidget* m_parent = nullptr;
    // The column count last announced to views; it can differ from the scenario count.
    int m_columns = 0;
};

/// The plotted values: a year column, then one column per time column.
class CostValuesModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setChart(cc::Chart chart)
    {
        // Every chart can change both the row and the column count, so the whole model is reset
        // rather than updated cell by cell.
        beginResetModel();
        m_chart = std::move(chart);
        endResetModel();
    }
    // copyEntireGrid reads this chart, so the clipboard holds what was last drawn.
    const cc::Chart& chart() const { return m_chart; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // One row per year of the chart.
        return parent.isValid() ? 0 : static_cast<int>(m_chart.years.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        // The year column plus one column per value series.
        return parent.isValid() ? 0 : 1 + static_cast<int>(m_chart.values.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const auto row = static_cast<std::size_t>(index.row());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue((index.column() == 0 ? Qt::AlignHCenter : Qt::AlignRight) |
                                       Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        if (index.column() == 0)
            return QString::number(m_chart.years[row]);
        // Values are stored per series, then per year; an undefined value shows as an empty cell.
        const auto& value = m_chart.values[static_cast<std::size_t>(index.column() - 1)][row];
        return value ? twoDecimals(*value) : QString();
    }
    /// The header is hidden (the parameter table above captions the columns); a screen reader
    /// still names each column.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::AccessibleTextRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        if (section == 0)
            return QStringLiteral("Year");
        const auto line = static_cast<std::size_t>(section - 1);
        return line < m_chart.lines.size() ? toQString(m_chart.lines[line].caption) : QString();
    }

private:
    // The chart last drawn; empty before the first draw and whenever there is no project.
    cc::Chart m_chart;
};

namespace {

QIcon swatchIcon(const Element& element)
{
    // The 40 × 14 size matches the icon size set on the pathway list, so the swatch is not scaled.
    QPixmap pixmap(40, 14);
    // A transparent fill lets the list's background show around the swatch.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QPainterSurface surface(painter);
    drawElementSwatchInBox(element, surface, 0, 0, pixmap.width(), pixmap.height());
    // Painting is ended before the pixmap is wrapped in an icon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

// --- Graph settings ---

GraphSettingsDialogForm::GraphSettingsDialogForm(DialogProvider& dialogs, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("graphSettingsDialogForm"));
    setWindowTitle(QStringLiteral("Graph Settings"));
    auto* layout = new QVBoxLayout(this);

    auto* costsAxis = new QGroupBox(QStringLiteral("Costs Axis Settings"));
    auto* costsLayout = new QFormLayout(costsAxis);
    // Button ids 0 and 1 are what autoMinMax and setAutoMinMax test: 0 is Auto, 1 is Set Min/Max.
    m_autoMaxRadioGroup = new QButtonGroup(this);
    auto* autoButton = new QRadioButton(QStringLiteral("Auto"));
    autoButton->setObjectName(QStringLiteral("autoRadioButton"));
    auto* setButton = new QRadioButton(QStringLiteral("Set Min/Max"));
    setButton->setObjectName(QStringLiteral("setMinMaxRadioButton"));
    m_autoMaxRadioGroup->addButton(autoButton, 0);
    m_autoMaxRadioGroup->addButton(setButton, 1);
    // The dialog starts in Auto mode, so updateEnabled below disables the min and max editors.
    autoButton->setChecked(true);
    costsLayout->addRow(autoButton);
    costsLayout->addRow(setButton);
    const auto number = [](const char* name, double value) {
        auto* edit = new NumberSpinBox;
        edit->setObjectName(QString::fromLatin1(name));
        // Each editor accepts values between -1e12 and 1e12.
        edit->setRange(-1e12, 1e12);
        edit->setValue(value);
        return edit;
    };
    // These starting values only hold until settingsDialog loads the frame's own settings before
    // each showing.
    m_chartMin = number("chartMinEdit", 0.0);
    m_chartMax = number("chartMaxEdit", 100.0);
    costsLayout->addRow(QStringLiteral("Min"), m_chartMin);
    costsLayout->addRow(QStringLiteral("Max"), m_chartMax);
    layout->addWidget(costsAxis);

    auto* timeAxis = new QGroupBox(QStringLiteral("Time Axis Setting"));
    auto* timeLayout = new QFormLayout(timeAxis);
    m_increment = number("desiredIncrementEdit", 25.0);
    timeLayout->addRow(QStringLiteral("Desired Increment"), m_increment);
    layout->addWidget(timeAxis);
    layout->addWidget(okCancelButtons(this));

    // Toggling either radio button switches the min and max editors on or off.
    connect(m_autoMaxRadioGroup, &QButtonGroup::idToggled, this,
            &GraphSettingsDialogForm::updateEnabled);
    // Run once here so the editors' state matches the initial Auto choice.
    updateEnabled();
}

bool GraphSettingsDialogForm::autoMinMax() const
{
    // True only while the Auto button is the checked one.
    return m_autoMaxRadioGroup->checkedId() == 0;
}

void GraphSettingsDialogForm::setAutoMinMax(bool autoMinMax)
{
    m_autoMaxRadioGroup->button(autoMinMax ? 0 : 1)->setChecked(true);
    // Called directly as well, because checking a button that is already checked emits no toggle.
    updateEnabled();
}

double GraphSettingsDialogForm::minValue() const
{
    return m_chartMin->exactValue();
}
void GraphSettingsDialogForm::setMinValue(double value)
{
    m_chartMin->setExactValue(value);
}
double GraphSettingsDialogForm::maxValue() const
{
    return m_chartMax->exactValue();
}
void GraphSettingsDialogForm::setMaxValue(double value)
{
    m_chartMax->setExactValue(value);
}
double GraphSettingsDialogForm::bottomAxisDesiredIncrement() const
{
    return m_increment->exactValue();
}
void GraphSettingsDialogForm::setBottomAxisDesiredIncrement(double increment)
{
    m_increment->setExactValue(increment);
}

void GraphSettingsDialogForm::updateEnabled()
{
    // The limits are editable only in Set Min/Max mode.
    m_chartMin->setEnabled(!autoMinMax());
    m_chartMax->setEnabled(!autoMinMax());
}

void GraphSettingsDialogForm::accept()
{
    // Numbers still being typed are taken first, so the checks below read committed values. If
    // that fails, the dialog stays open.
    if (!typedNumbersAccepted(this, {m_chartMin, m_chartMax, m_increment}, m_dialogs))
        return;
    // Only checked in Set Min/Max mode. For example, min 50 with max 10 is refused, while equal
    // values pass.
    if (!autoMinMax() && maxValue() < minValue()) {
        m_dialogs.message(this, MessageKind::Warning,
                          QStringLiteral("Maximum Value should be larger than Minimum Value"));
        return;
    }
    // The time axis puts a label every increment years; none or a negative step has no labels.
    if (!(bottomAxisDesiredIncrement() > 0)) {
        // The negated test also refuses a value that is not a number.
        m_dialogs.message(this, MessageKind::Warning,
                          QStringLiteral("The increment of the time axis must be larger than 0."));
        return;
    }
    // The dialog closes as accepted only after all three checks pass; the caller then reads the
    // values.
    QDialog::accept();
}

// --- The chart screen ---

CostsFrame::CostsFrame(PageContext& context, QWidget* parent) : Page(context, parent)
{
    setObjectName(QStringLiteral("costsFrame"));
    // Handed to the chart view below, which takes ownership of it.
    m_chart = new QChart;
    m_chart->setBackgroundBrush(Qt::white);
    m_chart->legend()->setVisible(true);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    // A one-line credit at the foot of the chart, as on the map; it goes into every export.
    auto* credit = new QGraphicsSimpleTextItem(QStringLiteral("Drawn with Vantrel"), m_chart);
    // A small grey font keeps the credit from competing with the chart.
    QFont creditFont = credit->font();
    creditFont.setPointSize(7);
    credit->setFont(creditFont);
    credit->setBrush(Qt::darkGray);
    // Why a line of the legend is hardly drawn, at the foot of the chart above the credit, so
    // that it goes into every export too.
    m_note = new QGraphicsTextItem(m_chart);
    m_note->setDefaultTextColor(Qt::darkGray);
    // Hidden until a draw produces notes.
    m_note->setVisible(false);
    // The chart's margins before any room is made for the note. placeNote always adds to these, so
    // the bottom margin does not grow with each call.
    m_plainMargins = m_chart->margins();
    connect(m_chart, &QChart::geometryChanged, this, [this, credit] {
        // On every resize the credit is placed 16 pixels from the left and 14 pixels above the
        // bottom edge. The note is placed again because its text width follows the chart width.
        credit->setPos(16, m_chart->size().height() - credit->boundingRect().height() - 14);
        placeNote();
    });
    m_chartView = new QChartView(m_chart);
    // A narrower chart thins out its year labels.
    connect(m_chart, &QChart::plotAreaChanged, this, [this] { fitTimeAxis(); });
    m_chartView->setObjectName(QStringLiteral("costChartView"));
    m_chartView->setAccessibleName(QStringLiteral("Cost chart"));
    m_chartView->viewport()->setAccessibleName(QStringLiteral("Cost chart"));
    // Antialiasing smooths the three-pixel lines and the rings.
    m_chartView->setRenderHint(QPainter::Antialiasing);

    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("costsPanel"));
    panel->setMinimumWidth(PanelWidth);
    auto* panelLayout = new QVBoxLayout(panel);
    // A small inner margin around the panel's groups.
    panelLayout->setContentsMargins(4, 4, 4, 4);

    auto* settings = new QGroupBox(QStringLiteral("Chart settings"));
    auto* settingsLayout = new QVBoxLayout(settings);
    auto* setMinMax = new QPushButton(QStringLiteral("Set Min Max"));
    setMinMax->setObjectName(QStringLiteral("setMinMaxButton"));
    settingsLayout->addWidget(setMinMax);
    panelLayout->addWidget(settings);

    auto* pathway = new QGroupBox(QStringLiteral("Pathway"));
    auto* pathwayLayout = new QVBoxLayout(pathway);
    m_pathway = new QListWidget;
    m_pathway->setObjectName(QStringLiteral("pathwayList"));
    m_pathway->setAccessibleName(QStringLiteral("Elements along the pathway"));
    // Matches the swatch pixmap size made by swatchIcon.
    m_pathway->setIconSize(QSize(40, 14));
    m_pathway->setToolTip(QStringLiteral("The elements along the chosen pathway; the markers sit "
                                         "where they tip. Click one to chart it."));
    // A maximum height keeps a long pathway from squeezing the tables below it.
    m_pathway->setMaximumHeight(140);
    pathwayLayout->addWidget(m_pathway);
    panelLayout->addWidget(pathway);

    auto* calculations = new QGroupBox(QStringLiteral("Calculations"));
    auto* calcLayout = new QVBoxLayout(calculations);
    // calculationMode takes the item index as a CalculateMode, so the items must stay in
    // modeTexts' order.
    m_calculation = new QComboBox;
    m_calculation->setObjectName(QStringLiteral("calculationComboBox"));
    for (const std::string& text : cc::modeTexts())
        m_calculation->addItem(toQString(text));
    // The chart starts with a quantity: without one there is nothing to plot.
    m_calculation->setCurrentIndex(0);
    calcLayout->addWidget(m_calculation);

    m_headerModel = new CostHeaderModel(context, this);
    m_headerView = new QTableView;
    m_headerView->setObjectName(QStringLiteral("costGridHeader"));
    m_headerView->setAccessibleName(QStringLiteral("Economic parameters per scenario"));
    m_headerView->setModel(m_headerModel);
    // Parameter edits are limited to ±ParameterLimit, stepping by 0.1.
    auto* parameterEditor =
        new NumberEditorDelegate(context.dialogs(), -ScenarioTable::ParameterLimit,
                                 ScenarioTable::ParameterLimit, 0.1, m_headerView);
    // Typed parameters are kept to the scenario table's number of decimals.
    parameterEditor->setKeptDecimals(ScenarioTable::ParameterDecimals);
    m_headerView->setItemDelegate(parameterEditor);
    m_headerView->verticalHeader()->hide();
    m_headerView->verticalHeader()->setDefaultSectionSize(RowHeight);
    // Clickable captions emit sectionClicked, which opens the column's editor below.
    m_headerView->horizontalHeader()->setSectionsClickable(true);
    // A long caption ends in "…", whole in its tooltip.
    m_headerView->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    m_headerView->horizontalHeader()->setDefaultSectionSize(ValueColumnWidth);
    // Editing also starts when any key is typed into a cell, not only on a double click.
    m_headerView->setEditTriggers(QAbstractItemView::DoubleClicked |
                                  QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
    // No scroll bar of its own: this table scrolls with the value table's bar, through the
    // connection below.
    m_headerView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A fixed height shows the caption row and all parameter rows with 4 pixels to spare. For
    // example, a 24-pixel header gives 24 + 5 × 22 + 4 = 138.
    m_headerView->setFixedHeight(
        m_headerView->horizontalHeader()->sizeHint().height() +
        ScenarioTable::ParameterCount * m_headerView->verticalHeader()->defaultSectionSize() + 4);
    calcLayout->addWidget(m_headerView);

    m_valuesModel = new CostValuesModel(this);
    m_valueView = new QTableView;
    m_valueView->setObjectName(QStringLiteral("costGrid"));
    m_valueView->setAccessibleName(QStringLiteral("Chart values per scenario"));
    m_valueView->setModel(m_valuesModel);
    m_valueView->verticalHeader()->hide();
    m_valueView->verticalHeader()->setDefaultSectionSize(RowHeight);
    // The captions come from the parameter table above, so this header is hidden.
    m_valueView->horizontalHeader()->hide();
    m_valueView->horizontalHeader()->setDefaultSectionSize(ValueColumnWidth);
    // Values are computed, so they are read-only.
    m_valueView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The value table takes any spare height of the panel.
    calcLayout->addWidget(m_valueView, 1);
    panelLayout->addWidget(calculations, 1);

    auto* copy = new QAction(QStringLiteral("Copy entire grid"), this);
    copy->setObjectName(QStringLiteral("copyCostGridAction"));
    copy->setShortcut(QKeySequence::Copy);
    // With this context, the copy shortcut only fires while focus is in the value table or its
    // children.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    copy->setToolTip(QStringLiteral("Copy entire grid (%1)")
                         .arg(copy->shortcut().toString(QKeySequence::NativeText)));
    connect(copy, &QAction::triggered, this, &CostsFrame::copyEntireGrid);
    m_valueView->addAction(copy);
    // Makes the copy action the table's right-click menu.
    m_valueView->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_chartView);
    splitter->addWidget(new ScrollingPanel(panel));
    // The chart takes extra width when the window grows; the panel keeps its size.
    splitter->setStretchFactor(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // The two tables scroll sideways together, so each value sits under its caption.
    connect(m_valueView->horizontalScrollBar(), &QScrollBar::valueChanged,
            m_headerView->horizontalScrollBar(), &QScrollBar::setValue);
    // Each value sits under its caption: the values follow the widths of the parameters'
    // columns, which the user sets, and the other way round when numbers widen a column.
    keepColumnsAlike(m_headerView, m_valueView);
    // No number is cut short: columns widen to fit what they show.
    keepNumbersWhole(m_valueView, [](int) { return true; });
    keepNumbersWhole(m_headerView, [](int) { return true; });
    // The quantity charted is the view's own choice.
    connect(m_calculation, &QComboBox::currentIndexChanged, this, [this] { invalidate(); });
    // Opens the graph settings dialog and applies it on OK.
    connect(setMinMax, &QPushButton::clicked, this, &CostsFrame::settingsDialog);
    connect(m_headerView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) {
                // Clicking the label column's caption does nothing; time column n is at section n
                // + 1.
                if (section >= 1)
                    editColumn(section - 1);
            });
    connect(m_pathway, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Selects the element whose id drawElementSelector stored in the item.
        this->context().session().selection().setId(elementId(item->data(Qt::UserRole).toInt()));
    });
    // Created once and reused, so each showing is loaded from the frame's current settings.
    m_settingsForm = new GraphSettingsDialogForm(context.dialogs(), this);
}

CostsFrame::~CostsFrame() = default;

bool CostsFrame::shows(const ProjectChange& change) const
{
    using Kind = ProjectChange::Kind;
    // Every change enters the costs and benefits but the scores and the cost columns.
    return std::any_of(change.parts.begin(), change.parts.end(), [](const auto& part) {
        return part.kind != Kind::Scores && part.kind != Kind::CostColumns;
    });
}

void CostsFrame::draw()
{
    drawCostChart();
}

void CostsFrame::arrived()
{
    // With no project there is nothing to explain.
    if (!context().hasProject())
        return;
    const Project& project = context().project();
    // At most one message appears per arrival. A missing timeframe is reported before a missing
    // selection, since without time columns nothing can be plotted at all.
    if (calculatedTippingTimeValuesCount(project) == 0)
        context().dialogs().message(this, MessageKind::Information,
                                    QStringLiteral("No timeframe defined for cost analysis. Add "
                                                   "a scenario to link conditions to time."));
    else if (!context().selectedElement())
        context().dialogs().message(this, MessageKind::Information,
                                    QStringLiteral("No element selected for cost analysis. "
                                                   "Select an element."));
}

void CostsFrame::editColumn(int timeColumn)
{
    // A time column's caption is the tipping-time column of a time-based project, else the
    // scenario, whose values are left as they are here.
    if (context().project().elements().pathwayType() == PathwayType::TimeBased)
        columnedits::editTimeColumn(context(), this, timeColumn);
    else
        columnedits::editScenario(context(), this, timeColumn, false);
}

cc::CalculateMode CostsFrame::calculationMode() const
{
    // An empty combo box gives index -1, which is taken as the first mode.
    return static_cast<cc::CalculateMode>(std::max(0, m_calculation->currentIndex()));
}

void CostsFrame::setCalculationMode(cc::CalculateMode mode)
{
    m_calculation->setCurrentIndex(static_cast<int>(mode));
}

void CostsFrame::setChartMinMax(double minValue, double maxValue)
{
    // Only stores the values; they apply at the next draw, and only while auto range is off.
    m_chartMinValue = minValue;
    m_chartMaxValue = maxValue;
}

void CostsFrame::fitTimeAxis()
{
    // There is nothing to fit before the first draw or without a project; plotAreaChanged can call
    // this at such times.
    if (!m_timeAxis || !context().hasProject())
        return;
    const Project& project = context().project();
    const double begin = project.beginYear();
    // The span is at least one year, so a project whose end is not after its begin still gets an
    // axis of some length.
    const double end = std::max(project.endYear(), project.beginYear() + 1);
    const double width =
        m_chart->plotArea().width() > 0 ? m_chart->plotArea().width() : m_chartView->width() * 0.8;
    // Labels as wide as the widest year, with room between them: never one over another.
    const QFontMetrics metrics(m_timeAxis->labelsFont());
    const double labelWidth =
        std::max(metrics.horizontalAdvance(QString::number(project.beginYear())),
                 metrics.horizontalAdvance(QString::number(project.endYear()))) +
        metrics.horizontalAdvance(QStringLiteral("MM"));
    const double step = cc::labelStep(m_bottomAxisIncrement, end - begin, width, labelWidth);
    // Tick interval and range are set only when they differ, which avoids needless updates while
    // this runs on each plot-area change.
    if (m_timeAxis->tickInterval() != step)
        m_timeAxis->setTickInterval(step);
    // Room for the rings at the first and last year, drawn whole rather than cut by the edges;
    // a share of the span, so that the same project always gives the same axis.
    const double pad = (end - begin) * MarkerRoomShare;
    if (m_timeAxis->min() != begin - pad || m_timeAxis->max() != end + pad)
        m_timeAxis->setRange(begin - pad, end + pad);
}

void CostsFrame::drawCostChart()
{
    ++m_chartCount;
    // Qt deletes the removed series here.
    m_chart->removeAllSeries();
    // Cleared before the axes are freed, so a call to fitTimeAxis during the rebuild never touches
    // a deleted axis.
    m_timeAxis = nullptr;
    // A removed axis is handed back to the caller, not freed.
    for (QAbstractAxis* axis : m_chart->axes()) {
        m_chart->removeAxis(axis);
        delete axis;
    }
    if (!context().hasProject()) {
        // Without a project the chart shows only this title, with no axes, an empty value table
        // and an empty pathway list.
        m_chart->setTitle(QString::fromLatin1(cc::NoElementTitle));
        m_valuesModel->setChart({});
        drawElementSelector(nullptr);
        return;
    }
    const Project& project = context().project();
    const Element* element = context().selectedElement();
    const cc::Chart chartData = cc::costChart(project, element, calculationMode());
    m_chart->setTitle(toQString(chartData.title));
    drawElementSelector(element);

    auto* timeAxis = new QValueAxis;
    timeAxis->setObjectName(QStringLiteral("timeAxis"));
    timeAxis->setTitleText(QStringLiteral("Time"));
    timeAxis->setLabelFormat(QStringLiteral("%g"));
    timeAxis->setGridLineVisible(false);
    // The range is at least one year long, matching fitTimeAxis.
    timeAxis->setRange(project.beginYear(), std::max(project.endYear(), project.beginYear() + 1));
    timeAxis->setTickType(QValueAxis::TicksDynamic);
    // Dynamic ticks anchored at the begin year put labels at the begin year plus whole steps.
    timeAxis->setTickAnchor(project.beginYear());
    m_timeAxis = timeAxis;
    auto* valueAxis = new QValueAxis;
    valueAxis->setObjectName(QStringLiteral("valueAxis"));
    // The value axis is titled with the charted quantity only when an element is selected.
    valueAxis->setTitleText(element ? m_calculation->currentText() : QString());
    valueAxis->setGridLineVisible(false);
    double lo = m_chartMinValue;
    double hi = m_chartMaxValue;
    if (m_autoMinMax) {
        const auto range = cc::valueRange(chartData);
        lo = range ? range->first : 0.0;
        // With no defined values, the auto range falls back to 0 to 1.
        hi = range ? range->second : 1.0;
    }
    // A flat range gets room around it. For example, all values at 200 give a margin of max(1, 10)
    // = 10 and an axis from 190 to 210; all values at 0 give -1 to 1.
    const auto [bottom, top] = drawableRange(lo, hi, std::max(1.0, std::abs(lo) * 0.05));
    valueAxis->setRange(bottom, top);
    // Nice numbers are applied only in auto mode, so limits the user has set are kept exactly.
    if (m_autoMinMax)
        valueAxis->applyNiceNumbers();
    // Money reads best in whole units; small ranges need the decimals.
    valueAxis->setLabelFormat(valueAxis->max() - valueAxis->min() >= 10 ? QStringLiteral("%.0f")
                                                                        : QStringLiteral("%.2f"));
    m_chart->addAxis(timeAxis, Qt::AlignBottom);
    m_chart->addAxis(valueAxis, Qt::AlignLeft);
    // The axis now exists, so its tick step and padding can be fitted to the plot.
    fitTimeAxis();

    // Each line is drawn twice: a three-pixel line series, and a scatter series of white circles
    // with a five-pixel outline in the same colour, which reads as rings where the elements tip.
    for (const cc::Line& line : chartData.lines) {
        const QColor color = toQColor(line.color);
        auto* series = new QLineSeries;
        series->setName(toQString(line.caption));
        QPen pen(color);
        pen.setWidth(3);
        series->setPen(pen);
        for (const cc::Point& p : line.points)
            series->append(p.first, p.second);
        auto* markers = new QScatterSeries;
        markers->setMarkerShape(QScatterSeries::MarkerShapeCircle);
        markers->setMarkerSize(7);
        markers->setColor(Qt::white);
        QPen outline(color);
        outline.setWidth(5);
        markers->setPen(outline);
        for (const cc::Point& p : line.markers)
            markers->append(p.first, p.second);
        for (QXYSeries* s : {static_cast<QXYSeries*>(series), static_cast<QXYSeries*>(markers)}) {
            // Each series must be added to the chart before it can be attached to the axes.
            m_chart->addSeries(s);
            s->attachAxis(timeAxis);
            s->attachAxis(valueAxis);
        }
        // The legend lists one entry per time column: the line's.
        for (QLegendMarker* marker : m_chart->legend()->markers(markers))
            marker->setVisible(false);
    }
    QStringList notes;
    for (const std::string& note : chartData.notes)
        notes << toQString(note);
    // Notes are shown one per line on the chart and joined with spaces in the accessible
    // description.
    m_note->setPlainText(notes.join(QLatin1Char('\n')));
    m_note->setVisible(!notes.isEmpty());
    m_chartView->setAccessibleDescription(notes.join(QLatin1Char(' ')));
    // Run after the text is set, so the bottom margin matches the new note's height.
    placeNote();
    // chartData is const, so setChart receives a copy.
    m_valuesModel->setChart(chartData);
    m_valueView->setColumnWidth(0, LabelColumnWidth);
    m_headerView->setColumnWidth(0, LabelColumnWidth);
    // Value column widths are copied to the caption table, so each caption sits over its values.
    for (int c = 1; c < m_valuesModel->columnCount(); ++c)
        m_headerView->setColumnWidth(c, m_valueView->columnWidth(c));
}

void CostsFrame::placeNote()
{
    const QSizeF size = m_chart->size();
    // The note's text width is the chart width less 16 pixels on each side, and never below 1.
    m_note->setTextWidth(std::max(1.0, size.width() - 32));
    const double height = m_note->isVisible() ? m_note->boundingRect().height() : 0.0;
    QMargins margins = m_plainMargins;
    // The bottom margin grows by the note's height, rounded up, which shrinks the plot to free a
    // strip for the note. A hidden note adds nothing.
    margins.setBottom(m_plainMargins.bottom() + static_cast<int>(std::ceil(height)));
    // Margins are set only when they differ, so repeated calls on geometry changes settle rather
    // than relayout each time.
    if (m_chart->margins() != margins)
        m_chart->setMargins(margins);
    // The note's bottom edge sits at the plain bottom margin above the chart's lower edge.
    m_note->setPos(16, size.height() - m_plainMargins.bottom() - height);
}

QString CostsFrame::chartNote() const
{
    // Empty whenever no note is shown.
    return m_note->isVisible() ? m_note->toPlainText() : QString();
}

void CostsFrame::drawElementSelector(const Element* selected)
{
    // The list is emptied first, so with no selection it stays empty.
    m_pathway->clear();
    if (!selected)
        return;
    // The pathway from the current situation to the element, bounded as the walk is, so a loop
    // of a hand-edited file ends.
    const ElementsList& list = context().project().elements();
    std::vector<const Element*> chain;
    // The walk follows predecessors and stops at a null predecessor, at an element already seen,
    // or after as many steps as the list has elements.
    for (const Element* e = selected; e && static_cast<int>(chain.size()) < list.count();
         e = e->predecessorElement()) {
        if (std::find(chain.begin(), chain.end(), e) != chain.end())
            break;
        chain.push_back(e);
    }
    // The current situation is appended when the walk did not reach it, so it is always listed
    // first.
    const Element* current = list.currentElement();
    if (current && std::find(chain.begin(), chain.end(), current) == chain.end())
        chain.push_back(current);
    // The chain runs from the selected element back to the start, so it is added in reverse. For
    // example, selected C with predecessors B then A, plus current S, gives the list S, A, B, C.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        auto* item = new QListWidgetItem(swatchIcon(**it), elementLabel(**it));
        item->setData(Qt::UserRole, (*it)->id());
        m_pathway->addItem(item);
        if (*it == selected)
            m_pathway->setCurrentItem(item);
    }
}

void CostsFrame::copyEntireGrid()
{
    // Copies the last drawn chart as tab-separated text; nothing is recomputed.
    QApplication::clipboard()->setText(
        toQString(csvwriter::tabText(cc::valueTableTexts(m_valuesModel->chart()))));
}

void CostsFrame::settingsDialog()
{
    // The dialog is loaded from the frame's settings each time, so cancelling leaves them
    // unchanged.
    m_settingsForm->setAutoMinMax(m_autoMinMax);
    m_settingsForm->setMinValue(m_chartMinValue);
    m_settingsForm->setMaxValue(m_chartMaxValue);
    m_settingsForm->setBottomAxisDesiredIncrement(m_bottomAxisIncrement);
    if (context().dialogs().exec(*m_settingsForm) != QDialog::Accepted)
        return;
    m_autoMinMax = m_settingsForm->autoMinMax();
    m_chartMinValue = m_settingsForm->minValue();
    m_chartMaxValue = m_settingsForm->maxValue();
    m_bottomAxisIncrement = m_settingsForm->bottomAxisDesiredIncrement();
    // All four settings are taken together, and the chart is marked for redrawing.
    invalidate();
}

void CostsFrame::saveImage(const QString& fileName, PictureFormat format)
{
    // Draws first when the chart is stale, so an export of a page not yet drawn is current.
    drawIfStale();
    // At least 1 × 1 pixels, so a view that has never been shown still yields a picture.
    const QSize size = m_chartView->size().expandedTo(QSize(1, 1));
    // The same painting of the whole chart view serves both formats.
    const QtPainting paint = [this](QPainter& painter) {
        m_chartView->render(&painter);
    };
    saveBytes(QFile::encodeName(fileName).toStdString(), [&]() -> std::string {
        if (format == PictureFormat::Svg)
            return svgDocument(size, QStringLiteral("Cost-benefit chart"), paint);
        return pngBytes(paintImage(size, paint));
    });
}

void CostsFrame::exportScreen()
{
    // With no project there is no chart to export.
    if (!context().hasProject())
        return;
    DialogProvider& dialogs = context().dialogs();
    FileDialogOptions options;
    options.caption = QStringLiteral("Save Cost-Benefit Chart");
    options.filters = {{QStringLiteral("PNG file"), QStringLiteral("*.png")},
                       {QStringLiteral("SVG file"), QStringLiteral("*.svg")}};
    const auto target =
        askExportFile(dialogs, this, context().exportDir(), options, {".png", ".svg"});
    if (!target)
        return;
    runReportingErrors(dialogs, this, [&] {
        // Filter 0 is PNG and any other is SVG. Errors are reported through the dialogs rather
        // than thrown out of here.
        saveImage(target->path, target->format == 0 ? PictureFormat::Png : PictureFormat::Svg);
    });
}

} // namespace vantrel
