// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"

#include "actions/actiongridframe.h"
#include "actions/adddialogs.h"
#include "app/aboutform.h"
#include "app/autosave.h"
#include "app/closeform.h"
#include "app/dialogprovider.h"
#include "app/elementcombobox.h"
#include "app/widgetsupport.h"
#include "costs/benefitsframe.h"
#include "costs/cbdetailframe.h"
#include "costs/costcalculation.h"
#include "costs/costsframe.h"
#include "editsession.h"
#include "edittext.h"
#include "elementcommands.h"
#include "map/graphicsframe.h"
#include "map/palette.h"
#include "map/settingsform.h"
#include "mapexport.h"
#include "project/filenames.h"
#include "project/project.h"
#include "scenariocommands.h"
#include "scenarios/scenariodialogs.h"
#include "scenarios/scenarioframe.h"
#include "scenarios/timecolumns.h"
#include "scorecard/scorecardframe.h"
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
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// Fixed pixel heights of the three bars. Only the view stack between the second and bottom bars
// stretches (factor 1 in buildViews), so it takes all height the bars leave over.
constexpr int TopBarHeight = 56;
constexpr int SecondBarHeight = 53;
constexpr int BottomBarHeight = 41;
// Screen buttons are 144 by 44 pixels. The top bar's command buttons use the 44-pixel height for
// both sides, so they are square.
constexpr int ScreenButtonWidth = 144;
constexpr int ScreenButtonHeight = 44;
constexpr int ScreenButtonFontPixels = 13;
// The button-page stack has a fixed width, so the chooser to its right keeps its place whichever
// page of buttons is showing.
constexpr int ButtonPageWidth = 277;
// Side of the square command buttons in the second bar. With commandButton's 8-pixel inset their
// icons come out at 25 pixels.
constexpr int CommandButtonWidth = 33;

// A ScreenMode value is used directly as the index of its view page. buildViews adds the pages in
// value order, so the enumerators, the page names table and m_pageOf must stay in the same order.
int pageIndex(ScreenMode mode)
{
    return static_cast<int>(mode);
}

// Creates an unparented bar of fixed height. It is given a parent when the caller adds it to the
// central layout.
QWidget* bar(int height, const char* name)
{
    auto* widget = new QWidget;
    widget->setObjectName(QString::fromLatin1(name));
    widget->setFixedHeight(height);
    return widget;
}

// The button is named after its action, for example "saveAction" gives "saveActionButton".
// addElement relies on this naming when it looks up "addActionButton" with findChild to place the
// choice form.
QToolButton* commandButton(QAction* action, QWidget* parent, int width, int height)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(action->objectName() + QStringLiteral("Button"));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    button->setFixedSize(width, height);
    // The icon is inset 4 pixels on each side of the button's shorter side: a 44-pixel button gets
    // a 36-pixel icon, a 33-pixel one a 25-pixel icon.
    button->setIconSize(QSize(std::min(width, height) - 8, std::min(width, height) - 8));
    return button;
}

/// Tooltip of a command: its text and, where it has one, its shortcut.
void setCommandToolTip(QAction* action)
{
    // NativeText writes the shortcut the way the platform shows it. An action with no shortcut
    // yields an empty string and its tooltip is just its text, as for the timeframe and unsort
    // actions.
    const QString shortcut = action->shortcut().toString(QKeySequence::NativeText);
    action->setToolTip(shortcut.isEmpty()
                           ? action->text()
                           : QStringLiteral("%1 (%2)").arg(action->text(), shortcut));
}

} // namespace

// With no provider given, the window makes and owns StandardDialogs, and m_dialogs refers to
// whichever is in use. Because members are initialised in declaration order, m_ownDialogs must be
// declared before m_dialogs for this reference to bind to a constructed object.
MainWindow::MainWindow(DialogProvider* dialogs, QWidget* parent)
    : QMainWindow(parent), m_ownDialogs(dialogs ? nullptr : std::make_unique<StandardDialogs>()),
      m_dialogs(dialogs ? *dialogs : *m_ownDialogs)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Vantrel"));
    setWindowIcon(bundledIcon(QStringLiteral("vantrel")));

    m_saveAction =
        new QAction(themeIcon(QStringLiteral("document-save"), QStringLiteral("document-save")),
                    QStringLiteral("Save the project"), this);
    m_saveAction->setObjectName(QStringLiteral("saveAction"));
    m_saveAction->setShortcut(QKeySequence::Save);
    connect(m_saveAction, &QAction::triggered, this, &MainWindow::saveProjectFile);
    // Runs before the tooltip loop and buildTopBar, which read m_newAction, m_openAction,
    // m_saveAsAction and m_recentMenu.
    createFileActions();

    m_userExportAction =
        new QAction(themeIcon(QStringLiteral("document-export"), QStringLiteral("document-export")),
                    QStringLiteral("Export the current screen"), this);
    m_userExportAction->setObjectName(QStringLiteral("userExportAction"));
    m_userExportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(m_userExportAction, &QAction::triggered, this, &MainWindow::userExport);

    m_settingsAction =
        new QAction(themeIcon(QStringLiteral("configure"), QStringLiteral("configure")),
                    QStringLiteral("Map settings"), this);
    m_settingsAction->setObjectName(QStringLiteral("settingsAction"));
    // The dialog belongs to the map view. updateActions enables this action only on the map and
    // split screens.
    connect(m_settingsAction, &QAction::triggered, this, [this] { m_graphics->settingsDialog(); });

    // Builds each remaining command: a theme icon, an object name, zero or more shortcuts (an
    // empty list gives none), and a connection to a MainWindow slot.
    const auto elementAction = [this](const QString& icon, const QString& text, const char* name,
                                      QList<QKeySequence> keys, void (MainWindow::*slot)()) {
        auto* action = new QAction(themeIcon(icon, icon), text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_addAction =
        elementAction(QStringLiteral("list-add"), QStringLiteral("Add an action or a pathway"),
                      "addAction", {QKeySequence(Qt::Key_Insert)}, &MainWindow::addElement);
    m_deleteAction =
        elementAction(QStringLiteral("list-remove"), QStringLiteral("Delete the selected element"),
                      "deleteAction", {QKeySequence(Qt::Key_Delete)}, &MainWindow::deleteElement);
    m_upAction =
        elementAction(QStringLiteral("go-up"), QStringLiteral("Move the element up"), "upAction",
                      {QKeySequence(Qt::ALT | Qt::Key_Up)}, &MainWindow::moveElementUp);
    m_downAction = elementAction(QStringLiteral("go-down"), QStringLiteral("Move the element down"),
                                 "downAction", {QKeySequence(Qt::ALT | Qt::Key_Down)},
                                 &MainWindow::moveElementDown);
    m_setBeginYearAction =
        elementAction(QStringLiteral("view-calendar"), QStringLiteral("Set the timeframe"),
                      "setBeginYearAction", {}, &MainWindow::setBeginYear);
    // Add and delete scenario reuse the Insert and Delete keys of add and delete element.
    // updateActions enables the element pair only on pathway screens and the scenario pair only on
    // the scenario screen, so at most one of each pair is live at a time.
    m_addScenarioAction = elementAction(QStringLiteral("list-add"),
                                        QStringLiteral("Add a scenario"), "addScenarioAction",
                                        {QKeySequence(Qt::Key_Insert)}, &MainWindow::addScenario);
    m_deleteScenarioAction = elementAction(
        QStringLiteral("list-remove"), QStringLiteral("Delete a scenario"), "deleteScenarioAction",
        {QKeySequence(Qt::Key_Delete)}, &MainWindow::deleteScenario);
    // Plus and minus are bound on both the main keyboard and the keypad. The keypad modifier is
    // needed for the keypad keys to match.
    m_addOneAction = elementAction(
        QStringLiteral("score-up"), QStringLiteral("Add one to the score"), "addOneAction",
        {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)},
        &MainWindow::scoreAddOne);
    m_subtractOneAction = elementAction(
        QStringLiteral("score-down"), QStringLiteral("Subtract one from the score"),
        "subtractOneAction",
        {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)},
        &MainWindow::scoreMinusOne);
    m_unsortScoreCardAction =
        elementAction(QStringLiteral("view-unsort"), QStringLiteral("Back to the list's order"),
                      "unsortScoreCardAction", {}, &MainWindow::unsortScoreCard);
    m_toggleSplitScreenAction = elementAction(
        QStringLiteral("view-split-top-bottom"), QStringLiteral("Show the table, the map or both"),
        "toggleSplitScreenAction", {}, &MainWindow::toggleSplitScreen);

    // The session lives as long as the window; start-up and opening put projects into it.
    m_session = std::make_unique<EditSession>(std::make_unique<Project>());
    // The undo and redo actions come from the session's stack. The stack keeps their enabled state
    // and their text, the prefix followed by the next command's text, in step with its position.
    QUndoStack& stack = m_session->undoStack();
    m_undoAction = stack.createUndoAction(this, QStringLiteral("Undo"));
    m_undoAction->setObjectName(QStringLiteral("undoAction"));
    m_undoAction->setIcon(themeIcon(QStringLiteral("edit-undo"), QStringLiteral("edit-undo")));
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_redoAction = stack.createRedoAction(this, QStringLiteral("Redo"));
    m_redoAction->setObjectName(QStringLiteral("redoAction"));
    m_redoAction->setIcon(themeIcon(QStringLiteral("edit-redo"), QStringLiteral("edit-redo")));
    m_redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // The stack renames its actions as commands are pushed, undone and redone. The tooltips are
    // built from that text, so they are rebuilt on each change.
    connect(&stack, &QUndoStack::undoTextChanged, this, &MainWindow::updateUndoToolTips);
    connect(&stack, &QUndoStack::redoTextChanged, this, &MainWindow::updateUndoToolTips);
    // Every project change and selection change reaches the window through these two slots. This
    // includes the window's own changes, such as the selection it sets after adding an element.
    connect(&m_session->notifier(), &Notifier::changed, this, &MainWindow::projectChanged);
    connect(&m_session->selection(), &Selection::changed, this, &MainWindow::selectionChanged);
    // The autosave follows the session. A failed write is only shown in the status bar.
    m_autosave = new Autosave(*m_session, RecoveryStore(), this);
    connect(m_autosave, &Autosave::writeFailed, this, [this](const QString& reason) {
        statusBar()->showMessage(QStringLiteral("Autosave failed: ") + reason);
    });

    // Adding each action to the window keeps its shortcut reachable whichever bar page or view is
    // showing its button.
    for (QAction* action :
         {m_newAction, m_openAction, m_saveAction, m_saveAsAction, m_userExportAction,
          m_settingsAction, m_undoAction, m_redoAction, m_addAction, m_deleteAction, m_upAction,
          m_downAction, m_toggleSplitScreenAction, m_setBeginYearAction, m_addScenarioAction,
          m_deleteScenarioAction, m_addOneAction, m_subtractOneAction, m_unsortScoreCardAction}) {
        setCommandToolTip(action);
        addAction(action);
    }

    // The bars and views are stacked with no margins or spacing between them.
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The order of these calls matters. The bars need the actions created above, and buildViews
    // creates m_graphics, m_actionGrid, m_scenarioFrame and m_costs, which the connects below use.
    buildTopBar(layout);
    buildSecondBar(layout);
    buildViews(layout);
    buildBottomBar(layout);
    setCentralWidget(central);

    // The dialogs live for the whole run.
    m_settingsForm = new SettingsForm(m_dialogs, this);
    m_closeForm = new CloseForm(m_dialogs, this);
    // The close form gets two ways to save. The first saves to the project's own file with the
    // close form passed along and its result returned. The second writes the project to a path the
    // form supplies.
    m_closeForm->setSaveFunctions([this] { return saveToOwnFile(m_closeForm); },
                                  [this](const QString& path) { savePathway(path); });
    m_aboutForm = new AboutForm(m_dialogs, this);
    m_addChoiceForm = new AddActionChoiceForm(this);
    m_addActionForm = new AddActionForm(m_dialogs, this);
    m_addCombinationForm = new AddCombinationForm(this);
    m_addScenarioForm = new AddScenarioForm(m_dialogs, this);
    m_deleteScenarioForm = new DeleteScenarioDialogForm(this);
    m_beginTimeDialog = new BeginTimeDialog(this);
    m_timeColumnForm = new TimeColumnSettingsForm(m_dialogs, this);
    m_costColDialog = new CostColDialog(m_dialogs, this);
    // Clicks on captions and column headers in the views open the matching edit dialogs here. Each
    // of those slots checks the index it is given.
    connect(m_scenarioFrame, &ScenarioFrame::scenarioCaptionClicked, this,
            &MainWindow::editScenario);
    connect(m_actionGrid, &ActionGridFrame::timeColumnHeaderClicked, this,
            &MainWindow::editTimeColumn);
    connect(m_costs, &CostsFrame::captionClicked, this, &MainWindow::editChartColumn);
    connect(m_actionGrid, &ActionGridFrame::costColumnHeaderClicked, this,
            &MainWindow::editCostColumn);
    connect(m_actionGrid, &ActionGridFrame::addCostColumnRequested, this,
            &MainWindow::addCostColumn);

    // The map view shares the window's dialog provider and its settings form.
    m_graphics->setDialogs(&m_dialogs);
    m_graphics->setSettingsForm(m_settingsForm);

    // Starts on the map screen. No project is installed yet, so the views have no session until
    // installProject runs.
    setScreenMode(ScreenMode::FullScreenGraph);
    resize(1280, 800);
    setAcceptDrops(true);
    restoreSplitters();
}

MainWindow::~MainWindow()
{
    // Before the session: its end is no saved state, and must not remove recovered work.
    delete m_autosave;
    m_autosave = nullptr;
    // The views and the chooser go only when the widget base is destroyed, after the session
    // and this object's own part: from here on they must not reach either.
    m_graphics->setSession(nullptr);
    m_actionGrid->setSession(nullptr, nullptr);
    m_scenarioFrame->setSession(nullptr, nullptr, '.');
    m_scoreCard->setSession(nullptr, nullptr);
    m_costs->setSession(nullptr, nullptr);
    m_benefits->setSession(nullptr, nullptr);
    m_cbDetailFrame->setSession(nullptr, nullptr);
    // An empty source leaves the chooser with no list to read.
    m_selection->setElementsSource({});
    // Cuts every connection from the session, its notifier and its selection to this window.
    // Signals emitted while the session is destroyed then reach no slot of the half-destroyed
    // window.
    disconnect(m_session.get(), nullptr, this, nullptr);
    disconnect(&m_session->notifier(), nullptr, this, nullptr);
    disconnect(&m_session->selection(), nullptr, this, nullptr);
}

// Null until the first installProject, although the session always holds a project: the
// constructor gives it an empty one.
const Project* MainWindow::project() const
{
    return m_started ? &m_session->project() : nullptr;
}

// Called on each text change of the stack, so each tooltip names the step that would be undone or
// redone, followed by the shortcut.
void MainWindow::updateUndoToolTips()
{
    setCommandToolTip(m_undoAction);
    setCommandToolTip(m_redoAction);
}

void MainWindow::buildTopBar(QVBoxLayout* layout)
{
    QWidget* top = bar(TopBarHeight, "topBar");
    auto* row = new QHBoxLayout(top);
    // Only the left edge has a margin (24 pixels). The stretch before the cost-analysis button
    // pushes that button to the right.
    row->setContentsMargins(24, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(commandButton(m_newAction, top, ScreenButtonHeight, ScreenButtonHeight));
    QToolButton* open = commandButton(m_openAction, top, ScreenButtonHeight, ScreenButtonHeight);
    // The recent files hang on the open button.
    open->setMenu(m_recentMenu);
    // With this popup mode, clicking the button itself triggers open, and only its arrow drops
    // down the recent files.
    open->setPopupMode(QToolButton::MenuButtonPopup);
    row->addWidget(open);
    row->addWidget(commandButton(m_saveAction, top, ScreenButtonHeight, ScreenButtonHeight));
    row->addWidget(commandButton(m_saveAsAction, top, ScreenButtonHeight, ScreenButtonHeight));
    row->addWidget(commandButton(m_userExportAction, top, ScreenButtonHeight, ScreenButtonHeight));
    row->addWidget(commandButton(m_undoAction, top, ScreenButtonHeight, ScreenButtonHeight));
    row->addWidget(commandButton(m_redoAction, top, ScreenButtonHeight, ScreenButtonHeight));
    row->addSpacing(40);

    // The group is exclusive: checking any screen button unchecks the others, including buttons
    // that are hidden.
    m_screenButtons = new QButtonGroup(this);
    m_screenButtons->setExclusive(true);
    // "Pathways" returns to the pathway screen shown last.
    QPushButton* pathways = addScreenButton(row, QStringLiteral("Pathways"), "pathwaysScreenButton",
                                            ScreenMode::FullScreenGraph, [this] {
                                                // setScreenMode does nothing when the screen is
                                                // already showing. The explicit updateScreen makes a
                                                // click on Pathways redraw even then.
                                                setScreenMode(m_pathwayView);
                                                updateScreen();
                                            });
    QPushButton* scenarios = addScreenButton(row, QStringLiteral("Scenarios"),
                                             "scenariosScreenButton", ScreenMode::ScenarioScreen);
    QPushButton* benefits = addScreenButton(row, QStringLiteral("Benefits"), "benefitsScreenButton",
                                            ScreenMode::BenefitsScreen, [this] {
                                                // pageShown does not redraw the benefits screen, so
                                                // this click redraws it here on every press.
                                                setScreenMode(ScreenMode::BenefitsScreen);
                                                updateScreen();
                                            });
    QPushButton* scoreCard = addScreenButton(row, QStringLiteral("Scorecard"),
                                             "scoreCardScreenButton", ScreenMode::ScoreScreen);
    QPushButton* costGraphs = addScreenButton(row, QStringLiteral("Cost Benefit Graphs"),
                                              "costsScreenButton", ScreenMode::CostsScreen);
    QPushButton* costData = addScreenButton(row, QStringLiteral("Cost Benefit Data"),
                                            "cbDetailScreenButton", ScreenMode::CBDetailScreen);
    row->addStretch();
    // Offers the cost-benefit analysis; not part of the project, so not a step to undo.
    m_costsAnalysisButton = new QPushButton(QStringLiteral("Cost-benefit analysis"));
    m_costsAnalysisButton->setObjectName(QStringLiteral("costsAnalysisButton"));
    m_costsAnalysisButton->setCheckable(true);
    m_costsAnalysisButton->setFixedHeight(ScreenButtonHeight);
    connect(m_costsAnalysisButton, &QPushButton::toggled, this,
            &MainWindow::setCostsAnalysisVisible);
    row->addWidget(m_costsAnalysisButton);
    row->addSpacing(12);
    // The grid and split screens have no button of their own. They map to "Pathways", so
    // setScreenMode checks that button on any of the three pathway screens.
    for (ScreenMode mode : {ScreenMode::FullScreenGrid, ScreenMode::SplitScreen})
        m_screenButtonOf[static_cast<std::size_t>(mode)] = pathways;
    // Checked to match the map screen the constructor opens.
    pathways->setChecked(true);

    // The three cost screens' buttons follow m_costsAnalysisVisible. setCostsAnalysisVisible shows
    // or hides them later.
    for (QPushButton* button : {benefits, costGraphs, costData})
        button->setVisible(m_costsAnalysisVisible);
    Q_UNUSED(scenarios);
    Q_UNUSED(scoreCard);

    layout->addWidget(top);
}

// Adds a fixed-size checkable button to the exclusive group and records it as the button of
// `mode`, replacing any button recorded for that mode before. Without onClick, a click only calls
// setScreenMode(mode).
QPushButton* MainWindow::addScreenButton(QHBoxLayout* row, const QString& caption, const char* name,
                                         ScreenMode mode, std::function<void()> onClick)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(true);
    button->setFixedSize(ScreenButtonWidth, ScreenButtonHeight);
    QFont font = button->font();
    font.setPixelSize(ScreenButtonFontPixels);
    button->setFont(font);
    m_screenButtons->addButton(button);
    // Indexed by ScreenMode value, the same way as m_pageOf.
    m_screenButtonOf[static_cast<std::size_t>(mode)] = button;
    if (!onClick)
        onClick = [this, mode] {
            setScreenMode(mode);
        };
    connect(button, &QPushButton::clicked, this, std::move(onClick));
    row->addWidget(button);
    return button;
}

// The second bar holds a stack of four button pages and, to its right, the element chooser.
void MainWindow::buildSecondBar(QVBoxLayout* layout)
{
    QWidget* second = bar(SecondBarHeight, "secondBar");
    auto* row = new QHBoxLayout(second);
    row->setContentsMargins(20, 0, 8, 0);

    m_buttonPages = new QStackedWidget;
    m_buttonPages->setObjectName(QStringLiteral("buttonPages"));
    m_buttonPages->setFixedWidth(ButtonPageWidth);
    // Each page is a widget with a zero-margin horizontal row, added to the stack. The returned
    // pointers let setScreenMode pick the page to show.
    const auto page = [&](const char* name) {
        auto* widget = new QWidget;
        widget->setObjectName(QString::fromLatin1(name));
        auto* buttons = new QHBoxLayout(widget);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(0);
        m_buttonPages->addWidget(widget);
        return widget;
    };
    m_elementButtons = page("elementButtons");
    m_scoreCardButtons = page("scoreCardButtons");
    m_scenarioButtons = page("scenarioButtons");
    m_emptyButtons = page("emptyButtons");
    // The cast matches the QHBoxLayout that page gave each widget.
    auto* elementRow = static_cast<QHBoxLayout*>(m_elementButtons->layout());
    for (QAction* action : {m_addAction, m_deleteAction, m_upAction, m_downAction,
                            m_toggleSplitScreenAction, m_settingsAction})
        elementRow->addWidget(
            commandButton(action, m_elementButtons, CommandButtonWidth, CommandButtonWidth));
    auto* scoreCardRow = static_cast<QHBoxLayout*>(m_scoreCardButtons->layout());
    for (QAction* action : {m_addOneAction, m_subtractOneAction, m_unsortScoreCardAction})
        scoreCardRow->addWidget(
            commandButton(action, m_scoreCardButtons, CommandButtonWidth, CommandButtonWidth));
    auto* scenarioRow = static_cast<QHBoxLayout*>(m_scenarioButtons->layout());
    for (QAction* action : {m_setBeginYearAction, m_addScenarioAction, m_deleteScenarioAction})
        scenarioRow->addWidget(
            commandButton(action, m_scenarioButtons, CommandButtonWidth, CommandButtonWidth));
    // A trailing stretch packs each page's buttons at its left. The empty page shows nothing but
    // the stretch.
    for (QWidget* p : {m_elementButtons, m_scoreCardButtons, m_scenarioButtons, m_emptyButtons})
        static_cast<QHBoxLayout*>(p->layout())->addStretch();
    row->addWidget(m_buttonPages);

    // The chooser reads the list through this function on every call. It sees nothing before
    // start-up and always sees the session's current project, even after the project has been
    // replaced.
    m_selection = new ElementComboBox;
    m_selection->setElementsSource([this]() -> const ElementsList* {
        return m_started ? &m_session->project().elements() : nullptr;
    });
    // activated is emitted for the user's picks, not for setCurrentIndex. The index that
    // selectionChanged sets therefore does not come back through selectionPicked.
    connect(m_selection, &QComboBox::activated, this, &MainWindow::selectionPicked);
    // Stretch 1: the chooser takes the width the button pages leave.
    row->addWidget(m_selection, 1);
    // Keeps the command buttons at the left while the chooser is hidden.
    row->addStretch(0);

    layout->addWidget(second);
}

// Builds one page per ScreenMode value, in value order, each named from the table. The split page
// is a vertical splitter and every other page is a zero-margin column. The table has eight names
// and the loop runs over m_pageOf.size(), so the two must agree.
void MainWindow::buildViews(QVBoxLayout* layout)
{
    m_views = new QStackedWidget;
    m_views->setObjectName(QStringLiteral("viewPages"));
    static const char* const names[] = {"actionGridPage", "mapPage",       "splitPage",
                                        "costsPage",      "scoreCardPage", "scenarioPage",
                                        "cbDetailPage",   "benefitsPage"};
    for (std::size_t i = 0; i < m_pageOf.size(); ++i) {
        QWidget* page = nullptr;
        if (i == static_cast<std::size_t>(ScreenMode::SplitScreen)) {
            m_splitPage = new QSplitter(Qt::Vertical);
            page = m_splitPage;
        } else {
            page = new QWidget;
            auto* pageLayout = new QVBoxLayout(page);
            pageLayout->setContentsMargins(0, 0, 0, 0);
        }
        page->setObjectName(QString::fromLatin1(names[i]));
        m_pageOf[i] = page;
        m_views->addWidget(page);
    }
    // The map and grid pages keep pointers to their pages because setScreenMode moves these two
    // frames into the splitter and back. The other frames never leave their pages.
    m_mapPage = m_pageOf[static_cast<std::size_t>(ScreenMode::FullScreenGraph)];
    m_graphics = new GraphicsFrame;
    m_mapPage->layout()->addWidget(m_graphics);
    m_scenarioFrame = new ScenarioFrame;
    m_pageOf[static_cast<std::size_t>(ScreenMode::ScenarioScreen)]->layout()->addWidget(
        m_scenarioFrame);
    m_costs = new CostsFrame;
    m_pageOf[static_cast<std::size_t>(ScreenMode::CostsScreen)]->layout()->addWidget(m_costs);
    m_benefits = new BenefitsFrame;
    m_pageOf[static_cast<std::size_t>(ScreenMode::BenefitsScreen)]->layout()->addWidget(m_benefits);
    m_scoreCard = new ScoreCardFrame;
    m_pageOf[static_cast<std::size_t>(ScreenMode::ScoreScreen)]->layout()->addWidget(m_scoreCard);
    m_cbDetailFrame = new CBDetailFrame;
    m_pageOf[static_cast<std::size_t>(ScreenMode::CBDetailScreen)]->layout()->addWidget(
        m_cbDetailFrame);
    m_gridPage = m_pageOf[static_cast<std::size_t>(ScreenMode::FullScreenGrid)];
    m_actionGrid = new ActionGridFrame;
    m_gridPage->layout()->addWidget(m_actionGrid);
    // Stretch 1 gives the views all height the fixed bars leave.
    layout->addWidget(m_views, 1);
}

// The bottom bar holds only the project type label, which installProject sets.
void MainWindow::buildBottomBar(QVBoxLayout* layout)
{
    QWidget* bottom = bar(BottomBarHeight, "bottomBar");
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(12, 0, 12, 0);
    m_projectTypeLabel = new QLabel;
    m_projectTypeLabel->setObjectName(QStringLiteral("projectTypeLabel"));
    row->addWidget(m_projectTypeLabel);
    row->addStretch();
    layout->addWidget(bottom);
}

// Converts the name with QFile::encodeName and hands it to the byte overload, which keeps names
// that need not be valid text.
bool MainWindow::startUp(const QString& commandLineFile)
{
    return startUp(QFile::encodeName(commandLineFile));
}

// Shows the start dialog until the user closes it (false, and main exits without showing the
// window) or a project is installed (true). Each round resets the dialog's action to Close, so a
// dialog dismissed without a choice counts as closing. The recent files and recovery entries are
// also handed over again each round.
bool MainWindow::startUp(const QByteArray& commandLineFile)
{
    m_aboutForm->setCommandLineFile(commandLineFile);
    for (;;) {
        m_aboutForm->setAction(OpenActions::Close);
        m_aboutForm->setRecentFiles(&m_recentFiles);
        m_aboutForm->setRecoveryEntries(m_autosave->store().offered());
        m_dialogs.exec(*m_aboutForm);
        switch (m_aboutForm->action()) {
        case OpenActions::Close:
            return false;
        case OpenActions::NewConditionPathway:
            // Both new-project choices install with no file name. The title is then the bare
            // "Vantrel", nothing is added to the recent files, and the export folder is empty.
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
            // Only a failure of the file given on the command line is reported to the dialog
            // through commandLineFileFailed. Any failed open goes round the loop again.
            if (fileName == commandLineFile)
                m_aboutForm->commandLineFileFailed();
            break;
        }
        case OpenActions::RestoreRecovery:
            // A recovery that fails to restore also returns to the start dialog.
            if (restoreFromStartDialog(m_aboutForm->chosenRecovery()))
                return true;
            break;
        }
    }
}

// Order matters here. The regional settings are applied before the session takes the project. The
// warnings are read before the move and shown last, after every view has the new session and the
// screen has been redrawn.
void MainWindow::installProject(std::unique_ptr<Project> project, const QByteArray& fileName,
                                EditSession::Saved saved)
{
    // The axis labels follow the user's regional settings.
    applyRegionalSettings(project->graphics());
    // Copied here because `project` is moved into the session on the next line.
    const std::vector<std::string> warnings = project->warnings();
    m_session->replaceProject(std::move(project), saved);
    // Set before the views get the session, so project(), selectedElement() and the chooser's
    // source return the new project from here on.
    m_started = true;
    m_graphics->setSession(m_session.get());
    // The grid gets its decimal separator before its session. The scenario frame gets the
    // separator together with its session. Both read it from the installed project after
    // applyRegionalSettings has run.
    m_actionGrid->setDecimalSeparator(m_session->project().graphics().decimalSeparator());
    m_actionGrid->setSession(m_session.get(), &m_dialogs);
    m_scenarioFrame->setSession(m_session.get(), &m_dialogs,
                                m_session->project().graphics().decimalSeparator());
    m_scenarioFrame->setCostsAnalysisVisible(m_costsAnalysisVisible);
    m_scoreCard->setSession(m_session.get(), &m_dialogs);
    m_costs->setSession(m_session.get(), &m_dialogs);
    m_benefits->setSession(m_session.get(), &m_dialogs);
    m_cbDetailFrame->setSession(m_session.get(), &m_dialogs);
    setPathwayFileName(fileName);
    // The stamp records the state of the file on disk. Only a file that exists enters the recent
    // list, and it goes in by its absolute path.
    m_diskStamp = FileStamp::of(fileName);
    const QByteArray absolute = absoluteFilePath(fileName);
    m_autosave->setProjectFile(absolute);
    if (m_diskStamp.exists)
        m_recentFiles.add(absolute);
    m_projectTypeLabel->setText(m_session->project().elements().pathwayType() ==
                                        PathwayType::ConditionBased
                                    ? QStringLiteral("Condition Based")
                                    : QStringLiteral("Time Based"));
    // The chooser is refilled for the new list. Then the selection is cleared, which puts the
    // chooser on "[none]" and updates the actions.
    fillSelectedElementComboBox();
    setSelectedElement(nullptr);
    // Export dialogs start in the project file's folder. For a new project with no file the folder
    // is empty.
    m_exportDir =
        fileName.isEmpty() ? QString() : QFileInfo(QFile::decodeName(fileName)).absolutePath();
    updateScreen();

    if (!warnings.empty())
        m_dialogs.message(this, MessageKind::Warning, toQString(summariseReadNotes(warnings)));
}

// Does nothing when `mode` is already showing, so callers that need a redraw call updateScreen
// themselves. keepSplitTableShare runs first because it reads the mode being left.
void MainWindow::setScreenMode(ScreenMode mode)
{
    if (mode == m_screenMode)
        return;
    keepSplitTableShare();
    m_screenMode = mode;

    // The split screen shows the action table above the map; every other screen has each on
    // its own page.
    if (mode == ScreenMode::SplitScreen) {
        // Adding the frames to the splitter takes them out of their page layouts. The table goes
        // above the map. The height floor of 2 and the clamp keep at least one pixel for each
        // frame. Example: height 600 and share 0.4 give a 240-pixel table and a 360-pixel map.
        m_splitPage->addWidget(m_actionGrid);
        m_splitPage->addWidget(m_graphics);
        const int height = std::max(2, m_splitPage->height());
        const int table =
            std::clamp(static_cast<int>(std::lround(height * m_splitTableShare)), 1, height - 1);
        m_splitPage->setSizes({table, height - table});
    } else {
        // Leaving the split puts each frame back on its own page, but only if it is not there
        // already. Adding it to the page layout takes it out of the splitter.
        if (m_graphics->parentWidget() != m_mapPage)
            m_mapPage->layout()->addWidget(m_graphics);
        if (m_actionGrid->parentWidget() != m_gridPage)
            m_gridPage->layout()->addWidget(m_actionGrid);
    }

    // The chooser is hidden on the scorecard, scenario and benefits screens. The pathway screens
    // and the two cost screens keep it; pageShown reads the selection on the costs screen.
    const bool chooserShown = mode != ScreenMode::ScoreScreen &&
                              mode != ScreenMode::ScenarioScreen &&
                              mode != ScreenMode::BenefitsScreen;
    m_selection->setVisible(chooserShown);
    // Any screen other than a pathway screen, the scorecard or the scenario screen gets the empty
    // page.
    QWidget* buttons = m_emptyButtons;
    if (isPathwayScreen(mode))
        buttons = m_elementButtons;
    else if (mode == ScreenMode::ScoreScreen)
        buttons = m_scoreCardButtons;
    else if (mode == ScreenMode::ScenarioScreen)
        buttons = m_scenarioButtons;
    m_buttonPages->setCurrentWidget(buttons);
    m_views->setCurrentIndex(pageIndex(mode));
    // Each of the eight modes has a button after buildTopBar. Checking it unchecks the previous
    // button through the exclusive group.
    if (QPushButton* button = m_screenButtonOf[static_cast<std::size_t>(mode)])
        button->setChecked(true);
    // Remembers the last pathway screen, for the Pathways button and for leaving a cost screen
    // that is being hidden.
    if (isPathwayScreen(mode))
        m_pathwayView = mode;
    // The actions are updated before pageShown, which may show a message while the new screen is
    // already current.
    updateActions();
    pageShown(mode);
}

// Stores the table's share of the splitter height. Example: sizes 300 and 500 give 0.375. With
// both sizes at zero the earlier share is kept.
void MainWindow::keepSplitTableShare()
{
    // Where the user left the splitter is where it comes back.
    if (m_screenMode != ScreenMode::SplitScreen)
        return;
    const QList<int> sizes = m_splitPage->sizes();
    if (sizes.size() == 2 && sizes[0] + sizes[1] > 0)
        m_splitTableShare = static_cast<double>(sizes[0]) / (sizes[0] + sizes[1]);
}

// On the costs screen one message may be shown: the missing timeframe is checked first, then the
// missing selection. In both cases the screen is shown anyway.
void MainWindow::pageShown(ScreenMode mode)
{
    if (mode == ScreenMode::CostsScreen && m_started) {
        const Project& project = m_session->project();
        if (calculatedTippingTimeValuesCount(project) == 0)
            m_dialogs.message(this, MessageKind::Information,
                              QStringLiteral("No timeframe defined for cost analysis. Add a "
                                             "scenario to link conditions to time."));
        else if (!selectedElement())
            m_dialogs.message(this, MessageKind::Information,
                              QStringLiteral("No element selected for cost analysis. Select an "
                                             "element."));
    }
    // The pathway, scorecard and costs screens redraw each time they are shown. The benefits
    // screen is redrawn by its button instead.
    if (isPathwayScreen(mode) || mode == ScreenMode::ScoreScreen || mode == ScreenMode::CostsScreen)
        updateScreen();
    // The cost-benefit detail screen rebuilds its series selector and its grid every time it is
    // shown.
    if (mode == ScreenMode::CBDetailScreen) {
        m_cbDetailFrame->updateSeriesSelector();
        m_cbDetailFrame->setupGrid();
    }
}

// Shows or hides everything that belongs to the cost-benefit analysis. It also keeps the checkable
// button in step when it is called from code rather than through the button's toggle.
void MainWindow::setCostsAnalysisVisible(bool visible)
{
    m_costsAnalysisVisible = visible;
    {
        // The blocker stops setChecked from emitting toggled and calling this slot again.
        const QSignalBlocker blocker(m_costsAnalysisButton);
        m_costsAnalysisButton->setChecked(visible);
    }
    for (ScreenMode mode :
         {ScreenMode::BenefitsScreen, ScreenMode::CostsScreen, ScreenMode::CBDetailScreen})
        m_screenButtonOf[static_cast<std::size_t>(mode)]->setVisible(visible);
    m_actionGrid->setCostsVisible(visible);
    m_scenarioFrame->setCostsAnalysisVisible(visible);
    // A screen that is no longer offered is not left showing.
    if (!visible &&
        (m_screenMode == ScreenMode::BenefitsScreen || m_screenMode == ScreenMode::CostsScreen ||
         m_screenMode == ScreenMode::CBDetailScreen))
        setScreenMode(m_pathwayView);
}

// Derives the enabled state of each command from the screen, the selection and the project. It
// runs after every project change, every selection change and every screen change.
void MainWindow::updateActions()
{
    m_settingsAction->setEnabled(m_screenMode == ScreenMode::FullScreenGraph ||
                                 m_screenMode == ScreenMode::SplitScreen);
    const Element* selected = selectedElement();
    // The position is -1 when nothing is selected. Up needs a position above 0, and down needs one
    // below count - 1. Example: with three elements and the last one selected (position 2), down
    // is off.
    const int position = selected ? m_session->project().elements().indexOf(selected) : -1;
    const int count = m_started ? m_session->project().elements().count() : 0;
    const bool current =
        selected && selected->id() == m_session->project().elements().currentElementId();
    m_addAction->setEnabled(m_started);
    // An element can be deleted only when it is selected, is not the list's current element, and
    // nothing depends on it.
    m_deleteAction->setEnabled(selected && !current && selected->dependencyCount() == 0);
    m_upAction->setEnabled(position > 0);
    m_downAction->setEnabled(position >= 0 && position < count - 1);
    // Element keys belong to the pathway screens, scenario keys to the scenario screen.
    const bool pathways = isPathwayScreen(m_screenMode);
    for (QAction* action : {m_addAction, m_deleteAction, m_upAction, m_downAction})
        action->setEnabled(action->isEnabled() && pathways);
    const bool scenarios = m_screenMode == ScreenMode::ScenarioScreen && m_started;
    m_setBeginYearAction->setEnabled(scenarios);
    m_addScenarioAction->setEnabled(scenarios);
    bool canDelete = false;
    if (m_started) {
        const Project& project = m_session->project();
        // A time-based project must keep at least one tipping-time column, so deletion needs two
        // or more. A condition-based project needs at least one scenario.
        canDelete = project.elements().pathwayType() == PathwayType::TimeBased
                        ? project.elements().tippingTimeValuesCount() >= 2
                        : project.scenarios().scenarioCount() >= 1;
    }
    m_deleteScenarioAction->setEnabled(scenarios && canDelete);
    // The score keys belong to the scorecard alone: elsewhere + and - are typed.
    const bool scoreCard = m_screenMode == ScreenMode::ScoreScreen && m_started;
    for (QAction* action : {m_addOneAction, m_subtractOneAction, m_unsortScoreCardAction})
        action->setEnabled(scoreCard);
}

// Returns true only when the free pushOrShow reports the command as pushed. Every other outcome
// gives false, so callers skip their follow-up steps.
template <typename Result> bool MainWindow::pushOrShow(Result result)
{
    return vantrel::pushOrShow(*m_session, &m_dialogs, this, std::move(result)) ==
           PushOutcome::Pushed;
}

// The dialog starts on the current years, and the begin year is editable only when the project
// allows it. Cancelling the dialog or the question leaves the project as it was.
void MainWindow::setBeginYear()
{
    if (!m_started)
        return;
    const Project& project = m_session->project();
    m_beginTimeDialog->setBeginYearEndYear(project.beginYear(), project.endYear());
    m_beginTimeDialog->setAllowBeginYearEdit(project.canSetBeginYear());
    if (m_dialogs.exec(*m_beginTimeDialog) != QDialog::Accepted)
        return;
    const std::int32_t begin = m_beginTimeDialog->beginYear();
    const std::int32_t end = m_beginTimeDialog->endYear();
    // Counts the entered values that fall outside the new range. A non-empty count asks first, for
    // example "leaves out 3 entered scenario value(s)".
    const auto lost = project.valuesLostByTimeframe(begin, end);
    if (!lost.empty() &&
        m_dialogs.question(this,
                           QStringLiteral("The new timeframe leaves out %1 entered scenario "
                                          "value(s). Remove them?")
                               .arg(lost.size()),
                           QMessageBox::Ok | QMessageBox::Cancel,
                           QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    pushOrShow(SetTimeframeCommand::create(*m_session, begin, end));
}

void MainWindow::addScenario()
{
    if (!m_started)
        return;
    const Project& project = m_session->project();
    // In a time-based project a scenario is a tipping-time column. Its name is asked with a
    // proposed default and at most 255 characters.
    if (project.elements().pathwayType() == PathwayType::TimeBased) {
        const auto name =
            m_dialogs.askText(this, QStringLiteral("Enter name for new scenario column"),
                              QStringLiteral("Enter name"),
                              toQString(timecolumns::proposedName(project.elements())), 255);
        if (!name)
            return;
        auto result = AddTimeColumnCommand::create(*m_session, toStdString(*name));
        // The message is read before pushOrShow takes the result. An empty result (no command)
        // gives an empty message.
        const QString message = result.command ? result.command->message() : QString();
        if (!pushOrShow(std::move(result)))
            return;
        m_graphics->updateSeriesSelector();
        // The new column is the last one: with four columns after adding, index 3 is selected on
        // the map before it redraws.
        m_graphics->setSeriesSelected(project.elements().tippingTimeValuesCount() - 1);
        m_graphics->draw();
        m_dialogs.message(this, MessageKind::Information, message);
        return;
    }
    // A condition-based project adds a row to the scenario table. The form is seeded with the name
    // "New Scenario", black and a fresh value list.
    const ScenarioTable& table = project.scenarios();
    ScenarioTable::ScenarioSettings settings;
    settings.name = "New Scenario";
    settings.color = colors::Black;
    m_addScenarioForm->setWindowTitle(QStringLiteral("Add Scenario"));
    m_addScenarioForm->setUp(settings, table.newValueList(), table.beginYear(),
                             table.year0ValueEditable(true), true, m_costsAnalysisVisible);
    if (m_dialogs.exec(*m_addScenarioForm) != QDialog::Accepted)
        return;
    pushOrShow(AddScenarioCommand::create(*m_session, m_addScenarioForm->settings(),
                                          m_addScenarioForm->valueList()));
}

void MainWindow::editScenario(int scenario)
{
    if (!m_started)
        return;
    const ScenarioTable& table = m_session->project().scenarios();
    // Out-of-range indices from the scenario frame are ignored.
    if (scenario < 0 || scenario >= table.scenarioCount())
        return;
    const bool conditionBased =
        m_session->project().elements().pathwayType() == PathwayType::ConditionBased;
    m_addScenarioForm->setUp(table.settings(scenario), table.valueList(scenario), table.beginYear(),
                             table.year0ValueEditable(false), conditionBased,
                             m_costsAnalysisVisible);
    if (m_dialogs.exec(*m_addScenarioForm) != QDialog::Accepted)
        return;
    pushOrShow(EditScenarioCommand::create(*m_session, scenario, m_addScenarioForm->settings(),
                                           m_addScenarioForm->valueList()));
}

void MainWindow::editChartColumn(int timeColumn)
{
    if (!m_started)
        return;
    // Time-based charts show tipping-time columns, so a click on a caption edits that column.
    // Condition-based charts edit the scenario with the same index.
    if (m_session->project().elements().pathwayType() == PathwayType::TimeBased) {
        editTimeColumn(timeColumn);
        return;
    }
    const ScenarioTable& table = m_session->project().scenarios();
    if (timeColumn < 0 || timeColumn >= table.scenarioCount())
        return;
    m_addScenarioForm->setUp(table.settings(timeColumn), table.valueList(timeColumn),
                             table.beginYear(), false, false, true);
    if (m_dialogs.exec(*m_addScenarioForm) != QDialog::Accepted)
        return;
    pushOrShow(EditScenarioCommand::create(*m_session, timeColumn, m_addScenarioForm->settings(),
                                           m_addScenarioForm->valueList()));
}

// The enabled state is derived again before it is checked, so a call from anywhere obeys the same
// rules as the action.
void MainWindow::deleteScenario()
{
    updateActions();
    if (!m_started || !m_deleteScenarioAction->isEnabled())
        return;
    const Project& project = m_session->project();
    const bool timeBased = project.elements().pathwayType() == PathwayType::TimeBased;
    QStringList names;
    // The names are listed in column or scenario order, so the index the form returns addresses
    // both the list and the delete command.
    if (timeBased)
        for (int i = 0; i < project.elements().tippingTimeValuesCount(); ++i)
            names << toQString(project.elements().tippingTimeColumnCaptions(i));
    else
        for (int i = 0; i < project.scenarios().scenarioCount(); ++i)
            names << toQString(project.scenarios().scenarioName(i));
    m_deleteScenarioForm->setScenarioNames(names);
    if (m_dialogs.exec(*m_deleteScenarioForm) != QDialog::Accepted)
        return;
    const int chosen = m_deleteScenarioForm->selectedScenario();
    // A time column that a calculated cost column is based on is refused with a warning, and
    // nothing is pushed.
    if (timeBased && !project.canDeleteTimeColumn(chosen)) {
        m_dialogs.message(this, MessageKind::Warning,
                          QStringLiteral("\"%1\" cannot be deleted: a calculated cost column is "
                                         "based on it.")
                              .arg(names.value(chosen)));
        return;
    }
    if (timeBased)
        pushOrShow(DeleteTimeColumnCommand::create(*m_session, chosen));
    else
        pushOrShow(DeleteScenarioCommand::create(*m_session, chosen));
}

void MainWindow::editTimeColumn(int column)
{
    if (!m_started)
        return;
    const Project& project = m_session->project();
    const ElementsList& list = project.elements();
    if (column < 0 || column >= list.tippingTimeValuesCount())
        return;
    // The form is told whether deleting this column is allowed. On OK it either deletes the column
    // or sets its name and line colour.
    m_timeColumnForm->setUp(toQString(list.tippingTimeColumnCaptions(column)),
                            list.tippingTimeColumnColors(column),
                            project.canDeleteTimeColumn(column));
    if (m_dialogs.exec(*m_timeColumnForm) != QDialog::Accepted)
        return;
    if (m_timeColumnForm->userDeleteColumn())
        pushOrShow(DeleteTimeColumnCommand::create(*m_session, column));
    else
        pushOrShow(SetTimeColumnLookCommand::create(*m_session, column,
                                                    toStdString(m_timeColumnForm->columnName()),
                                                    m_timeColumnForm->chartLineColor()));
}

namespace {

// The captions are in column order, so index i is the time column number that the cost dialog
// returns.
QStringList timeColumnCaptions(const ElementsList& list)
{
    QStringList captions;
    for (int i = 0; i < list.tippingTimeValuesCount(); ++i)
        captions << toQString(list.tippingTimeColumnCaptions(i));
    return captions;
}

} // namespace

void MainWindow::editCostColumn(int index)
{
    if (!m_started)
        return;
    const Project& project = m_session->project();
    const CalculatedCostColList& columns = project.calculatedCostCols();
    // Out-of-range header indices are ignored.
    if (index < 0 || index >= static_cast<int>(columns.size()))
        return;
    const CalculatedCostCol& column = columns[static_cast<std::size_t>(index)];
    // The dialog opens on the column's own caption, time column and year. Its answer is either a
    // delete or an edit of time column and year.
    m_costColDialog->setUp(toQString(column.caption(project.elements())),
                           timeColumnCaptions(project.elements()), column.timeColumn(),
                           column.year(), true);
    if (m_dialogs.exec(*m_costColDialog) != QDialog::Accepted)
        return;
    if (m_costColDialog->userDeleteColumn())
        pushOrShow(DeleteCostColumnCommand::create(*m_session, index));
    else
        pushOrShow(EditCostColumnCommand::create(*m_session, index, m_costColDialog->timeColumn(),
                                                 m_costColDialog->year()));
}

void MainWindow::addCostColumn()
{
    if (!m_started)
        return;
    const Project& project = m_session->project();
    // Only time-based projects have tipping-time columns, so other projects get an information
    // message instead of the dialog.
    if (project.elements().pathwayType() != PathwayType::TimeBased) {
        m_dialogs.message(this, MessageKind::Information,
                          QStringLiteral("Calculated cost columns are based on tipping-time "
                                         "columns, which time-based projects have."));
        return;
    }
    // A new cost column starts on the first time column and the project's begin year.
    m_costColDialog->setUp(QStringLiteral("Add Costs Column"),
                           timeColumnCaptions(project.elements()), 0, project.beginYear(), false);
    if (m_dialogs.exec(*m_costColDialog) != QDialog::Accepted)
        return;
    pushOrShow(AddCostColumnCommand::create(*m_session, m_costColDialog->timeColumn(),
                                            m_costColDialog->year()));
}

// Commits any value still being edited in the map, the grid and the cost-benefit detail frame
// before the window reads or changes the project.
void MainWindow::commitEdits()
{
    m_graphics->commitEdits();
    m_actionGrid->commitEdits();
    m_cbDetailFrame->commitEdits();
}

void MainWindow::addElement()
{
    if (!m_started)
        return;
    commitEdits();
    const ElementsList& list = m_session->project().elements();
    // Checked before any dialog, so a list with no free element id is refused at once.
    if (!list.hasNewId()) {
        m_dialogs.message(this, MessageKind::Error, toQString(ElementsList::noNewIdMessage()));
        return;
    }
    // The choice form drops down under the add button when that button can be found by name.
    if (QWidget* button = findChild<QWidget*>(QStringLiteral("addActionButton")))
        m_addChoiceForm->move(button->mapToGlobal(button->rect().bottomLeft()));
    if (m_dialogs.exec(*m_addChoiceForm) != QDialog::Accepted)
        return;
    // The graph height is read once here and reused each time the command runs.
    const std::int64_t graphHeight = m_graphics->pathwayGraphsHeight();
    AddElementCommand* command = nullptr;
    if (m_addChoiceForm->choice() == AddActionChoiceForm::Choice::AddPathwayAction) {
        m_addCombinationForm->setUp(list, selectedElement(), m_costsAnalysisVisible);
        if (m_dialogs.exec(*m_addCombinationForm) != QDialog::Accepted ||
            !m_addCombinationForm->isAllowed())
            return;
        addelement::NewPathway pathway = m_addCombinationForm->newPathway();
        const std::int32_t firstId = pathway.first->id();
        const std::int32_t secondId = pathway.second->id();
        const QString text = QStringLiteral("Add %1").arg(
            toQString(addelement::pathwayCaption(*pathway.first, *pathway.second)));
        // The command keeps element ids rather than the pointers the dialog returned. Each time it
        // runs it looks the elements up again in the project as it stands then.
        command = new AddElementCommand(
            *m_session,
            [pathway, firstId, secondId, graphHeight](Project& project) mutable -> Element* {
                ElementsList& elements = project.elements();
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
            // Each channel is drawn uniformly from 0 to 254 with the window's random engine.
            std::uniform_int_distribution<int> channel(0, 254);
            const int r = channel(m_random);
            const int g = channel(m_random);
            const int b = channel(m_random);
            color = rgb(r, g, b);
        }
        m_addActionForm->setUp(list, QStringLiteral("NewAction"), color, m_costsAnalysisVisible);
        if (m_dialogs.exec(*m_addActionForm) != QDialog::Accepted)
            return;
        addelement::NewAction action = m_addActionForm->newAction();
        // A new action with no predecessor is stored as id -1.
        const std::int32_t predecessorId = action.predecessor ? action.predecessor->id() : -1;
        const QString text = QStringLiteral("Add %1").arg(toQString(action.caption));
        command = new AddElementCommand(
            *m_session,
            [action, predecessorId, graphHeight](Project& project) mutable -> Element* {
                ElementsList& elements = project.elements();
                action.predecessor = elements.findElement(predecessorId);
                return &addelement::addAction(elements, action, graphHeight);
            },
            text);
    }
    const int before = m_session->undoStack().index();
    m_session->push(command);
    // The stack deletes a command that added nothing as it is pushed; only a kept one is read.
    if (m_session->undoStack().index() > before && command->elementId() >= 0)
        m_session->selection().setId(command->elementId());
}

// Refuses when nothing is selected, when the action's rules forbid deleting, or while the grid is
// editing a cell. The enabled state is re-derived first.
void MainWindow::deleteElement()
{
    updateActions();
    const Element* element = selectedElement();
    if (!element || !m_deleteAction->isEnabled() || m_actionGrid->isEditing())
        return;
    // The caption and the label for the undo text are taken while the element is still in the
    // list.
    const QString name = toQString(element->caption());
    if (m_dialogs.question(this, QStringLiteral("Delete %1?").arg(name),
                           QMessageBox::Ok | QMessageBox::Cancel,
                           QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    const int position = m_session->project().elements().indexOf(element);
    // The selection is cleared before the command runs, so nothing stays selected that names the
    // removed element.
    m_session->selection().clear();
    m_session->push(new RemoveElementCommand(
        *m_session, position, QStringLiteral("Delete %1").arg(elementLabel(*element))));
}

// Swaps the selected element with its neighbour `step` places away. A move past either end is
// ignored: at position 0 a step of -1 gives -1 and nothing is pushed.
void MainWindow::moveElement(int step)
{
    commitEdits();
    const Element* element = selectedElement();
    if (!element)
        return;
    const int position = m_session->project().elements().indexOf(element);
    const int other = position + step;
    if (other < 0 || other >= m_session->project().elements().count())
        return;
    m_session->push(new ExchangeElementsCommand(
        *m_session, position, other,
        (step < 0 ? QStringLiteral("Move %1 up") : QStringLiteral("Move %1 down"))
            .arg(elementLabel(*element))));
}

void MainWindow::moveElementUp()
{
    moveElement(-1);
}

void MainWindow::moveElementDown()
{
    moveElement(1);
}

// Cycles the pathway screens from grid to map to split and back to grid. On any other screen it
// does nothing.
void MainWindow::toggleSplitScreen()
{
    switch (m_screenMode) {
    case ScreenMode::FullScreenGrid:
        setScreenMode(ScreenMode::FullScreenGraph);
        break;
    case ScreenMode::FullScreenGraph:
        setScreenMode(ScreenMode::SplitScreen);
        break;
    case ScreenMode::SplitScreen:
        setScreenMode(ScreenMode::FullScreenGrid);
        break;
    case ScreenMode::CostsScreen:
    case ScreenMode::ScoreScreen:
    case ScreenMode::ScenarioScreen:
    case ScreenMode::CBDetailScreen:
    case ScreenMode::BenefitsScreen:
        break;
    }
}

// Redraws the current screen from the project. The grid, scenario and cost-benefit detail screens
// are not redrawn here.
void MainWindow::updateScreen()
{
    switch (m_screenMode) {
    case ScreenMode::FullScreenGraph:
    case ScreenMode::SplitScreen:
        m_graphics->updateSeriesSelector();
        m_graphics->draw();
        break;
    case ScreenMode::ScoreScreen:
        m_scoreCard->loadGrid();
        break;
    case ScreenMode::CostsScreen:
        m_costs->drawCostChart();
        break;
    case ScreenMode::BenefitsScreen:
        m_benefits->updateFrame();
        break;
    case ScreenMode::FullScreenGrid:
    case ScreenMode::ScenarioScreen:
    case ScreenMode::CBDetailScreen:
        break;
    }
}

// Null before start-up and whenever the selection names no element of the list.
const Element* MainWindow::selectedElement() const
{
    return m_started ? m_session->selection().element(m_session->project().elements()) : nullptr;
}

// The selection is changed in the session, and the chooser and actions follow through
// selectionChanged.
void MainWindow::setSelectedElement(const Element* element)
{
    m_session->selection().setId(element ? element->id() : Selection::None);
    // Asked to select what is selected: the chooser still shows it.
    selectionChanged();
}

void MainWindow::selectionChanged()
{
    const Element* element = selectedElement();
    // Item 0 is "[none]", so the element at list position p sits at item p + 1. For example, the
    // third element is item 3.
    const int index = element ? m_session->project().elements().indexOf(element) + 1 : 0;
    // Blocks the chooser's signals while its index is set from code.
    const QSignalBlocker blocker(m_selection);
    m_selection->setCurrentIndex(index);
    updateActions();
}

void MainWindow::fillSelectedElementComboBox()
{
    const QSignalBlocker blocker(m_selection);
    // fill keeps the item number, not the element. selectionChanged right after puts the chooser
    // back on the selected element's item.
    m_selection->fill();
    selectionChanged();
}

// A user's pick goes only to the session's selection. The chooser and the actions are updated when
// Selection::changed reaches selectionChanged.
void MainWindow::selectionPicked()
{
    const Element* element = m_selection->elementAt(m_selection->currentIndex());
    m_session->selection().setId(element ? element->id() : Selection::None);
}

void MainWindow::projectChanged(const ProjectChange& change)
{
    // The chooser shows captions and colours; the views redraw themselves.
    switch (change.kind) {
    case ProjectChange::Kind::ElementFields:
        // A change to element fields refills the chooser only when it concerns the caption, the
        // colour, the tipping values or the combination. Any other field change only updates the
        // actions.
        if (!change.concerns(ElementField::Caption) && !change.concerns(ElementField::MyColor) &&
            !change.concerns(ElementField::TippingPointValue) &&
            !change.concerns(ElementField::TippingTimeValue) &&
            !change.concerns(ElementField::Combination))
            break;
        [[fallthrough]];
    case ProjectChange::Kind::ElementsInserted:
    case ProjectChange::Kind::ElementsRemoved:
    case ProjectChange::Kind::ElementsMoved:
    case ProjectChange::Kind::ProjectReplaced:
        fillSelectedElementComboBox();
        break;
    case ProjectChange::Kind::MapSettings:
    case ProjectChange::Kind::Scenarios:
    case ProjectChange::Kind::Columns:
    case ProjectChange::Kind::Costs:
    case ProjectChange::Kind::Scores:
        break;
    }
    // The actions are re-derived for every change, because counts, dependencies and the current
    // element can change with any edit.
    updateActions();
}

// For the current project file this returns the bytes it was opened with, because a name that is
// not valid text may not come back intact through decode and encode. Any other path is encoded
// anew.
QByteArray MainWindow::pathBytes(const QString& path) const
{
    return !m_pathwayFilePath.isEmpty() && path == m_pathwayFileName ? m_pathwayFilePath
                                                                     : QFile::encodeName(path);
}

// Keeps both the exact bytes and the decoded name. The title shows the path with native
// separators, shortened to TitlePathWidth pixels as measured with the window's font.
void MainWindow::setPathwayFileName(const QByteArray& path)
{
    m_pathwayFilePath = path;
    m_pathwayFileName = QFile::decodeName(path);
    const QString& fileName = m_pathwayFileName;
    if (fileName.isEmpty()) {
        setWindowTitle(QStringLiteral("Vantrel"));
        return;
    }
    const QFontMetrics metrics(font());
    const std::string shortened = shortenPathToWidth(
        toStdString(QDir::toNativeSeparators(fileName)), TitlePathWidth,
        [&metrics](const std::string& text) { return metrics.horizontalAdvance(toQString(text)); });
    setWindowTitle(QStringLiteral("Vantrel [%1]").arg(toQString(shortened)));
}

void MainWindow::userExport()
{
    // A value still being typed belongs in what is written.
    commitEdits();
    // Each screen exports its own content, and its dialog starts in the project's folder.
    switch (m_screenMode) {
    case ScreenMode::FullScreenGraph:
        m_graphics->userExport(m_exportDir);
        break;
    case ScreenMode::FullScreenGrid:
        m_actionGrid->userExport(m_exportDir);
        break;
    case ScreenMode::ScenarioScreen:
        m_scenarioFrame->userExport(m_exportDir);
        break;
    case ScreenMode::CBDetailScreen:
        m_cbDetailFrame->userExport(m_exportDir);
        break;
    case ScreenMode::SplitScreen:
        userExportSplitScreen();
        break;
    case ScreenMode::ScoreScreen:
        m_scoreCard->userExport(m_exportDir);
        break;
    case ScreenMode::CostsScreen:
        m_costs->userExport(m_exportDir);
        break;
    case ScreenMode::BenefitsScreen:
        // The benefit curve has nothing to export.
        break;
    }
}

// The split screen offers the map's picture formats plus CSV of the action grid. The filters and
// extensions must stay in PictureFormat order, followed by CSV.
void MainWindow::userExportSplitScreen()
{
    if (!m_started)
        return;
    FileDialogOptions options;
    options.caption = QStringLiteral("Export");
    options.filters = {{QStringLiteral("png file"), QStringLiteral("*.png")},
                       {QStringLiteral("emf file"), QStringLiteral("*.emf")},
                       {QStringLiteral("svg file"), QStringLiteral("*.svg")},
                       {QStringLiteral("pdf file"), QStringLiteral("*.pdf")},
                       {QStringLiteral("csv file"), QStringLiteral("*.csv")}};
    const auto target = askExportFile(m_dialogs, this, m_exportDir, options,
                                      {".png", ".emf", ".svg", ".pdf", ".csv"});
    if (!target)
        return;
    // The pictures are the map's, in PictureFormat's order; the grid goes out as CSV.
    constexpr int CsvFormat = static_cast<int>(PictureFormat::Pdf) + 1;
    if (target->format == CsvFormat) {
        runReportingErrors(m_dialogs, this, [&] {
            saveBytes(QFile::encodeName(target->path).toStdString(),
                      [this] { return m_actionGrid->csvBytes(); });
        });
        return;
    }
    const auto format = static_cast<PictureFormat>(target->format);
    // Only PNG asks for a scale; cancelling that question cancels the export. Any other format is
    // written at scale 1.
    int scale = 1;
    if (format == PictureFormat::Png) {
        const auto chosen = m_graphics->askPngScale();
        if (!chosen)
            return;
        scale = *chosen;
    }
    runReportingErrors(m_dialogs, this,
                       [&] { m_graphics->savePicture(target->path, format, scale); });
}

// The scorecard commands forward to the scorecard, which acts on its own current cell.
void MainWindow::scoreAddOne()
{
    m_scoreCard->addOne();
}

void MainWindow::scoreMinusOne()
{
    m_scoreCard->minusOne();
}

void MainWindow::unsortScoreCard()
{
    m_scoreCard->unsort();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // An edit still being typed counts as made: the question below must see it.
    commitEdits();
    // The form is prepared even when it is not shown: it names the file and asks about exiting.
    m_closeForm->setFileName(m_pathwayFileName);
    m_closeForm->setPurpose(CloseForm::Purpose::Exit);
    // The question is asked only for a started, modified project. Refusing it ignores the event,
    // and the window stays open.
    if (m_started && m_session->isModified()) {
        if (m_dialogs.exec(*m_closeForm) != QDialog::Accepted) {
            event->ignore();
            return;
        }
        // "Exit without save": the changes are thrown away, the recovery file with them.
        if (m_session->isModified())
            m_autosave->discard();
    }
    // The window settings are stored only when the close goes ahead.
    storeWindowSettings();
    event->accept();
}

// Draws the map after the base class has handled the show, each time the window is shown.
void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    m_graphics->draw();
}

} // namespace vantrel
