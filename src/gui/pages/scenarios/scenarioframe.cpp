// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/scenarios/scenarioframe.h"

#include "editsession.h"
#include "exchange/importproblems.h"
#include "exchange/projectimport.h"
#include "exchange/scenarioscsv.h"
#include "pages/scenarios/scenariochartview.h"
#include "pages/scenarios/scenariodialogs.h"
#include "project/atomicfile.h"
#include "project/project.h"
#include "qpaintersurface.h"
#include "scenariochartexport.h"
#include "scenariocommands.h"
#include "scenarios/scenariotable.h"
#include "scenarios/scenariotablerows.h"
#include "scenarios/timecolumns.h"
#include "selection.h"
#include "widgets/columnedits.h"
#include "widgets/dialogprovider.h"
#include "widgets/fitting.h"
#include "widgets/numberentry.h"
#include "widgets/scenarioform.h"
#include "widgets/usersettings.h"
#include "widgets/widgetsupport.h"
#include "xml/xmldocument.h"

#include <QBrush>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace vantrel {

namespace {

/// Where the splitter between the tables and the chart is remembered.
const QString SplitterKey = QStringLiteral("scenarioScreen/splitter");

} // namespace

namespace rows = scenariotablerows;

namespace {

// Width in pixels given to the first column of both tables (years or parameter labels).
constexpr int YearColumnWidth = 200;
// Twice RowHeight, room for a caption wrapped onto two lines by the header's TextWordWrap.
constexpr int CaptionRowHeight = 44;
constexpr int RowHeight = 22;

// Header section 0 is the first column, so section s + 1 shows scenario s: section 3 shows
// scenario 2. A null table or a section outside 1..scenarioCount gives an empty QVariant, which
// the view treats as "no data".
QVariant captionHeader(const ScenarioTable* table, int section, int role)
{
    if (!table || section < 1 || section > table->scenarioCount())
        return {};
    const int s = section - 1;
    switch (role) {
    case Qt::DisplayRole:
        return toQString(table->scenarioName(s));
    case Qt::ForegroundRole:
        // A scenario without colour returns no brush, so its caption keeps the header's default
        // text colour.
        if (table->scenarioColor(s) == colors::None)
            return {};
        return QBrush(toQColor(table->scenarioColor(s)));
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignCenter | Qt::TextWordWrap);
    default:
        return {};
    }
}

} // namespace

ScenarioColumnsModel::ScenarioColumnsModel(PageContext& context, QObject* parent)
    : FollowingTableModel(parent), m_context(context)
{
    // The model follows the project through the session's change notifications rather than being
    // reset by the page.
    connect(&context.session().notifier(), &Notifier::changed, this,
            &ScenarioColumnsModel::projectChanged);
}

const ScenarioTable& ScenarioColumnsModel::table() const
{
    // Read from the context on every call, never held by the model.
    return m_context.project().scenarios();
}

void ScenarioColumnsModel::setDecimalSeparator(char separator)
{
    // An unchanged separator causes no repaint; a new one repaints every cell, since all numbers
    // show it.
    if (separator == m_decimalSeparator)
        return;
    m_decimalSeparator = separator;
    allChanged();
}

void ScenarioColumnsModel::reset()
{
    // A full reset recounts both dimensions: one column per scenario and rows from rowsFor applied
    // to the table's year-row count.
    beginResetModel();
    m_scenarios = table().scenarioCount();
    m_rows = rowsFor(table().yearRowCount());
    endResetModel();
}

void ScenarioColumnsModel::projectChanged(const ProjectChange& change)
{
    using Kind = ProjectChange::Kind;
    // A replaced project may differ in everything, so only a full reset is safe.
    if (change.has(Kind::ProjectReplaced)) {
        reset();
        return;
    }
    // Other kinds of change leave the shape and contents of these tables alone.
    if (!change.hasAny({Kind::Scenarios, Kind::Timeframe}))
        return;
    // Scenarios come and go as columns after the year column; years at the end of the rows.
    resizeColumns(1, m_scenarios, table().scenarioCount(), change.part(Kind::Scenarios));
    // Rows always grow or shrink at the end; no part of the change is passed for them.
    resizeRows(0, m_rows, rowsFor(table().yearRowCount()), nullptr);
    // Contents are refreshed even when no count changed, since values or names may have been
    // edited in place.
    allChanged();
}

int ScenarioColumnsModel::columnCount(const QModelIndex& parent) const
{
    // One column per scenario plus the first column.
    return parent.isValid() ? 0 : m_scenarios + 1;
}

QVariant ScenarioColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section == 0) {
            // Blank on screen; a screen reader names the column.
            if (role == Qt::AccessibleTextRole)
                return firstColumnName();
            return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
        }
        // Scenario sections get caption, colour and alignment from captionHeader; vertical headers
        // fall through to the base class.
        return captionHeader(&table(), section, role);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

int ScenarioValuesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant ScenarioValuesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const ScenarioTable* scenarios = &table();
    // Each row is one year after the table's begin year: begin 2020, row 5 is 2025.
    const std::int32_t year = scenarios->beginYear() + index.row();
    if (index.column() == 0) {
        if (role == Qt::DisplayRole)
            return year;
        // The year column is shaded with the palette's button brush, like a header.
        if (role == Qt::BackgroundRole)
            return QGuiApplication::palette().button();
        return {};
    }
    const int s = index.column() - 1;
    switch (role) {
    case Qt::DisplayRole:
        // The shown text uses the regional separator; the tooltip below comes from
        // rows::valueText, which takes no separator.
        return toQString(rows::shownValueText(*scenarios, s, year, m_decimalSeparator));
    case Qt::ToolTipRole:
        return toQString(rows::valueText(*scenarios, s, year));
    case Qt::FontRole:
        // Years with a defined value are bold; others are shown without a font of their own.
        if (scenarios->definedValue(s, year)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::BackgroundRole:
        // Up to the last value the series is data; after it, it is held.
        if (index.row() + 1 <= scenarios->lastRowWithData(s))
            return QGuiApplication::palette().button();
        return {};
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags ScenarioParametersModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only scenario columns are editable; the label column never is.
    if (index.isValid() && index.column() >= 1)
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Editing goes through a command rather than changing the table directly. The row is cast to the
// parameter, the column less one is the scenario. Returning false only on Refused lets the view
// keep the old value when the command is refused.
bool ScenarioParametersModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() < 1 || role != Qt::EditRole)
        return false;
    EditSession& session = m_context.session();
    return pushOrShow(session, &m_context.dialogs(), nullptr,
                      SetScenarioParameterCommand::create(
                          session, index.column() - 1,
                          static_cast<ScenarioTable::Parameter>(index.row()), value.toDouble())) !=
           PushOutcome::Refused;
}

// The year count is ignored: the parameters table always has one row per parameter.
int ScenarioParametersModel::rowsFor(int) const
{
    return ScenarioTable::ParameterCount;
}

int ScenarioParametersModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant ScenarioParametersModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const ScenarioTable* scenarios = &table();
    if (index.column() == 0) {
        if (role == Qt::DisplayRole)
            return QString::fromLatin1(rows::ParameterLabels[index.row()]);
        if (role == Qt::BackgroundRole)
            return QGuiApplication::palette().button();
        return {};
    }
    // The same percentage feeds every role: formatted text for display, the raw double for the
    // editor.
    const double percent = scenarios->parameter(index.column() - 1,
                                                static_cast<ScenarioTable::Parameter>(index.row()));
    switch (role) {
    case Qt::DisplayRole:
        return toQString(rows::parameterText(percent, m_decimalSeparator));
    case Qt::EditRole:
        return percent;
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

ScenarioFrame::ScenarioFrame(PageContext& context, QWidget* parent) : Page(context, parent)
{
    setObjectName(QStringLiteral("scenarioFrame"));
    m_valuesModel = new ScenarioValuesModel(context, this);
    m_parametersModel = new ScenarioParametersModel(context, this);
    // Reset before the views take the models, so the views start with the right counts.
    m_valuesModel->reset();
    m_parametersModel->reset();
    // Builds each table the same way, read-only by default; the parameters table widens its edit
    // triggers afterwards.
    const auto view = [](QAbstractItemModel* model, const char* name) {
        auto* v = new QTableView;
        v->setObjectName(QString::fromLatin1(name));
        v->setModel(model);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->verticalHeader()->hide();
        v->verticalHeader()->setDefaultSectionSize(RowHeight);
        v->horizontalHeader()->setMinimumHeight(CaptionRowHeight);
        // Clickable captions open the scenario editor, connected below.
        v->horizontalHeader()->setSectionsClickable(true);
        // A long caption ends in "…".
        v->horizontalHeader()->setTextElideMode(Qt::ElideRight);
        v->setColumnWidth(0, YearColumnWidth);
        // A rebuilt table starts with its year column as wide as ever.
        QObject::connect(model, &QAbstractItemModel::modelReset, v,
                         [v] { v->setColumnWidth(0, YearColumnWidth); });
        return v;
    };
    m_values = view(m_valuesModel, "scenariosStringGrid");
    m_values->setAccessibleName(QStringLiteral("Scenario values per year"));
    m_parameters = view(m_parametersModel, "parametersStringGrid");
    m_parameters->setAccessibleName(QStringLiteral("Economic parameters per scenario"));
    // No number is cut short: columns widen to fit what they show.
    keepNumbersWhole(m_values, [](int) { return true; });
    keepNumbersWhole(m_parameters, [](int c) { return c > 0; });
    // Parameters are edited in place, a tenth of a percent per step of the spin buttons.
    m_parameters->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // A rate the analysis cannot use (a discount rate of -100 % or below) is refused by the
    // step itself, with its reason.
    auto* parameterEditor =
        new NumberEditorDelegate(context.dialogs(), -ScenarioTable::ParameterLimit,
                                 ScenarioTable::ParameterLimit, 0.1, m_parameters);
    // Edited values keep ScenarioTable::ParameterDecimals decimals.
    parameterEditor->setKeptDecimals(ScenarioTable::ParameterDecimals);
    m_parameters->setItemDelegate(parameterEditor);
    // Fixed to the caption row plus one row per parameter and a small margin, so all parameters
    // are visible without a vertical scroll bar.
    m_parameters->setFixedHeight(CaptionRowHeight + ScenarioTable::ParameterCount * RowHeight + 4);
    // Shown only while the costs analysis is visible, and follows it when that setting changes.
    m_parameters->setVisible(context.costsAnalysisVisible());
    connect(&context, &PageContext::costsAnalysisVisibleChanged, m_parameters,
            &QWidget::setVisible);
    // The two tables show the same columns, as wide in both, and scroll sideways together.
    keepColumnsAlike(m_values, m_parameters);
    // The two connections mirror each other; a scroll bar emits valueChanged only when the value
    // really changes, so the pair settles after one round.
    connect(m_values->horizontalScrollBar(), &QScrollBar::valueChanged,
            m_parameters->horizontalScrollBar(), &QScrollBar::setValue);
    connect(m_parameters->horizontalScrollBar(), &QScrollBar::valueChanged,
            m_values->horizontalScrollBar(), &QScrollBar::setValue);
    for (QTableView* v : {m_values, m_parameters})
        connect(v->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
            // Section 0 is the year or label column and opens nothing; section s + 1 edits
            // scenario s.
            if (section >= 1)
                columnedits::editScenario(this->context(), this, section - 1, true);
        });

    auto* tables = new QWidget;
    auto* tablesLayout = new QVBoxLayout(tables);
    tablesLayout->setContentsMargins(0, 0, 0, 0);
    // The values table takes all extra height; the parameters table keeps its fixed height.
    tablesLayout->addWidget(m_values, 1);
    tablesLayout->addWidget(m_parameters);

    // Beside the tables, the same series as curves with the tipping conditions they reach.
    m_chart = new ScenarioChartView;
    m_conditions = new QComboBox;
    m_conditions->setObjectName(QStringLiteral("conditionFilterComboBox"));
    m_conditions->setAccessibleName(QStringLiteral("Tipping conditions shown"));
    // The combo index is cast straight to scenariochart::ConditionFilter, so these items must stay
    // in the enum's order.
    m_conditions->addItems({QStringLiteral("All actions"), QStringLiteral("Selected pathway"),
                            QStringLiteral("None")});
    auto* conditionsLabel = new QLabel(QStringLiteral("Tipping conditions"));
    conditionsLabel->setBuddy(m_conditions);
    connect(m_conditions, &QComboBox::currentIndexChanged, this, [this] { invalidate(); });
    auto* chartPanel = new QWidget;
    auto* chartLayout = new QVBoxLayout(chartPanel);
    chartLayout->setContentsMargins(4, 0, 0, 0);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(conditionsLabel);
    filterRow->addWidget(m_conditions);
    filterRow->addStretch();
    chartLayout->addLayout(filterRow);
    chartLayout->addWidget(m_chart, 1);

    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(QStringLiteral("scenarioSplitter"));
    m_splitter->addWidget(tables);
    m_splitter->addWidget(chartPanel);
    // Neither pane can be dragged away completely.
    m_splitter->setChildrenCollapsible(false);
    // Equal stretch factors split any change of width evenly between tables and chart.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 1);
    // Where the user leaves the splitter is where it stands in the next run too.
    if (!m_splitter->restoreState(userSettings()->value(SplitterKey).toByteArray()))
        // The chart takes the larger share at first: the table's columns are narrow.
        m_splitter->setSizes({400, 600});
    // Saved on every move, so the position is kept even if the program ends abruptly.
    connect(m_splitter, &QSplitter::splitterMoved, this,
            [this] { userSettings()->setValue(SplitterKey, m_splitter->saveState()); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    m_setBeginYearAction = addCommand(
        QStringLiteral("view-calendar"), QStringLiteral("Set the timeframe"), "setBeginYearAction",
        {QKeySequence(Qt::ALT | Qt::Key_T)}, [this] { setBeginYear(); });
    m_addScenarioAction =
        addCommand(QStringLiteral("list-add"), QStringLiteral("Add a scenario"),
                   "addScenarioAction", {QKeySequence(Qt::Key_Insert)}, [this] { addScenario(); });
    m_deleteScenarioAction = addCommand(
        QStringLiteral("list-remove"), QStringLiteral("Delete a scenario"), "deleteScenarioAction",
        {QKeySequence(Qt::Key_Delete)}, [this] { deleteScenario(); });
    m_importScenariosAction =
        addCommand(QStringLiteral("document-import"),
                   QStringLiteral("Import scenarios from a sheet"), "importScenariosAction",
                   {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)}, [this] { importScenarios(); });
    // What a click on a scenario's caption does, from the keyboard: the scenario of the
    // cursor's column, the first one when the cursor is on the years.
    addCommand(QStringLiteral("document-edit"), QStringLiteral("Edit the scenario"),
               "editScenarioAction", {QKeySequence(Qt::Key_F2)}, [this] {
                   // The focused table decides the column. Column 0 or no current index (-1) both
                   // map to scenario 0 through max: column -1 gives -2, then 0; column 3 gives
                   // scenario 2. Without any scenario nothing opens.
                   const QTableView* table = m_parameters->hasFocus() ? m_parameters : m_values;
                   const int column = table->currentIndex().column();
                   if (this->context().project().scenarios().scenarioCount() > 0)
                       columnedits::editScenario(this->context(), this, std::max(column - 1, 0),
                                                 true);
               });
    // Both dialogs are made once, owned by the frame, and refilled each time they are shown.
    m_beginTimeDialog = new BeginTimeDialog(context.dialogs(), this);
    m_deleteScenarioForm = new DeleteScenarioDialogForm(this);
}

scenariochart::ConditionFilter ScenarioFrame::conditionFilter() const
{
    // With no current item (-1) the first filter is used.
    return static_cast<scenariochart::ConditionFilter>(std::max(0, m_conditions->currentIndex()));
}

bool ScenarioFrame::showsSelection() const
{
    // Checks for the combo first, so it can be asked before the combo exists.
    return m_conditions && conditionFilter() == scenariochart::ConditionFilter::SelectedPathway;
}

void ScenarioFrame::draw()
{
    // The tables follow the project themselves; the numbers show the regional decimal point.
    const Project& project = context().project();
    // Setting the same separator again is a no-op in the models, so calling this on every draw
    // costs nothing.
    const char separator = project.graphics().decimalSeparator();
    m_valuesModel->setDecimalSeparator(separator);
    m_parametersModel->setDecimalSeparator(separator);
    // The chart also shows the elements' tipping conditions, captions and colours, and the
    // selected pathway: every change may move it.
    const bool conditionBased = project.elements().pathwayType() == PathwayType::ConditionBased;
    // The filter only has an effect on condition-based projects, so it is disabled otherwise.
    m_conditions->setEnabled(conditionBased);
    // Without a project the chart is emptied rather than built from the project.
    m_chart->setChart(context().hasProject() ? scenariochart::scenarioChart(
                                                   project, conditionFilter(),
                                                   toInt(context().session().selection().id()))
                                             : scenariochart::Chart{});
}

void ScenarioFrame::updateCommands()
{
    const bool started = context().hasProject();
    const Project& project = context().project();
    m_setBeginYearAction->setEnabled(started);
    m_addScenarioAction->setEnabled(started);
    // A time-based project must keep at least one time column, so deleting needs two; a
    // condition-based one needs just one scenario to delete.
    const bool canDelete = project.elements().pathwayType() == PathwayType::TimeBased
                               ? project.elements().tippingTimeValuesCount() >= 2
                               : project.scenarios().scenarioCount() >= 1;
    m_deleteScenarioAction->setEnabled(started && canDelete);
    // Only condition-based projects hold scenario values by year.
    m_importScenariosAction->setEnabled(started && project.elements().pathwayType() ==
                                                       PathwayType::ConditionBased);
}

void ScenarioFrame::importScenarios()
{
    // The enabling is checked again because the action may be triggered while it should be off.
    if (!context().hasProject() || !m_importScenariosAction->isEnabled())
        return;
    DialogProvider& dialogs = context().dialogs();
    FileDialogOptions options;
    options.caption = QStringLiteral("Import scenarios");
    options.directory = context().exportDir();
    options.filters = {{QStringLiteral("CSV sheet"), QStringLiteral("*.csv")},
                       {QStringLiteral("All files"), QStringLiteral("*")}};
    const auto choice = dialogs.openFile(this, options);
    // A cancelled file dialog changes nothing.
    if (!choice)
        return;
    const Project& project = context().project();
    try {
        // The path is encoded for the file system; only the file name goes on with the contents.
        const exchange::Sheet file =
            exchange::readSheet(QFile::encodeName(choice->path).toStdString(),
                                QFileInfo(choice->path).fileName().toStdString());
        // The sheet is read against the project's timeframe, so years outside it are handled by
        // the reader.
        const auto sheet = exchange::readScenariosCsv(
            file.bytes, file.name, std::pair(project.beginYear(), project.endYear()));
        // The project changes only through this one pushed command, and only after the sheet was
        // read without error.
        context().session().push(
            new ImportScenariosCommand(context().session(), exchange::scenariosOf(project, sheet)));
    } catch (const ImportError& e) {
        // Because parsing failed before any push, the message can say that nothing was changed.
        dialogs.message(this, MessageKind::Warning,
                        QStringLiteral("The sheet cannot be taken in; nothing was changed.\n\n") +
                            QString::fromStdString(e.what()));
    } catch (const FileError& e) {
        // A file that cannot be read is reported with its own error text alone.
        dialogs.message(this, MessageKind::Warning, QString::fromStdString(e.what()));
    }
}

void ScenarioFrame::setBeginYear()
{
    if (!context().hasProject())
        return;
    const Project& project = context().project();
    DialogProvider& dialogs = context().dialogs();
    m_beginTimeDialog->setBeginYearEndYear(project.beginYear(), project.endYear());
    // The begin year is editable only while the project allows it; the time steps are always
    // editable.
    m_beginTimeDialog->setAllowBeginYearEdit(project.canSetBeginYear());
    // What the dialog shows may differ from the file (an end year at or before the begin year
    // shows one step): confirmed as shown, it changes nothing.
    const std::int32_t shownBegin = m_beginTimeDialog->beginYear();
    const std::int32_t shownEnd = m_beginTimeDialog->endYear();
    if (dialogs.exec(*m_beginTimeDialog) != QDialog::Accepted)
        return;
    // Compared with what the dialog showed, not with the project: begin 2020 and end 2020 show
    // 2020 to 2021, and confirming that unchanged pushes nothing.
    const std::int32_t begin = m_beginTimeDialog->beginYear();
    const std::int32_t end = m_beginTimeDialog->endYear();
    if (begin == shownBegin && end == shownEnd)
        return;
    // Values outside the new years are listed first; if there are any, only an explicit Ok
    // continues, Cancel being the default.
    const auto lost = project.valuesLostByTimeframe(begin, end);
    if (!lost.empty() &&
        dialogs.question(this,
                         QStringLiteral("The new timeframe leaves out %1 entered scenario "
                                        "value(s). Remove them?")
                             .arg(lost.size()),
                         QMessageBox::Ok | QMessageBox::Cancel,
                         QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // A command that cannot be built or is refused is shown to the user instead of pushed.
    pushOrShow(context().session(), &dialogs, this,
               SetTimeframeCommand::create(context().session(), begin, end));
}

void ScenarioFrame::addScenario()
{
    if (!context().hasProject())
        return;
    const Project& project = context().project();
    EditSession& session = context().session();
    DialogProvider& dialogs = context().dialogs();
    // Time-based projects get a named time column instead of a scenario; the name is proposed from
    // the elements and limited to 255 characters.
    if (project.elements().pathwayType() == PathwayType::TimeBased) {
        const auto name =
            dialogs.askText(this, QStringLiteral("Enter name for new scenario column"),
                            QStringLiteral("Enter name"),
                            toQString(timecolumns::proposedName(project.elements())), 255);
        if (!name)
            return;
        auto result = AddTimeColumnCommand::create(session, toStdString(*name));
        // The message is taken before result is moved into pushOrShow, and shown only once the
        // command was pushed.
        const QString message = result.command ? result.command->message() : QString();
        if (pushOrShow(session, &dialogs, this, std::move(result)) == PushOutcome::Pushed)
            dialogs.message(this, MessageKind::Information, message);
        return;
    }
    const ScenarioTable& table = project.scenarios();
    // Starting values for a new scenario: its name and black.
    ScenarioTable::ScenarioSettings settings;
    settings.name = "New Scenario";
    settings.color = colors::Black;
    // The form belongs to the context and not to this page, so its title and contents are set
    // afresh each time.
    AddScenarioForm& form = context().scenarioForm();
    form.setWindowTitle(QStringLiteral("Add Scenario"));
    // The two callbacks let the form check values and settings while it is open; they hold the
    // table and project by reference and are only used during exec.
    form.setUp(
        settings, table.newValueList(), table.beginYear(), table.year0ValueEditable(true), true,
        context().costsAnalysisVisible(),
        [&table](const ScenarioValueList& values) { return table.valueListProblem(values); },
        [&project](const ScenarioTable::ScenarioSettings& chosen) {
            return AddScenarioCommand::settingsProblem(project, chosen);
        });
    if (dialogs.exec(form) != QDialog::Accepted)
        return;
    // Built from what the form holds after it was accepted.
    pushOrShow(session, &dialogs, this,
               AddScenarioCommand::create(session, form.settings(), form.valueList()));
}

void ScenarioFrame::deleteScenario()
{
    if (!context().hasProject() || !m_deleteScenarioAction->isEnabled())
        return;
    const Project& project = context().project();
    EditSession& session = context().session();
    DialogProvider& dialogs = context().dialogs();
    const bool timeBased = project.elements().pathwayType() == PathwayType::TimeBased;
    // Names follow the index order of the columns or scenarios, so the chosen position can be
    // passed back as it is.
    QStringList names;
    if (timeBased)
        for (int i = 0; i < project.elements().tippingTimeValuesCount(); ++i)
            names << toQString(project.elements().tippingTimeColumnCaptions(i));
    else
        for (int i = 0; i < project.scenarios().scenarioCount(); ++i)
            names << toQString(project.scenarios().scenarioName(i));
    m_deleteScenarioForm->setScenarioNames(names);
    if (dialogs.exec(*m_deleteScenarioForm) != QDialog::Accepted)
        return;
    const int chosen = m_deleteScenarioForm->selectedScenario();
    // A time column some calculated cost column depends on is refused with a message before any
    // command is made.
    if (timeBased && !project.canDeleteTimeColumn(chosen)) {
        dialogs.message(this, MessageKind::Warning,
                        QStringLiteral("\"%1\" cannot be deleted: a calculated cost column is "
                                       "based on it.")
                            .arg(names.value(chosen)));
        return;
    }
    if (timeBased)
        pushOrShow(session, &dialogs, this, DeleteTimeColumnCommand::create(session, chosen));
    else
        pushOrShow(session, &dialogs, this, DeleteScenarioCommand::create(session, chosen));
}

// One file dialog serves all formats; the chosen filter decides whether the tables or the chart is
// written.
void ScenarioFrame::exportScreen()
{
    if (!context().hasProject())
        return;
    DialogProvider& dialogs = context().dialogs();
    FileDialogOptions options;
    options.caption = QStringLiteral("Export the scenarios");
    // The tables as CSV first, as ever; the chart as a picture for a report.
    options.filters = {{QStringLiteral("CSV files"), QStringLiteral("*.csv")},
                       {QStringLiteral("PNG Image File (chart)"), QStringLiteral("*.png")},
                       {QStringLiteral("EMF Image File (chart)"), QStringLiteral("*.emf")},
                       {QStringLiteral("SVG Image File (chart)"), QStringLiteral("*.svg")},
                       {QStringLiteral("PDF document (chart)"), QStringLiteral("*.pdf")}};
    options.defaultSuffix = QStringLiteral("csv");
    // The suffix list follows the order of the filters, so target->format is the position of the
    // chosen filter.
    const auto target = askExportFile(dialogs, this, context().exportDir(), options,
                                      {".csv", ".png", ".emf", ".svg", ".pdf"});
    if (!target)
        return;
    const Project& project = context().project();
    const std::string path = QFile::encodeName(target->path).toStdString();
    // The filter and the selection are read before writing, so the exported chart matches the one
    // on screen.
    const scenariochart::ConditionFilter filter = conditionFilter();
    const std::int32_t selected = toInt(context().session().selection().id());
    // Errors from building or saving the bytes are reported to the user rather than thrown on.
    runReportingErrors(dialogs, this, [&] {
        saveBytes(path, [&] {
            // Format 0 is the CSV of the tables; formats from 1 on are pictures, shifted by one
            // onto PictureFormat, so the .svg filter (3) gives PictureFormat 2. The filters after
            // CSV must follow that enum's order.
            if (target->format == 0)
                return rows::csvBytes(project.scenarios());
            return scenarioChartBytes(project, static_cast<PictureFormat>(target->format - 1),
                                      filter, selected);
        });
    });
}

} // namespace vantrel
