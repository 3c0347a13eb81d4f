// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenarios/scenarioframe.h"

#include "app/dialogprovider.h"
#include "app/widgetsupport.h"
#include "editsession.h"
#include "project/atomicfile.h"
#include "project/project.h"
#include "qpaintersurface.h"
#include "scenariocommands.h"
#include "scenarios/scenariotable.h"
#include "scenarios/scenariotablerows.h"

#include <QBrush>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPalette>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace vantrel {

namespace rows = scenariotablerows;

namespace {

// Pixel width of the first column in both views. It is set again after every session change and
// after every reset that follows a scenario or column change.
constexpr int YearColumnWidth = 200;
// Minimum height of the caption row in both views. It is also the first term of the fixed height
// given to the parameters view.
constexpr int CaptionRowHeight = 44;
// Default row height in both views. The parameters view's fixed height is 44 + 22 × ParameterCount
// + 4 pixels.
constexpr int RowHeight = 22;

// Section 0 is the label column, so section n shows scenario n − 1. For example, section 3 shows
// the name and colour of scenario 2. A null table, section 0 or a section past scenarioCount()
// gives an empty variant, so the view falls back to its defaults.
QVariant captionHeader(const ScenarioTable* table, int section, int role)
{
    if (!table || section < 1 || section > table->scenarioCount())
        return {};
    const int s = section - 1;
    switch (role) {
    case Qt::DisplayRole:
        return toQString(table->scenarioName(s));
    case Qt::ForegroundRole:
        // A scenario coloured colors::None gets no brush, so its caption keeps the palette's text
        // colour.
        if (table->scenarioColor(s) == colors::None)
            return {};
        return QBrush(toQColor(table->scenarioColor(s)));
    case Qt::TextAlignmentRole:
        // Word wrap lets a long scenario name use the extra height of the caption row.
        return QVariant(Qt::AlignCenter | Qt::TextWordWrap);
    default:
        return {};
    }
}

/// Spin editors for the parameters: steps of 0.1, two decimals as the table keeps them.
class ParameterDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A new spin box, owned by `parent`, is built for each edit. Its lower bound depends on which
    // parameter row is being edited.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        auto* spin = new QDoubleSpinBox(parent);
        spin->setObjectName(QStringLiteral("parameterEditor"));
        spin->setDecimals(2);
        spin->setSingleStep(0.1);
        // At or below -100 % a discount factor divides by nothing or turns negative.
        const bool discountRate =
            index.row() == static_cast<int>(ScenarioTable::Parameter::DiscountRate);
        // Only the discount rate row is held above −100; every other parameter may range between
        // −1e6 and 1e6.
        spin->setRange(discountRate ? -99.99 : -1e6, 1e6);
        spin->setAlignment(Qt::AlignRight);
        return spin;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Loads the raw percent from EditRole rather than the display text, which is formatted
        // with the user's decimal separator.
        static_cast<QDoubleSpinBox*>(editor)->setValue(index.data(Qt::EditRole).toDouble());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        // The value goes through the model's setData, which turns it into an undoable command; the
        // delegate never touches the table itself.
        model->setData(index, static_cast<QDoubleSpinBox*>(editor)->value(), Qt::EditRole);
    }
};

} // namespace

// Wrapping the pointer swap in a reset makes attached views drop their cached counts and indexes.
// A null table leaves both models with no rows and no columns.
void ScenarioColumnsModel::setTable(const ScenarioTable* table, char decimalSeparator)
{
    beginResetModel();
    m_table = table;
    m_decimalSeparator = decimalSeparator;
    endResetModel();
}

// The models keep no copies of the table, so an empty reset is enough to make the views query it
// again.
void ScenarioColumnsModel::refresh()
{
    beginResetModel();
    endResetModel();
}

int ScenarioColumnsModel::columnCount(const QModelIndex& parent) const
{
    // Column 0 holds the year or parameter label, followed by one column per scenario. For
    // example, three scenarios give four columns; without a table there are none.
    return parent.isValid() || !m_table ? 0 : m_table->scenarioCount() + 1;
}

QVariant ScenarioColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        // The label column gets an empty caption for DisplayRole and nothing for any other role.
        if (section == 0)
            return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
        return captionHeader(m_table, section, role);
    }
    // Vertical headers use the base behaviour; both views hide them anyway.
    return QAbstractTableModel::headerData(section, orientation, role);
}

int ScenarioValuesModel::rowCount(const QModelIndex& parent) const
{
    // One row per year of the table, counted from beginYear().
    return parent.isValid() || !m_table ? 0 : m_table->yearRowCount();
}

QVariant ScenarioValuesModel::data(const QModelIndex& index, int role) const
{
    if (!m_table || !index.isValid())
        return {};
    // Row r stands for year beginYear() + r. For example, with a begin year of 2020, row 5 is
    // 2025.
    const std::int32_t year = m_table->beginYear() + index.row();
    if (index.column() == 0) {
        // The year column is shaded with the button brush, so it reads like a header.
        if (role == Qt::DisplayRole)
            return year;
        if (role == Qt::BackgroundRole)
            return QGuiApplication::palette().button();
        return {};
    }
    const int s = index.column() - 1;
    switch (role) {
    case Qt::DisplayRole:
        // The cell shows text formatted with the chosen decimal separator, while the tooltip uses
        // valueText without it.
        return toQString(rows::shownValueText(*m_table, s, year, m_decimalSeparator));
    case Qt::ToolTipRole:
        return toQString(rows::valueText(*m_table, s, year));
    case Qt::FontRole:
        // Bold marks the years for which definedValue is set for this scenario.
        if (m_table->definedValue(s, year)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::BackgroundRole:
        // Up to the last value the series is data; after it, it is held.
        if (index.row() + 1 <= m_table->lastRowWithData(s))
            return QGuiApplication::palette().button();
        return {};
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

// Only stores the pointers, with no reset. flags() and setData() read them on each call, so a null
// session makes the parameters read-only from then on.
void ScenarioParametersModel::setSession(EditSession* session, DialogProvider* dialogs)
{
    m_session = session;
    m_dialogs = dialogs;
}

Qt::ItemFlags ScenarioParametersModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only the scenario columns are editable, and only while a session is set; the label column
    // never is.
    if (m_session && index.isValid() && index.column() >= 1)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ScenarioParametersModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Anything other than an EditRole write to a scenario cell with a session is refused.
    if (!m_session || !index.isValid() || index.column() < 1 || role != Qt::EditRole)
        return false;
    // The row is cast straight to ScenarioTable::Parameter, so row order must match the enum
    // order. The command goes through pushOrShow, and any outcome except Refused counts as
    // accepted.
    return pushOrShow(*m_session, m_dialogs, nullptr,
                      SetScenarioParameterCommand::create(
                          *m_session, index.column() - 1,
                          static_cast<ScenarioTable::Parameter>(index.row()), value.toDouble())) !=
           PushOutcome::Refused;
}

int ScenarioParametersModel::rowCount(const QModelIndex& parent) const
{
    // The row count is the fixed number of parameters whatever the scenarios are, and 0 without a
    // table.
    return parent.isValid() || !m_table ? 0 : ScenarioTable::ParameterCount;
}

QVariant ScenarioParametersModel::data(const QModelIndex& index, int role) const
{
    if (!m_table || !index.isValid())
        return {};
    if (index.column() == 0) {
        if (role == Qt::DisplayRole)
            return QString::fromLatin1(rows::ParameterLabels[index.row()]);
        if (role == Qt::BackgroundRole)
            return QGuiApplication::palette().button();
        return {};
    }
    // Parameters are kept in percent. The same value feeds both the display text and the editor.
    const double percent =
        m_table->parameter(index.column() - 1, static_cast<ScenarioTable::Parameter>(index.row()));
    switch (role) {
    case Qt::DisplayRole:
        // DisplayRole is formatted with the separator, while EditRole gives the bare double the
        // spin editor loads.
        return toQString(rows::parameterText(percent, m_decimalSeparator));
    case Qt::EditRole:
        return percent;
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

// Both models are children of the frame. The views are created without a parent and reparented
// when added to the layout below.
ScenarioFrame::ScenarioFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("scenarioFrame"));
    m_valuesModel = new ScenarioValuesModel(this);
    m_parametersModel = new ScenarioParametersModel(this);
    // Setup shared by both views: read-only, no row numbers, fixed default row height, and
    // clickable captions.
    const auto view = [](QAbstractItemModel* model, const char* name) {
        auto* v = new QTableView;
        v->setObjectName(QString::fromLatin1(name));
        v->setModel(model);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->verticalHeader()->hide();
        v->verticalHeader()->setDefaultSectionSize(RowHeight);
        v->horizontalHeader()->setMinimumHeight(CaptionRowHeight);
        // Clickable captions feed the scenarioCaptionClicked connection made below.
        v->horizontalHeader()->setSectionsClickable(true);
        return v;
    };
    m_values = view(m_valuesModel, "scenariosStringGrid");
    m_parameters = view(m_parametersModel, "parametersStringGrid");
    // Parameters are edited in place, a tenth of a percent per step of the spin buttons.
    m_parameters->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_parameters->setItemDelegate(new ParameterDelegate(m_parameters));
    // The height fits the caption row, every parameter row and a 4-pixel margin, so this view
    // never needs a vertical scroll bar.
    m_parameters->setFixedHeight(CaptionRowHeight + ScenarioTable::ParameterCount * RowHeight + 4);
    // The view stays hidden until setCostsAnalysisVisible(true).
    m_parameters->hide();
    // The two tables show the same columns and scroll sideways together.
    connect(m_values->horizontalScrollBar(), &QScrollBar::valueChanged,
            m_parameters->horizontalScrollBar(), &QScrollBar::setValue);
    connect(m_parameters->horizontalScrollBar(), &QScrollBar::valueChanged,
            m_values->horizontalScrollBar(), &QScrollBar::setValue);
    // A click on either view's caption reports the 0-based scenario. Clicks on column 0 are
    // ignored.
    for (QTableView* v : {m_values, m_parameters})
        connect(v->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
            if (section >= 1)
                emit scenarioCaptionClicked(section - 1);
        });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The values view takes all spare height; the parameters view keeps its fixed height.
    layout->addWidget(m_values, 1);
    layout->addWidget(m_parameters);
}

void ScenarioFrame::setSession(EditSession* session, DialogProvider* dialogs, char decimalSeparator)
{
    // Dropping the old notifier first means a frame moved to another session, or reset by
    // projectChanged, is never connected twice.
    if (m_session)
        disconnect(&m_session->notifier(), nullptr, this, nullptr);
    m_session = session;
    m_dialogs = dialogs;
    m_decimalSeparator = decimalSeparator;
    // Without a session both models get a null table and show nothing.
    const ScenarioTable* table = session ? &session->project().scenarios() : nullptr;
    m_valuesModel->setTable(table, decimalSeparator);
    m_parametersModel->setTable(table, decimalSeparator);
    m_parametersModel->setSession(session, dialogs);
    if (m_session)
        connect(&m_session->notifier(), &Notifier::changed, this, &ScenarioFrame::projectChanged);
    // The first columns are sized after the models have been reset.
    m_values->setColumnWidth(0, YearColumnWidth);
    m_parameters->setColumnWidth(0, YearColumnWidth);
}

void ScenarioFrame::setCostsAnalysisVisible(bool visible)
{
    m_parameters->setVisible(visible);
}

void ScenarioFrame::projectChanged(const ProjectChange& change)
{
    switch (change.kind) {
    // Running setSession again re-reads the scenario table from the session's current project and
    // reconnects to its notifier.
    case ProjectChange::Kind::ProjectReplaced:
        // The session keeps its place; the table it shows is the new project's.
        setSession(m_session, m_dialogs, m_decimalSeparator);
        break;
    case ProjectChange::Kind::Scenarios:
    case ProjectChange::Kind::Columns:
        // A scenario or timeframe change can alter rows and columns, so both models reset and the
        // label widths are set again.
        m_valuesModel->refresh();
        m_parametersModel->refresh();
        m_values->setColumnWidth(0, YearColumnWidth);
        m_parameters->setColumnWidth(0, YearColumnWidth);
        break;
    case ProjectChange::Kind::ElementFields:
    case ProjectChange::Kind::ElementsInserted:
    case ProjectChange::Kind::ElementsRemoved:
    case ProjectChange::Kind::ElementsMoved:
    case ProjectChange::Kind::MapSettings:
    case ProjectChange::Kind::Costs:
    case ProjectChange::Kind::Scores:
        // These changes do not touch what either table shows.
        break;
    }
}

// Does nothing without both a session and dialogs. The CSV bytes come from the session's scenario
// table when exportCsvFile calls the lambda.
void ScenarioFrame::userExport(QString& initialDir)
{
    if (m_session && m_dialogs)
        exportCsvFile(*m_dialogs, this, initialDir,
                      [this] { return rows::csvBytes(m_session->project().scenarios()); });
}

} // namespace vantrel
