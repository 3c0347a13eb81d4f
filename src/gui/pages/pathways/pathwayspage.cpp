// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/pathways/pathwayspage.h"

#include "actions/addelement.h"
#include "editsession.h"
#include "edittext.h"
#include "elementcommands.h"
#include "map/palette.h"
#include "mapexport.h"
#include "pages/pathways/actiongridframe.h"
#include "pages/pathways/adddialogs.h"
#include "pages/pathways/graphicsframe.h"
#include "project/atomicfile.h"
#include "project/project.h"
#include "scenariocommands.h"
#include "widgets/columndialogs.h"
#include "widgets/columnedits.h"
#include "widgets/dialogprovider.h"
#include "widgets/widgetsupport.h"

#include <QAction>
#include <QFile>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace vantrel {

// Builds the table above the map in one vertical splitter, then the page's commands and add
// dialogs, and starts on the full-screen map; setMode runs last because it shows, hides and sizes
// both panes and calls setCurrent.
PathwaysPage::PathwaysPage(PageContext& context, QWidget* parent) : Page(context, parent)
{
    setObjectName(QStringLiteral("pathwaysPage"));
    m_grid = new ActionGridFrame(context);
    m_map = new GraphicsFrame(context);
    m_splitter = new QSplitter(Qt::Vertical);
    m_splitter->setObjectName(QStringLiteral("splitPage"));
    m_splitter->addWidget(m_grid);
    m_splitter->addWidget(m_map);
    // Neither pane can be dragged down to nothing, so both keep a height for splitTableShare to
    // measure.
    m_splitter->setChildrenCollapsible(false);
    // Where the user leaves the splitter is the share kept, also when the window is resized.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        // Outside split screen one pane is hidden, so the sizes would not say where the user left
        // the divider.
        if (m_mode == ScreenMode::SplitScreen)
            setSplitTableShare(splitTableShare());
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    // Each command's action is kept so that updateCommands can enable it to match the project and
    // the selection.
    m_addAction =
        addCommand(QStringLiteral("list-add"), QStringLiteral("Add an action or a pathway"),
                   "addAction", {QKeySequence(Qt::Key_Insert)}, [this] { addElement(); });
    m_deleteAction =
        addCommand(QStringLiteral("list-remove"), QStringLiteral("Delete the selected element"),
                   "deleteAction", {QKeySequence(Qt::Key_Delete)}, [this] { deleteElement(); });
    m_upAction =
        addCommand(QStringLiteral("go-up"), QStringLiteral("Move the element up"), "upAction",
                   {QKeySequence(Qt::ALT | Qt::Key_Up)}, [this] { moveElement(-1); });
    m_downAction =
        addCommand(QStringLiteral("go-down"), QStringLiteral("Move the element down"), "downAction",
                   {QKeySequence(Qt::ALT | Qt::Key_Down)}, [this] { moveElement(1); });
    m_toggleAction =
        addCommand(QStringLiteral("view-split-top-bottom"),
                   QStringLiteral("Show the table, the map or both"), "toggleSplitScreenAction",
                   {QKeySequence(Qt::ALT | Qt::Key_V)}, [this] { toggleSplitScreen(); });
    m_settingsAction =
        addCommand(QStringLiteral("configure"), QStringLiteral("Map settings"), "settingsAction",
                   {QKeySequence(Qt::ALT | Qt::Key_M)}, [this] { m_map->settingsDialog(); });

    // The add dialogs are made once, owned by the page, and set up again each time addElement runs
    // them.
    m_addChoiceForm = new AddActionChoiceForm(this);
    m_addActionForm = new AddActionForm(context.dialogs(), this);
    m_addCombinationForm = new AddCombinationForm(context.dialogs(), this);

    connect(m_grid, &ActionGridFrame::timeColumnHeaderClicked, this,
            [this](int column) { columnedits::editTimeColumn(this->context(), this, column); });
    connect(m_grid, &ActionGridFrame::costColumnHeaderClicked, this, &PathwaysPage::editCostColumn);
    connect(m_grid, &ActionGridFrame::addCostColumnRequested, this, &PathwaysPage::addCostColumn);
    setMode(ScreenMode::FullScreenGraph);
}

PathwaysPage::~PathwaysPage() = default;

void PathwaysPage::draw()
{
    // The table and the map draw themselves.
    applyDecimalSeparator();
}

void PathwaysPage::drawIfStale()
{
    Page::drawIfStale();
    // isVisibleTo(this) holds when the map is shown within this page even while the page itself is
    // hidden; a map hidden by the full-screen table stays stale until a mode shows it.
    if (m_map->isVisibleTo(this))
        m_map->drawIfStale();
}

void PathwaysPage::applyDecimalSeparator()
{
    // Without a project the table keeps the separator it has.
    if (context().hasProject())
        m_grid->setDecimalSeparator(context().project().graphics().decimalSeparator());
}

void PathwaysPage::setMode(ScreenMode mode)
{
    // Modes that are not pathway screens leave the page as it is.
    if (!isPathwayScreen(mode))
        return;
    // Where the user left the splitter is where it comes back.
    if (m_mode == ScreenMode::SplitScreen && mode != ScreenMode::SplitScreen)
        m_splitTableShare = splitTableShare();
    // m_mode changes only after the share is read above, since splitTableShare measures the
    // splitter only while m_mode is split screen.
    m_mode = mode;
    m_grid->setVisible(mode != ScreenMode::FullScreenGraph);
    m_map->setVisible(mode != ScreenMode::FullScreenGrid);
    // applySplitShare reads m_mode, so it runs after it is set; it does nothing outside split
    // screen.
    applySplitShare();
    // The map settings belong to the screens that show the map.
    setCurrent(isCurrent());
}

double PathwaysPage::splitTableShare() const
{
    if (m_mode != ScreenMode::SplitScreen)
        return m_splitTableShare;
    // The share is the table's part of the two heights: sizes 300 and 100 give 0.75. Before the
    // splitter is laid out the sum can be zero, and the kept share is returned.
    const QList<int> sizes = m_splitter->sizes();
    if (sizes.size() == 2 && sizes[0] + sizes[1] > 0)
        return static_cast<double>(sizes[0]) / (sizes[0] + sizes[1]);
    return m_splitTableShare;
}

void PathwaysPage::setSplitTableShare(double share)
{
    // Every stored share, from a drag or any other caller, leaves each pane at least
    // LeastSplitShare of the height.
    m_splitTableShare = std::clamp(share, LeastSplitShare, 1.0 - LeastSplitShare);
}

void PathwaysPage::applySplitShare()
{
    if (m_mode != ScreenMode::SplitScreen)
        return;
    // A floor of 2 keeps the range 1 to height − 1 non-empty for the clamp below, so each pane
    // gets a pixel at least; height 400 with share 0.75 gives 300 for the table and 100 for the
    // map.
    const int height = std::max(2, m_splitter->height());
    const int table =
        std::clamp(static_cast<int>(std::lround(height * m_splitTableShare)), 1, height - 1);
    m_splitter->setSizes({table, height - table});
}

void PathwaysPage::resizeEvent(QResizeEvent* event)
{
    Page::resizeEvent(event);
    // The splitter would give a new height to one side only.
    applySplitShare();
}

void PathwaysPage::updateCommands()
{
    const bool started = context().hasProject();
    // Map settings are offered only on screens that show the map.
    m_settingsAction->setEnabled(started && m_mode != ScreenMode::FullScreenGrid);
    const Element* selected = context().selectedElement();
    const ElementsList& list = context().project().elements();
    // With nothing selected the position is −1, which turns off moving both ways.
    const int position = selected ? list.indexOf(selected) : -1;
    const bool current = selected && selected->id() == list.currentElementId();
    m_addAction->setEnabled(started);
    // Deleting is refused for the current element and for one that other elements still depend on.
    m_deleteAction->setEnabled(selected && !current && selected->dependencyCount() == 0);
    m_upAction->setEnabled(position > 0);
    m_downAction->setEnabled(position >= 0 && position < list.count() - 1);
}

void PathwaysPage::commitEdits()
{
    // Both panes give up what is still typed, so a command that follows reads the committed
    // values.
    m_map->commitEdits();
    m_grid->commitEdits();
}

void PathwaysPage::toggleSplitScreen()
{
    // Each call moves on: table, then map, then both, then table; it only emits modeRequested and
    // does not change m_mode here.
    switch (m_mode) {
    case ScreenMode::FullScreenGrid:
        emit modeRequested(ScreenMode::FullScreenGraph);
        break;
    case ScreenMode::FullScreenGraph:
        emit modeRequested(ScreenMode::SplitScreen);
        break;
    default:
        emit modeRequested(ScreenMode::FullScreenGrid);
        break;
    }
}

void PathwaysPage::addElement()
{
    if (!context().hasProject())
        return;
    // A value still typed is taken before the dialogs open, so it is not lost.
    commitEdits();
    EditSession& session = context().session();
    DialogProvider& dialogs = context().dialogs();
    const ElementsList& list = context().project().elements();
    // When no new ID can be made, the user is told before any dialog is shown.
    if (!list.hasNewId()) {
        dialogs.message(this, MessageKind::Error, toQString(ElementsList::noNewIdMessage()));
        return;
    }
    // The choice form opens under the add button when the window has one; otherwise it stays where
    // it was.
    if (QWidget* button = window()->findChild<QWidget*>(QStringLiteral("addActionButton")))
        m_addChoiceForm->move(button->mapToGlobal(button->rect().bottomLeft()));
    if (dialogs.exec(*m_addChoiceForm) != QDialog::Accepted)
        return;
    // The graph height is read once here and captured by the command, so a redo places the element
    // at the same height as the first run.
    const std::int64_t graphHeight = m_map->pathwayGraphsHeight();
    AddElementCommand* command = nullptr;
    if (m_addChoiceForm->choice() == AddActionChoiceForm::Choice::AddPathwayAction) {
        m_addCombinationForm->setUp(list, context().selectedElement(),
                                    context().costsAnalysisVisible(),
                                    context().monitoringVisible());
        // Accepting is not enough: a pathway the form does not allow adds nothing.
        if (dialogs.exec(*m_addCombinationForm) != QDialog::Accepted ||
            !m_addCombinationForm->isAllowed())
            return;
        addelement::NewPathway pathway = m_addCombinationForm->newPathway();
        // The command keeps the two parts by ID: it may run again after undo.
        const ElementId firstId = idOf(*pathway.first);
        const ElementId secondId = idOf(*pathway.second);
        const QString text = QStringLiteral("Add %1").arg(
            toQString(addelement::pathwayCaption(*pathway.first, *pathway.second)));
        command = new AddElementCommand(
            session,
            [pathway, firstId, secondId, graphHeight](Project& project) mutable -> Element* {
                ElementsList& elements = project.elements();
                // The parts are looked up by ID in the project passed in, so each run uses that
                // project's elements.
                pathway.first = elements.findElement(firstId);
                pathway.second = elements.findElement(secondId);
                return addelement::addPathway(elements, pathway, graphHeight);
            },
            text);
    } else {
        // A new action is offered the first colour-blind-safe colour still free, and a random
        // one (each channel 0 to 254) once all are taken; the user can change it either way.
        Color color = 0;
        if (const auto free = firstUnusedPaletteColor(list)) {
            color = *free;
        } else {
            std::uniform_int_distribution<int> channel(0, 254);
            const int r = channel(m_random);
            const int g = channel(m_random);
            const int b = channel(m_random);
            color = rgb(r, g, b);
        }
        m_addActionForm->setUp(list, QStringLiteral("NewAction"), color,
                               context().costsAnalysisVisible(), context().monitoringVisible());
        if (dialogs.exec(*m_addActionForm) != QDialog::Accepted)
            return;
        addelement::NewAction action = m_addActionForm->newAction();
        // A missing predecessor is kept as ElementId::None and looked up the same way on each run.
        const ElementId predecessorId =
            action.predecessor ? idOf(*action.predecessor) : ElementId::None;
        const QString text = QStringLiteral("Add %1").arg(toQString(action.caption));
        command = new AddElementCommand(
            session,
            [action, predecessorId, graphHeight](Project& project) mutable -> Element* {
                ElementsList& elements = project.elements();
                action.predecessor = elements.findElement(predecessorId);
                return &addelement::addAction(elements, action, graphHeight);
            },
            text);
    }
    // Comparing the stack index before and after the push tells whether the command was kept.
    const int before = session.undoStack().index();
    session.push(command);
    // The stack deletes a command that added nothing as it is pushed; only a kept one is read.
    if (session.undoStack().index() > before && command->elementId() != ElementId::None)
        session.selection().setId(command->elementId());
}

void PathwaysPage::deleteElement()
{
    const Element* element = context().selectedElement();
    // The rules of updateCommands are checked again here, and nothing is deleted while the table
    // is editing.
    if (!element || !m_deleteAction->isEnabled() || m_grid->isEditing())
        return;
    // The ID and label are read before the dialog runs; the command finds the element by ID.
    const ElementId id = idOf(*element);
    const QString label = elementLabel(*element);
    if (context().dialogs().question(
            this, QStringLiteral("Delete %1?").arg(toQString(element->caption())),
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    EditSession& session = context().session();
    // The selection is cleared before the removal is pushed, so it does not name the removed
    // element afterwards.
    session.selection().clear();
    // create may return null, and then nothing is pushed.
    if (auto* command =
            RemoveElementCommand::create(session, id, QStringLiteral("Delete %1").arg(label)))
        session.push(command);
}

void PathwaysPage::moveElement(int step)
{
    // A typed value is committed first, since it may belong to the element being moved.
    commitEdits();
    const Element* element = context().selectedElement();
    if (!element)
        return;
    EditSession& session = context().session();
    // A negative step moves the element up the list, a positive one down; the text names the undo
    // step.
    const QString text = (step < 0 ? QStringLiteral("Move %1 up") : QStringLiteral("Move %1 down"))
                             .arg(elementLabel(*element));
    if (auto* command = MoveElementCommand::create(session, idOf(*element), step, text))
        session.push(command);
}

namespace {

QStringList timeColumnCaptions(const ElementsList& list)
{
    QStringList captions;
    // One caption per tipping-time column, in column order, for the form's time-column choice.
    for (int i = 0; i < list.tippingTimeValuesCount(); ++i)
        captions << toQString(list.tippingTimeColumnCaptions(i));
    return captions;
}

} // namespace

void PathwaysPage::editCostColumn(int index)
{
    if (!context().hasProject())
        return;
    const Project& project = context().project();
    const CalculatedCostColList& columns = project.calculatedCostCols();
    // An index outside the calculated cost columns is ignored.
    if (index < 0 || index >= static_cast<int>(columns.size()))
        return;
    const CalculatedCostCol& column = columns[static_cast<std::size_t>(index)];
    CostColDialog& form = context().costColumnForm();
    // The form opens with the column's caption, time column and year; the final argument is true
    // here and false when adding a column.
    form.setUp(toQString(column.caption(project.elements())),
               timeColumnCaptions(project.elements()), column.timeColumn(), column.year(), true);
    if (context().dialogs().exec(form) != QDialog::Accepted)
        return;
    EditSession& session = context().session();
    // Deleting or editing, the command is built from the column index and handed to pushOrShow.
    if (form.userDeleteColumn())
        pushOrShow(session, &context().dialogs(), this,
                   DeleteCostColumnCommand::create(session, index));
    else
        pushOrShow(session, &context().dialogs(), this,
                   EditCostColumnCommand::create(session, index, form.timeColumn(), form.year()));
}

void PathwaysPage::addCostColumn()
{
    if (!context().hasProject())
        return;
    const Project& project = context().project();
    // Only time-based projects have tipping-time columns for a cost column to use.
    if (project.elements().pathwayType() != PathwayType::TimeBased) {
        context().dialogs().message(this, MessageKind::Information,
                                    QStringLiteral("Calculated cost columns are based on "
                                                   "tipping-time columns, which time-based "
                                                   "projects have."));
        return;
    }
    CostColDialog& form = context().costColumnForm();
    // A new column starts at the first time column and the project's begin year.
    form.setUp(QStringLiteral("Add Costs Column"), timeColumnCaptions(project.elements()), 0,
               project.beginYear(), false);
    if (context().dialogs().exec(form) != QDialog::Accepted)
        return;
    EditSession& session = context().session();
    pushOrShow(session, &context().dialogs(), this,
               AddCostColumnCommand::create(session, form.timeColumn(), form.year()));
}

void PathwaysPage::exportScreen()
{
    if (!context().hasProject())
        return;
    // A value still being typed belongs in what is written.
    commitEdits();
    // Each screen exports what it shows: the map, the table, or both through one file dialog.
    switch (m_mode) {
    case ScreenMode::FullScreenGraph:
        m_map->userExport(context().exportDir());
        break;
    case ScreenMode::FullScreenGrid:
        m_grid->userExport(context().exportDir());
        break;
    default:
        exportSplitScreen();
        break;
    }
}

void PathwaysPage::exportSplitScreen()
{
    FileDialogOptions options;
    options.caption = QStringLiteral("Export");
    options.filters = {{QStringLiteral("png file"), QStringLiteral("*.png")},
                       {QStringLiteral("emf file"), QStringLiteral("*.emf")},
                       {QStringLiteral("svg file"), QStringLiteral("*.svg")},
                       {QStringLiteral("pdf file"), QStringLiteral("*.pdf")},
                       {QStringLiteral("csv file"), QStringLiteral("*.csv")},
                       {QStringLiteral("html file (interactive map)"), QStringLiteral("*.html")}};
    DialogProvider& dialogs = context().dialogs();
    const auto target = askExportFile(dialogs, this, context().exportDir(), options,
                                      {".png", ".emf", ".svg", ".pdf", ".csv", ".html"});
    if (!target)
        return;
    // The pictures are the map's, in PictureFormat's order; the grid goes out as CSV, and the
    // map as a web page last.
    constexpr int CsvFormat = static_cast<int>(PictureFormat::Pdf) + 1;
    // If Pdf is format 3, csv is 4 and html 5, the order of the filters above.
    if (target->format == CsvFormat + 1) {
        runReportingErrors(dialogs, this, [&] { m_map->saveWebPage(target->path); });
        return;
    }
    if (target->format == CsvFormat) {
        runReportingErrors(dialogs, this, [&] {
            // encodeName gives the path in the file system's local encoding for the byte-string
            // writer.
            saveStream(QFile::encodeName(target->path).toStdString(),
                       [this](const ByteSink& sink) { m_grid->writeCsv(sink); });
        });
        return;
    }
    // Any other index is one of the picture formats, which exportPicture asks about and writes.
    m_map->exportPicture(target->path, static_cast<PictureFormat>(target->format));
}

} // namespace vantrel
