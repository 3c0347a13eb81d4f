// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/mainwindow.h"

#include "mapexport.h"
#include "pages/costs/benefitsframe.h"
#include "pages/costs/cbdetailframe.h"
#include "pages/costs/costsframe.h"
#include "pages/monitoring/monitoringframe.h"
#include "pages/pathways/pathwayspage.h"
#include "pages/scenarios/scenarioframe.h"
#include "pages/scorecard/scorecardframe.h"
#include "project/filenames.h"
#include "project/project.h"
#include "shell/aboutform.h"
#include "shell/autosave.h"
#include "shell/closeform.h"
#include "widgets/dialogprovider.h"
#include "widgets/elementcombobox.h"
#include "widgets/fitting.h"
#include "widgets/keyboard.h"
#include "widgets/page.h"
#include "widgets/widgetsupport.h"
#include "xml/readlog.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// Builds the program's window and routes its work: the constructor makes the edit session and the
// page context first, then the actions, the autosave and the bars and pages, since the bars put
// the actions on buttons and every page is built on the context. Screen changes all go through
// setScreenMode, which flags the current page, shows the command row at the same stack index and
// checks the screen's button. The cost-benefit and monitoring switches show or hide screen buttons
// and leave a screen they hide. installProject is where each project enters, and closing first
// commits typed edits, then asks about unsaved changes.
constexpr int TopBarHeight = 56;
constexpr int SecondBarHeight = 53;
constexpr int BottomBarHeight = 41;
constexpr int ScreenButtonWidth = 144;
/// Narrowest a screen button gets on a small screen, its caption then cut short.
constexpr int ScreenButtonMinimumWidth = 72;
constexpr int ScreenButtonHeight = 44;
constexpr int ScreenButtonFontPixels = 13;
// Fixed width of the stack of command rows, so the element chooser beside it starts at the same
// place on every screen.
constexpr int ButtonRowWidth = 277;
constexpr int CommandButtonWidth = 33;

// A plain widget of fixed height; its object name makes it findable by name.
QWidget* bar(int height, const char* name)
{
    auto* widget = new QWidget;
    widget->setObjectName(QString::fromLatin1(name));
    widget->setFixedHeight(height);
    return widget;
}

// setDefaultAction makes the button follow the action's icon, enabled state and tooltip and
// trigger it on click. The icon is 8 pixels short of the button's shorter side: 44 by 44 gives 36,
// 33 by 33 gives 25. The name is the action's plus "Button", e.g. saveActionButton.
QToolButton* commandButton(QAction* action, QWidget* parent, int width, int height)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(action->objectName() + QStringLiteral("Button"));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    button->setFixedSize(width, height);
    button->setIconSize(QSize(std::min(width, height) - 8, std::min(width, height) - 8));
    return button;
}

// One prefix both writes the autosave failure and recognises it later, so the success handler
// clears that message and no other note.
const QString AutosaveFailed = QStringLiteral("Autosave failed: ");

// The three screens that come and go with the cost-benefit analysis; the monitoring screen has its
// own switch.
bool isCostScreen(ScreenMode mode)
{
    return mode == ScreenMode::BenefitsScreen || mode == ScreenMode::CostsScreen ||
           mode == ScreenMode::CBDetailScreen;
}

} // namespace

// m_ownDialogs is declared before m_dialogs, so it is already made when the reference binds to it
// in the case where no provider is given.
MainWindow::MainWindow(DialogProvider* dialogs, QWidget* parent)
    : QMainWindow(parent), m_ownDialogs(dialogs ? nullptr : std::make_unique<StandardDialogs>()),
      m_dialogs(dialogs ? *dialogs : *m_ownDialogs)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Vantrel[*]"));
    setWindowIcon(bundledIcon(QStringLiteral("vantrel")));
    // No table keeps the keyboard's focus to itself.
    TableTabFilter::install();
    // No dialog cuts its own title short.
    fitDialogsToTheirTitles();
    // Flat icon buttons and the map's scroll area draw no focus of their own: every stop of the
    // Tab key shows where it is.
    setStyleSheet(QStringLiteral(
        "QToolButton:focus { border: 2px solid palette(highlight); border-radius: 3px; }"
        "QScrollArea#graphPanel:focus { border: 2px solid palette(highlight); }"));

    // The session lives as long as the window; start-up and opening put projects into it.
    m_session = std::make_unique<EditSession>(std::make_unique<Project>());
    // The context carries the session and the dialogs to every page built later.
    m_context = new PageContext(*m_session, m_dialogs, this);
    // The title marks unsaved changes as the desktop does.
    connect(m_session.get(), &EditSession::modifiedChanged, this, &MainWindow::setWindowModified);
    // The undo and redo actions come from the session's stack, and the bars built below put every
    // action on a button, so this goes between the two.
    createActions();
    // The autosave watches the session made above and keeps copies in the recovery store.
    m_autosave = new Autosave(*m_session, RecoveryStore(), this);
    connect(m_autosave, &Autosave::writeFailed, this,
            [this](const QString& reason) { statusBar()->showMessage(AutosaveFailed + reason); });
    // A failure reported earlier is no longer true once a copy is kept again.
    connect(m_autosave, &Autosave::written, this, [this] {
        // Another status note, such as one from a save, is left in place.
        if (statusBar()->currentMessage().startsWith(AutosaveFailed))
            statusBar()->clearMessage();
    });
    // Writes killed mid-way (a crash) left temporary files in the recovery folder.
    m_autosave->store().removeLeftovers();

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The bars are built top to bottom, since each adds itself to the layout in turn.
    buildTopBar(layout);
    // Must precede buildPages, which adds one command row per page to the stack this creates.
    buildSecondBar(layout);
    buildPages(layout);
    buildBottomBar(layout);
    setCentralWidget(central);

    m_closeForm = new CloseForm(m_dialogs, this);
    // The close dialog saves through the window: the first function saves to the project's own
    // file, asking for a name with the close dialog as parent where there is none; the second
    // writes under a path given.
    m_closeForm->setSaveFunctions([this] { return saveToOwnFile(m_closeForm); },
                                  [this](const QString& path) { savePathway(path); });
    m_aboutForm = new AboutForm(m_dialogs, this);

    // m_screenMode starts as FullScreenGrid, so this call passes the equality check in
    // setScreenMode and really sets up the first screen.
    setScreenMode(ScreenMode::FullScreenGraph);
    resize(1280, 800);
    setAcceptDrops(true);
    // Runs after the pages exist, since their splitters are what it restores.
    restoreSplitters();
}

MainWindow::~MainWindow()
{
    // Before the session: its end is no saved state, and must not remove recovered work.
    delete m_autosave;
    m_autosave = nullptr;
    // The pages go with the widget base, after the session: from here on nothing may reach it.
    delete m_pages;
    // The chooser is built on the context as the pages are, so it goes here too, while the session
    // still exists.
    delete m_chooser;
    m_pages = nullptr;
    m_chooser = nullptr;
}

void MainWindow::createActions()
{
    m_saveAction =
        new QAction(themeIcon(QStringLiteral("document-save"), QStringLiteral("document-save")),
                    QStringLiteral("Save the project"), this);
    m_saveAction->setObjectName(QStringLiteral("saveAction"));
    m_saveAction->setShortcut(QKeySequence::Save);
    connect(m_saveAction, &QAction::triggered, this, &MainWindow::saveProjectFile);
    // The loop at the end also lists the new, open, import and save-as actions, so they have to be
    // set by the time it runs.
    createFileActions();

    m_userExportAction =
        new QAction(themeIcon(QStringLiteral("document-export"), QStringLiteral("document-export")),
                    QStringLiteral("Export the current screen"), this);
    m_userExportAction->setObjectName(QStringLiteral("userExportAction"));
    m_userExportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(m_userExportAction, &QAction::triggered, this, &MainWindow::userExport);

    // Actions made by the stack enable and disable themselves as undo and redo become possible and
    // take the text of the next step.
    QUndoStack& stack = m_session->undoStack();
    m_undoAction = stack.createUndoAction(this, QStringLiteral("Undo"));
    m_undoAction->setObjectName(QStringLiteral("undoAction"));
    m_undoAction->setIcon(themeIcon(QStringLiteral("edit-undo"), QStringLiteral("edit-undo")));
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_redoAction = stack.createRedoAction(this, QStringLiteral("Redo"));
    m_redoAction->setObjectName(QStringLiteral("redoAction"));
    m_redoAction->setIcon(themeIcon(QStringLiteral("edit-redo"), QStringLiteral("edit-redo")));
    // Two keys for redo: Ctrl+Shift+Z and Ctrl+Y.
    m_redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Each change of the next step's text rebuilds both tooltips, so they name the step a click
    // would undo or redo.
    connect(&stack, &QUndoStack::undoTextChanged, this, &MainWindow::updateUndoToolTips);
    connect(&stack, &QUndoStack::redoTextChanged, this, &MainWindow::updateUndoToolTips);

    // Quitting goes through the window's close, and so through the unsaved-changes question.
    m_quitAction = new QAction(QStringLiteral("Quit"), this);
    m_quitAction->setObjectName(QStringLiteral("quitAction"));
    m_quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The quit key also works while another window of the program has focus.
    m_quitAction->setShortcutContext(Qt::ApplicationShortcut);
    connect(m_quitAction, &QAction::triggered, this, &QWidget::close);

    // Adding each action to the window makes its shortcut work wherever focus is in the window,
    // even on a screen where no button shows it.
    for (QAction* action : {m_newAction, m_openAction, m_importAction, m_saveAction, m_saveAsAction,
                            m_userExportAction, m_undoAction, m_redoAction, m_quitAction}) {
        setCommandToolTip(action);
        addAction(action);
    }
}

// The session holds an empty project from construction; callers get null until start-up or opening
// has put a real one in.
const Project* MainWindow::project() const
{
    return m_context->hasProject() ? &m_session->project() : nullptr;
}

bool MainWindow::costsAnalysisVisible() const
{
    return m_context->costsAnalysisVisible();
}

QString MainWindow::exportDir() const
{
    return m_context->exportDir();
}

ScreenMode MainWindow::pathwayView() const
{
    // The pathways page remembers which of its three views was shown last.
    return m_pathways->mode();
}

// The three pathway views share one page; the return after the switch covers a value outside the
// listed modes.
Page* MainWindow::page(ScreenMode mode) const
{
    switch (mode) {
    case ScreenMode::FullScreenGrid:
    case ScreenMode::FullScreenGraph:
    case ScreenMode::SplitScreen:
        return m_pathways;
    case ScreenMode::CostsScreen:
        return m_costs;
    case ScreenMode::ScoreScreen:
        return m_scoreCard;
    case ScreenMode::ScenarioScreen:
        return m_scenarios;
    case ScreenMode::CBDetailScreen:
        return m_cbDetail;
    case ScreenMode::BenefitsScreen:
        return m_benefits;
    case ScreenMode::MonitoringScreen:
        return m_monitoring;
    }
    return m_pathways;
}

void MainWindow::updateUndoToolTips()
{
    // Both are rebuilt, since either text change can alter what the buttons should say.
    setCommandToolTip(m_undoAction);
    setCommandToolTip(m_redoAction);
}

void MainWindow::buildTopBar(QVBoxLayout* layout)
{
    // Holds the file and edit buttons, the screen buttons and the two switches, in that order from
    // the left.
    QWidget* top = bar(TopBarHeight, "topBar");
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(24, 0, 0, 0);
    row->setSpacing(4);
    // The gaps give way first on a narrow screen, then the screen buttons' captions.
    const auto gap = [row](int width) {
        // Preferred horizontally lets the gap shrink below its width when the row is short.
        row->addSpacerItem(new QSpacerItem(width, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
    };
    row->addWidget(commandButton(m_newAction, top, ScreenButtonHeight, ScreenButtonHeight));
    QToolButton* open = commandButton(m_openAction, top, ScreenButtonHeight, ScreenButtonHeight);
    // The recent files hang on the open button.
    open->setMenu(m_recentMenu);
    // A click on the button opens a file; its arrow drops the recent-files menu.
    open->setPopupMode(QToolButton::MenuButtonPopup);
    row->addWidget(open);
    row->addWidget(commandButton(m_importAction, top, ScreenButtonHeight, ScreenButtonHeight));
    for (QAction* action :
         {m_saveAction, m_saveAsAction, m_userExportAction, m_undoAction, m_redoAction})
        row->addWidget(commandButton(action, top, ScreenButtonHeight, ScreenButtonHeight));
    gap(40);

    m_screenButtons = new QButtonGroup(this);
    m_screenButtons->setExclusive(true);
    // "Pathways" returns to the pathway screen shown last.
    for (const auto& [caption, name, mode] :
         {std::tuple{"Pathways", "pathwaysScreenButton", ScreenMode::FullScreenGraph},
          std::tuple{"Scenarios", "scenariosScreenButton", ScreenMode::ScenarioScreen},
          std::tuple{"Benefits", "benefitsScreenButton", ScreenMode::BenefitsScreen},
          std::tuple{"Scorecard", "scoreCardScreenButton", ScreenMode::ScoreScreen},
          std::tuple{"Cost Benefit Graphs", "costsScreenButton", ScreenMode::CostsScreen},
          std::tuple{"Cost Benefit Data", "cbDetailScreenButton", ScreenMode::CBDetailScreen},
          std::tuple{"Monitoring plan", "monitoringScreenButton", ScreenMode::MonitoringScreen}})
        row->addWidget(addScreenButton(top, QString::fromLatin1(caption), name, mode,
                                       m_screenButtons->buttons().size() + 1));
    // Grid and split views share the Pathways button, so it stays checked in any pathway view;
    // this copies the entry the loop above filled.
    for (ScreenMode mode : {ScreenMode::FullScreenGrid, ScreenMode::SplitScreen})
        m_screenButtonOf[static_cast<std::size_t>(mode)] =
            m_screenButtonOf[static_cast<std::size_t>(ScreenMode::FullScreenGraph)];
    row->addStretch();
    // Offers the cost-benefit analysis; not part of the project, so not a step to undo.
    const QString costsCaption = QStringLiteral("Cost-benefit analysis");
    // The caption's natural width is what a plain push button with that text would ask for, so it
    // shows whole when room allows and is cut down to 72 pixels at most.
    auto* costs = new ElidingButton(costsCaption, QPushButton(costsCaption).sizeHint().width(),
                                    ScreenButtonMinimumWidth);
    costs->setObjectName(QStringLiteral("costsAnalysisButton"));
    const QKeySequence costsKey(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    costs->setShortcut(costsKey);
    costs->setToolTipSuffix(
        QStringLiteral("(%1)").arg(costsKey.toString(QKeySequence::NativeText)));
    m_costsAnalysisButton = costs;
    m_costsAnalysisButton->setCheckable(true);
    m_costsAnalysisButton->setFixedHeight(ScreenButtonHeight);
    // setCostsAnalysisVisible sets this button again under a signal blocker, so the toggle does
    // not come back here.
    connect(m_costsAnalysisButton, &QPushButton::toggled, this,
            &MainWindow::setCostsAnalysisVisible);
    row->addWidget(m_costsAnalysisButton);
    // Shows lead times and decision points; a way of looking, not a step to undo.
    const QString monitoringCaption = QStringLiteral("Monitoring");
    auto* monitoring =
        new ElidingButton(monitoringCaption, QPushButton(monitoringCaption).sizeHint().width(),
                          ScreenButtonMinimumWidth);
    monitoring->setObjectName(QStringLiteral("monitoringButton"));
    const QKeySequence monitoringKey(Qt::CTRL | Qt::SHIFT | Qt::Key_M);
    monitoring->setShortcut(monitoringKey);
    monitoring->setToolTipSuffix(
        QStringLiteral("(%1)").arg(monitoringKey.toString(QKeySequence::NativeText)));
    monitoring->setCheckable(true);
    monitoring->setFixedHeight(ScreenButtonHeight);
    m_monitoringButton = monitoring;
    connect(monitoring, &QPushButton::toggled, this, &MainWindow::setMonitoringVisible);
    row->addWidget(monitoring);
    gap(12);
    // These screen buttons start hidden; the two switches show them.
    for (ScreenMode mode : {ScreenMode::BenefitsScreen, ScreenMode::CostsScreen,
                            ScreenMode::CBDetailScreen, ScreenMode::MonitoringScreen})
        m_screenButtonOf[static_cast<std::size_t>(mode)]->setVisible(false);
    layout->addWidget(top);
}

// The button is placed in the exclusive group, so checking it unchecks the one before.
QPushButton* MainWindow::addScreenButton(QWidget* parentBar, const QString& caption,
                                         const char* name, ScreenMode mode, int number)
{
    auto* button =
        new ElidingButton(caption, ScreenButtonWidth, ScreenButtonMinimumWidth, parentBar);
    button->setObjectName(QString::fromLatin1(name));
    // Ctrl+1 and on, in the order of the bar; a hidden screen's key does nothing.
    const QKeySequence key(QKeyCombination(Qt::CTRL, Qt::Key(Qt::Key_0 + number)));
    button->setShortcut(key);
    button->setToolTipSuffix(QStringLiteral("(%1)").arg(key.toString(QKeySequence::NativeText)));
    button->setCheckable(true);
    button->setFixedHeight(ScreenButtonHeight);
    button->setMaximumWidth(ScreenButtonWidth);
    QFont font = button->font();
    font.setPixelSize(ScreenButtonFontPixels);
    button->setFont(font);
    m_screenButtons->addButton(button);
    m_screenButtonOf[static_cast<std::size_t>(mode)] = button;
    // The Pathways button is registered as FullScreenGraph; on click it is replaced by the pathway
    // view last shown, so the user returns to grid or split when that was last.
    connect(button, &QPushButton::clicked, this,
            [this, mode] { setScreenMode(isPathwayScreen(mode) ? m_pathways->mode() : mode); });
    return button;
}

// Builds every page on the shared context and puts each page in the page stack and its command row
// in the row stack.
void MainWindow::buildPages(QVBoxLayout* layout)
{
    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("viewPages"));
    m_pathways = new PathwaysPage(*m_context);
    m_costs = new CostsFrame(*m_context);
    m_scoreCard = new ScoreCardFrame(*m_context);
    m_scenarios = new ScenarioFrame(*m_context);
    m_cbDetail = new CBDetailFrame(*m_context);
    m_benefits = new BenefitsFrame(*m_context);
    m_monitoring = new MonitoringFrame(*m_context);
    // Each screen is announced by the name of its button.
    for (const auto& [p, name] : {std::pair<Page*, const char*>{m_pathways, "Pathways"},
                                  {m_costs, "Cost Benefit Graphs"},
                                  {m_scoreCard, "Scorecard"},
                                  {m_scenarios, "Scenarios"},
                                  {m_cbDetail, "Cost Benefit Data"},
                                  {m_benefits, "Benefits"},
                                  {m_monitoring, "Monitoring plan"}})
        p->setAccessibleName(QString::fromLatin1(name));
    for (Page* p : std::initializer_list<Page*>{m_pathways, m_costs, m_scoreCard, m_scenarios,
                                                m_cbDetail, m_benefits, m_monitoring}) {
        // Pages and rows go in together, so a page's index in m_pages is its row's index in
        // m_buttonRows; setScreenMode relies on that.
        m_pages->addWidget(p);
        // Each page's command buttons form a row of their own, shown with the page.
        auto* buttons = new QWidget;
        buttons->setObjectName(p->objectName() + QStringLiteral("Buttons"));
        auto* row = new QHBoxLayout(buttons);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        for (QAction* action : p->commands())
            row->addWidget(commandButton(action, buttons, CommandButtonWidth, CommandButtonWidth));
        row->addStretch();
        m_buttonRows->addWidget(buttons);
    }
    // The pathways page asks for its own view changes, which then go through setScreenMode like
    // any other.
    connect(m_pathways, &PathwaysPage::modeRequested, this, &MainWindow::setScreenMode);
    // Stretch 1 gives the pages all height the fixed bars leave.
    layout->addWidget(m_pages, 1);
}

void MainWindow::buildSecondBar(QVBoxLayout* layout)
{
    QWidget* second = bar(SecondBarHeight, "secondBar");
    auto* row = new QHBoxLayout(second);
    row->setContentsMargins(20, 0, 8, 0);
    m_buttonRows = new QStackedWidget;
    m_buttonRows->setObjectName(QStringLiteral("buttonPages"));
    m_buttonRows->setFixedWidth(ButtonRowWidth);
    row->addWidget(m_buttonRows);
    m_chooser = new ElementChooser(*m_context);
    // Stretch 1 lets the chooser take the bar's spare width when shown.
    row->addWidget(m_chooser, 1);
    // Keeps the command buttons at the left while the chooser is hidden.
    row->addStretch(0);
    layout->addWidget(second);
}

void MainWindow::buildBottomBar(QVBoxLayout* layout)
{
    QWidget* bottom = bar(BottomBarHeight, "bottomBar");
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(12, 0, 12, 0);
    // Shows the open project's pathway type, set by installProject.
    m_projectTypeLabel = new QLabel;
    m_projectTypeLabel->setObjectName(QStringLiteral("projectTypeLabel"));
    row->addWidget(m_projectTypeLabel);
    row->addStretch();
    layout->addWidget(bottom);
}

bool MainWindow::startUp(const QString& commandLineFile)
{
    // The name becomes bytes through Qt's file-name encoding and goes on to the overload below.
    return startUp(QFile::encodeName(commandLineFile));
}

// Shows the start dialog again after each failed open or restore, until a project is in place or
// the user closes it.
bool MainWindow::startUp(const QByteArray& commandLineFile)
{
    m_aboutForm->setCommandLineFile(commandLineFile);
    for (;;) {
        m_aboutForm->setAction(OpenActions::Close);
        // Refilled on each round, so the dialog lists the recovery store's entries as they are at
        // that moment.
        m_aboutForm->setRecentFiles(&m_recentFiles);
        m_aboutForm->setRecoveryEntries(m_autosave->store().entries());
        m_dialogs.exec(*m_aboutForm);
        switch (m_aboutForm->action()) {
        case OpenActions::Close:
            return false;
        case OpenActions::NewConditionPathway:
            // A new project has no file name: no stamp, no recent-list entry and no export folder.
            installProject(Project::newProject(PathwayType::ConditionBased), {});
            return true;
        case OpenActions::NewTimePathway:
            installProject(Project::newProject(PathwayType::TimeBased), {});
            return true;
        case OpenActions::OpenPathway: {
            const QByteArray fileName = m_aboutForm->fileNameBytes();
            // A file that fails to open leaves nothing behind; the user chooses again.
            if (openProjectFile(fileName, m_aboutForm))
                return true;
            // Compared as bytes, so only a failure of the file named on the command line is marked
            // as such in the dialog.
            if (fileName == commandLineFile)
                m_aboutForm->commandLineFileFailed();
            break;
        }
        case OpenActions::RestoreRecovery:
            if (restoreFromStartDialog(m_aboutForm->chosenRecovery()))
                return true;
            break;
        }
    }
}

void MainWindow::installProject(std::unique_ptr<Project> project, const QByteArray& fileName,
                                EditSession::Saved saved)
{
    // The axis labels follow the user's regional settings.
    applyRegionalSettings(project->graphics());
    // Read now, because the move below leaves `project` empty.
    const std::vector<std::string> warnings = project->warnings();
    // Set before the project is replaced, so pages redrawing on the replacement already count it
    // as present.
    m_context->setHasProject(true);
    // Every page hears that the project was replaced and draws the new one.
    m_session->replaceProject(std::move(project), saved);
    setPathwayFileName(fileName);
    // An empty name gives a stamp with `exists` false, so unsaved projects stay off the recent
    // list.
    m_diskStamp = FileStamp::of(fileName);
    // The absolute name is what the autosave and the recent list both key on.
    const QByteArray absolute = absoluteFilePath(fileName);
    m_autosave->setProjectFile(absolute, m_diskStamp);
    if (m_diskStamp.exists)
        m_recentFiles.add(absolute);
    m_projectTypeLabel->setText(m_session->project().elements().pathwayType() ==
                                        PathwayType::ConditionBased
                                    ? QStringLiteral("Condition Based")
                                    : QStringLiteral("Time Based"));
    // exportDir returns a reference that is written here: "data/a.pathway" opened with /work as
    // working folder gives /work/data.
    m_context->exportDir() =
        fileName.isEmpty() ? QString() : QFileInfo(QFile::decodeName(fileName)).absolutePath();
    // All read notes come together in one warning, after the window already holds the new project.
    if (!warnings.empty())
        m_dialogs.message(this, MessageKind::Warning, toQString(summariseReadNotes(warnings)));
}

void MainWindow::setScreenMode(ScreenMode mode)
{
    // Asking for the shown screen again does nothing: no page is told it has arrived once more.
    if (mode == m_screenMode)
        return;
    m_screenMode = mode;
    Page* shown = page(mode);
    // Every page learns whether it is the current one; only the shown page gets true.
    for (int i = 0; i < m_pages->count(); ++i)
        static_cast<Page*>(m_pages->widget(i))->setCurrent(m_pages->widget(i) == shown);
    if (isPathwayScreen(mode))
        m_pathways->setMode(mode);
    // The command row shares the page's index, so the shown page's buttons appear.
    m_buttonRows->setCurrentIndex(m_pages->indexOf(shown));
    m_chooser->setVisible(shown->showsElementChooser());
    m_pages->setCurrentWidget(shown);
    // Checking the button unchecks the others of the exclusive group; the pathway views all check
    // the Pathways button.
    if (QPushButton* button = m_screenButtonOf[static_cast<std::size_t>(mode)])
        button->setChecked(true);
    // The page is told last, when it is already the current widget with its row and chooser set
    // up.
    shown->arrived();
}

void MainWindow::setCostsAnalysisVisible(bool visible)
{
    m_context->setCostsAnalysisVisible(visible);
    {
        // setChecked would emit toggled, which is connected back to this method.
        const QSignalBlocker blocker(m_costsAnalysisButton);
        m_costsAnalysisButton->setChecked(visible);
    }
    for (ScreenMode mode :
         {ScreenMode::BenefitsScreen, ScreenMode::CostsScreen, ScreenMode::CBDetailScreen})
        m_screenButtonOf[static_cast<std::size_t>(mode)]->setVisible(visible);
    // A screen that is no longer offered is not left showing.
    if (!visible && isCostScreen(m_screenMode))
        setScreenMode(m_pathways->mode());
}

bool MainWindow::monitoringVisible() const
{
    return m_context->monitoringVisible();
}

void MainWindow::setMonitoringVisible(bool visible)
{
    m_context->setMonitoringVisible(visible);
    {
        const QSignalBlocker blocker(m_monitoringButton);
        m_monitoringButton->setChecked(visible);
    }
    m_screenButtonOf[static_cast<std::size_t>(ScreenMode::MonitoringScreen)]->setVisible(visible);
    // Hiding monitoring while its plan is shown moves to the pathway view shown last.
    if (!visible && m_screenMode == ScreenMode::MonitoringScreen)
        setScreenMode(m_pathways->mode());
}

void MainWindow::commitEdits()
{
    // Every page commits, not just the shown one, since edits may be pending on any.
    for (int i = 0; i < m_pages->count(); ++i)
        static_cast<Page*>(m_pages->widget(i))->commitEdits();
}

// When the confirmed path is the name shown, the stored bytes are used, since decoding a name that
// is not valid in the local encoding and encoding it again need not give back the same bytes.
QByteArray MainWindow::pathBytes(const QString& path) const
{
    return !m_pathwayFilePath.isEmpty() && path == m_pathwayFileName ? m_pathwayFilePath
                                                                     : QFile::encodeName(path);
}

void MainWindow::setPathwayFileName(const QByteArray& path)
{
    m_pathwayFilePath = path;
    m_pathwayFileName = QFile::decodeName(path);
    const QString& fileName = m_pathwayFileName;
    // [*] is where Qt draws the unsaved-changes mark that setWindowModified controls.
    if (fileName.isEmpty()) {
        setWindowTitle(QStringLiteral("Vantrel[*]"));
        return;
    }
    const QFontMetrics metrics(font());
    // The native-separator path is cut to TitlePathWidth pixels as measured in the window's font.
    const std::string shortened = shortenPathToWidth(
        toStdString(QDir::toNativeSeparators(fileName)), TitlePathWidth,
        [&metrics](const std::string& text) { return metrics.horizontalAdvance(toQString(text)); });
    setWindowTitle(QStringLiteral("Vantrel [%1][*]").arg(toQString(shortened)));
}

void MainWindow::userExport()
{
    // Before start-up has put a project in place there is nothing to export.
    if (!m_context->hasProject())
        return;
    page(m_screenMode)->exportScreen();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // An edit still being typed counts as made: the question below must see it.
    commitEdits();
    // The dialog shows the project's name and is told this is the program's exit.
    m_closeForm->setFileName(m_pathwayFileName);
    m_closeForm->setPurpose(CloseForm::Purpose::Exit);
    // A window with no project or no unsaved changes closes without asking.
    if (m_context->hasProject() && m_session->isModified()) {
        // Any answer other than Accepted keeps the window open with the project as it was.
        if (m_dialogs.exec(*m_closeForm) != QDialog::Accepted) {
            event->ignore();
            return;
        }
        // "Exit without save": the changes are thrown away, the recovery file with them.
        if (m_session->isModified())
            m_autosave->discard();
    }
    // Window settings are kept only when the window really closes.
    storeWindowSettings();
    event->accept();
}

} // namespace vantrel
