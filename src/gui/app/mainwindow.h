// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/filestamp.h"
#include "app/recentfiles.h"
#include "app/screenmode.h"
#include "editsession.h"

#include <QMainWindow>
#include <QString>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <random>

class QAction;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QMenu;
class QMimeData;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace vantrel {

struct ProjectChange;
class AboutForm;
class AddScenarioForm;
class BeginTimeDialog;
class CBDetailFrame;
class CostColDialog;
class DeleteScenarioDialogForm;
class TimeColumnSettingsForm;
class ScenarioFrame;
class ActionGridFrame;
class AddActionChoiceForm;
class AddActionForm;
class AddCombinationForm;
class Autosave;
class CloseForm;
class DialogProvider;
class EditSession;
class Element;
class ElementComboBox;
class GraphicsFrame;
class Project;
class BenefitsFrame;
class CostsFrame;
class ScoreCardFrame;
class SettingsForm;
struct RecoveryEntry;

/// The program's window: the top bar with save, export and the screen buttons, the second bar
/// with the screen's command buttons and the selection chooser, the views (one page per screen)
/// and the project type at the bottom. It owns the open project, keeps the selected element (in
/// the chooser) and runs the start-up.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    /// `dialogs` answers the file and colour dialogs; the desktop's own when none is given.
    explicit MainWindow(DialogProvider* dialogs = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    /// Shows the start dialog until the user has a project or quits; `commandLineFile` is the
    /// file named on the command line (empty for none). Returns false when the user quits.
    bool startUp(const QString& commandLineFile);
    /// As above, with the file's name as the bytes the command line gave.
    bool startUp(const QByteArray& commandLineFile);

    /// The open project, read-only; none before start-up has chosen one. Changes go through
    /// the session's commands.
    const Project* project() const;
    /// The open project with its edit history.
    EditSession* session() const { return m_session.get(); }
    bool costsAnalysisVisible() const { return m_costsAnalysisVisible; }
    /// Offers the cost-benefit analysis or takes it away: its three screens, the cost columns
    /// of the action table, the scenarios' economic parameters and the add dialogs' costs.
    void setCostsAnalysisVisible(bool visible);

    ScreenMode screenMode() const { return m_screenMode; }
    void setScreenMode(ScreenMode mode);
    /// The pathway screen shown last.
    ScreenMode pathwayView() const { return m_pathwayView; }
    void setPathwayView(ScreenMode mode) { m_pathwayView = mode; }

    /// None when "[none]" is chosen.
    const Element* selectedElement() const;
    /// Chooses the element (none for "[none]"); every view follows the selection.
    void setSelectedElement(const Element* element);
    void fillSelectedElementComboBox();

    /// Redraws the current screen from the project.
    void updateScreen();

    QString pathwayFileName() const { return m_pathwayFileName; }
    /// Stores the project's path (the bytes of its name) and shows it, shortened, in the title.
    void setPathwayFileName(const QByteArray& fileName);
    /// Folder the next export dialog opens in.
    QString exportDir() const { return m_exportDir; }

    /// Writes the project to a file, makes it the project's file and marks it saved; throws
    /// FileError when it cannot.
    void savePathway(const QString& fileName);
    /// The save command: writes the project's own file, asking first when someone else changed
    /// it on disk; a project never saved asks for a name. The note goes to the status bar.
    void saveProjectFile();
    /// Saves under a name the user chooses.
    void saveProjectFileAs();
    /// Starts an empty project, after asking what becomes of unsaved changes.
    void newProject();
    /// Opens a project file the user chooses, after asking what becomes of unsaved changes.
    void openProject();
    /// Opens a project file (the bytes of its name), as dropping it on the window does: after
    /// asking what becomes of unsaved changes, and offering work kept for it.
    void openFile(const QByteArray& path);
    /// Opens a file of the recent list; one that is gone is taken off the list, with a message.
    void openRecentFile(const QByteArray& path);

    /// Time between a change and the autosave that keeps it.
    void setAutosaveInterval(std::chrono::milliseconds interval);
    Autosave* autosave() const { return m_autosave; }
    RecentFiles& recentFiles() { return m_recentFiles; }
    /// Shows the window as it was left last time, maximised the first time.
    void showWithSavedGeometry();
    /// The export command of the current screen.
    void userExport();

    GraphicsFrame* graphicsFrame() const { return m_graphics; }
    ActionGridFrame* actionGrid() const { return m_actionGrid; }
    ScoreCardFrame* scoreCardFrame() const { return m_scoreCard; }
    CostsFrame* costsFrame() const { return m_costs; }
    BenefitsFrame* benefitsFrame() const { return m_benefits; }
    /// Where the window asks the user; tests answer in its place.
    DialogProvider& dialogs() const { return m_dialogs; }
    AboutForm* aboutForm() const { return m_aboutForm; }
    CloseForm* closeForm() const { return m_closeForm; }
    SettingsForm* settingsForm() const { return m_settingsForm; }
    ElementComboBox* selectionComboBox() const { return m_selection; }

    /// Longest title path in pixels of the window's font.
    static constexpr int TitlePathWidth = 400;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildTopBar(QVBoxLayout* layout);
    void buildSecondBar(QVBoxLayout* layout);
    void buildViews(QVBoxLayout* layout);
    void buildBottomBar(QVBoxLayout* layout);
    QPushButton* addScreenButton(QHBoxLayout* bar, const QString& caption, const char* name,
                                 ScreenMode mode, std::function<void()> onClick = {});
    /// Sets up the window for a project: one chosen at start-up, opened, new or recovered
    /// (`Saved::No`, counting as changed).
    void installProject(std::unique_ptr<Project> project, const QByteArray& fileName,
                        EditSession::Saved saved = EditSession::Saved::Yes);

    // The project files: opening, saving, recovery and the remembered settings
    // (mainwindowfiles.cpp).
    void createFileActions();
    /// Asks, through the close dialog, what becomes of unsaved changes before the project goes;
    /// false when the user stays with it.
    bool mayLeaveProject();
    /// Opens `path`, first offering work kept for it that is newer than the file. `parent` is
    /// the window asking. Returns whether a project was put in place.
    bool openProjectFile(const QByteArray& path, QWidget* parent, bool offerKeptWork = true);
    enum class RecoveryAnswer { Restored, Discarded, Later, NotRestored };
    /// Asks whether to restore, discard or keep for later the work of a recovery file.
    RecoveryAnswer offerRecovery(const RecoveryEntry& entry, QWidget* parent);
    /// The start dialog's choice of kept work; returns whether a project was put in place.
    bool restoreFromStartDialog(const RecoveryEntry& entry);
    /// Saves to the project's own file, or under a chosen name for a project that has none;
    /// false when the user calls it off. Throws FileError.
    bool saveToOwnFile(QWidget* parent);
    /// Saves under a name the user chooses; false when cancelled. Throws FileError.
    bool saveUnderChosenName(QWidget* parent);
    /// Writes the project to `path` and makes it the project's file. Throws FileError.
    void writeProjectFile(const QByteArray& path);
    /// The project file in a drag, if it carries one.
    static QByteArray droppedProjectFile(const QMimeData* data);
    void fillRecentMenu();
    void restoreSplitters();
    void storeWindowSettings();
    /// The bytes of a path the user confirmed: the project's own when it is the one shown.
    QByteArray pathBytes(const QString& path) const;
    void pageShown(ScreenMode mode);
    /// Notes the split screen's splitter position while it is shown.
    void keepSplitTableShare();
    void selectionPicked();
    void selectionChanged();
    void projectChanged(const ProjectChange& change);
    void updateActions();
    void updateUndoToolTips();
    /// Takes edits still being typed in the table or the map's properties.
    void commitEdits();
    void addElement();
    void deleteElement();
    void moveElement(int step);
    void moveElementUp();
    void moveElementDown();
    void toggleSplitScreen();
    /// The split screen's export: the map as a picture or the action table as CSV, by the
    /// type chosen.
    void userExportSplitScreen();
    void scoreAddOne();
    void scoreMinusOne();
    void unsortScoreCard();
    void setBeginYear();
    void addScenario();
    void editScenario(int scenario);
    /// The chart's caption click: the scenario's name, colour and parameters (its values stay
    /// as they are), or in a time-based project the tipping-time column's caption and colour.
    void editChartColumn(int timeColumn);
    void deleteScenario();
    void editTimeColumn(int column);
    void editCostColumn(int index);
    void addCostColumn();
    /// Pushes a command made by a `create` that may refuse: a refusal is shown instead.
    template <typename Result> bool pushOrShow(Result result);

    std::unique_ptr<DialogProvider> m_ownDialogs;
    DialogProvider& m_dialogs;
    std::unique_ptr<EditSession> m_session;
    bool m_started = false;
    QString m_pathwayFileName;
    QByteArray m_pathwayFilePath;
    /// The project file as last read or written here, to see whether someone else changed it.
    FileStamp m_diskStamp;
    Autosave* m_autosave = nullptr;
    RecentFiles m_recentFiles;
    QMenu* m_recentMenu = nullptr;
    /// The action table's share of the split screen's height.
    double m_splitTableShare = 0.5;
    QString m_exportDir;
    ScreenMode m_screenMode = ScreenMode::FullScreenGrid;
    ScreenMode m_pathwayView = ScreenMode::FullScreenGrid;
    bool m_costsAnalysisVisible = false;

    QAction* m_saveAction = nullptr;
    QAction* m_newAction = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_saveAsAction = nullptr;
    QAction* m_userExportAction = nullptr;
    QAction* m_settingsAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_addAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_upAction = nullptr;
    QAction* m_downAction = nullptr;
    QAction* m_toggleSplitScreenAction = nullptr;
    QAction* m_setBeginYearAction = nullptr;
    QAction* m_addScenarioAction = nullptr;
    QAction* m_deleteScenarioAction = nullptr;
    QAction* m_redoAction = nullptr;
    QAction* m_addOneAction = nullptr;
    QAction* m_subtractOneAction = nullptr;
    QAction* m_unsortScoreCardAction = nullptr;
    QButtonGroup* m_screenButtons = nullptr;
    std::array<QPushButton*, 8> m_screenButtonOf{};
    QStackedWidget* m_buttonPages = nullptr;
    QWidget* m_elementButtons = nullptr;
    QWidget* m_scoreCardButtons = nullptr;
    QWidget* m_scenarioButtons = nullptr;
    QWidget* m_emptyButtons = nullptr;
    ElementComboBox* m_selection = nullptr;
    QStackedWidget* m_views = nullptr;
    std::array<QWidget*, 8> m_pageOf{};
    QWidget* m_mapPage = nullptr;
    QSplitter* m_splitPage = nullptr;
    GraphicsFrame* m_graphics = nullptr;
    QWidget* m_gridPage = nullptr;
    ActionGridFrame* m_actionGrid = nullptr;
    ScenarioFrame* m_scenarioFrame = nullptr;
    ScoreCardFrame* m_scoreCard = nullptr;
    CostsFrame* m_costs = nullptr;
    BenefitsFrame* m_benefits = nullptr;
    CBDetailFrame* m_cbDetailFrame = nullptr;
    QPushButton* m_costsAnalysisButton = nullptr;
    std::mt19937 m_random{std::random_device{}()};
    QLabel* m_projectTypeLabel = nullptr;

    SettingsForm* m_settingsForm = nullptr;
    CloseForm* m_closeForm = nullptr;
    AboutForm* m_aboutForm = nullptr;
    AddActionChoiceForm* m_addChoiceForm = nullptr;
    AddActionForm* m_addActionForm = nullptr;
    AddCombinationForm* m_addCombinationForm = nullptr;
    AddScenarioForm* m_addScenarioForm = nullptr;
    DeleteScenarioDialogForm* m_deleteScenarioForm = nullptr;
    BeginTimeDialog* m_beginTimeDialog = nullptr;
    TimeColumnSettingsForm* m_timeColumnForm = nullptr;
    CostColDialog* m_costColDialog = nullptr;
};

} // namespace vantrel
