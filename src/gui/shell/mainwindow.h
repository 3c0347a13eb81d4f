// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editsession.h"
#include "shell/filestamp.h"
#include "shell/recentfiles.h"
#include "widgets/screenmode.h"

#include <QMainWindow>
#include <QString>
#include <array>
#include <chrono>
#include <memory>

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QMimeData;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace vantrel {

class AboutForm;
class Autosave;
class BenefitsFrame;
class MonitoringFrame;
class CBDetailFrame;
class CloseForm;
class CostsFrame;
class DialogProvider;
class ElementChooser;
class Page;
class PageContext;
class PathwaysPage;
class Project;
class ScenarioFrame;
class ScoreCardFrame;
struct RecoveryEntry;

/// The program's window, a shell around the screens: the top bar with the project files, undo
/// and redo, export and the screen buttons; the second bar with the shown screen's command
/// buttons and the element chooser; the screens themselves (pages, which draw themselves); the
/// project type and the status bar at the bottom. It owns the open project with its history,
/// runs the start-up, keeps work safe (autosave and recovery) and remembers the recent files.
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
    /// The open project with its edit history and selection.
    EditSession* session() const { return m_session.get(); }
    bool costsAnalysisVisible() const;
    /// Offers the cost-benefit analysis or takes it away: its three screens, the cost columns
    /// of the action table, the scenarios' economic parameters and the add dialogs' costs.
    void setCostsAnalysisVisible(bool visible);
    bool monitoringVisible() const;
    /// Shows lead times and decision points or hides them: the action table's lead time and
    /// decide-by columns, the decision points on the map and the monitoring plan's screen.
    void setMonitoringVisible(bool visible);

    ScreenMode screenMode() const { return m_screenMode; }
    /// Shows a screen: its page, its command buttons and, where it has one, the element chooser.
    void setScreenMode(ScreenMode mode);
    /// The pathway screen shown last.
    ScreenMode pathwayView() const;

    QString pathwayFileName() const { return m_pathwayFileName; }
    /// Stores the project's path (the bytes of its name) and shows it, shortened, in the title.
    void setPathwayFileName(const QByteArray& fileName);
    /// Folder the next export dialog opens in.
    QString exportDir() const;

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
    /// Builds a new project from sheets the user chooses (elements, then scenarios if any),
    /// after asking what becomes of unsaved changes; a sheet with mistakes is explained and
    /// nothing changes.
    void importProject();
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

    /// The page that shows a screen.
    Page* page(ScreenMode mode) const;
    PathwaysPage* pathwaysPage() const { return m_pathways; }
    ScenarioFrame* scenarioFrame() const { return m_scenarios; }
    ScoreCardFrame* scoreCardFrame() const { return m_scoreCard; }
    CostsFrame* costsFrame() const { return m_costs; }
    CBDetailFrame* cbDetailFrame() const { return m_cbDetail; }
    BenefitsFrame* benefitsFrame() const { return m_benefits; }
    /// Where the window asks the user; tests answer in its place.
    DialogProvider& dialogs() const { return m_dialogs; }
    AboutForm* aboutForm() const { return m_aboutForm; }
    CloseForm* closeForm() const { return m_closeForm; }
    ElementChooser* selectionComboBox() const { return m_chooser; }

    /// Longest title path in pixels of the window's font.
    static constexpr int TitlePathWidth = 400;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createActions();
    void buildTopBar(QVBoxLayout* layout);
    void buildSecondBar(QVBoxLayout* layout);
    void buildPages(QVBoxLayout* layout);
    void buildBottomBar(QVBoxLayout* layout);
    /// A screen button; `number` is its place in the bar, for its key Ctrl+number.
    QPushButton* addScreenButton(QWidget* bar, const QString& caption, const char* name,
                                 ScreenMode mode, int number);
    /// Sets up the window for a project: one chosen at start-up, opened, new or recovered
    /// (`Saved::No`, counting as changed).
    void installProject(std::unique_ptr<Project> project, const QByteArray& fileName,
                        EditSession::Saved saved = EditSession::Saved::Yes);
    void updateUndoToolTips();
    /// Takes edits still being typed on every screen.
    void commitEdits();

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

    std::unique_ptr<DialogProvider> m_ownDialogs;
    DialogProvider& m_dialogs;
    std::unique_ptr<EditSession> m_session;
    PageContext* m_context = nullptr;
    QString m_pathwayFileName;
    QByteArray m_pathwayFilePath;
    /// The project file as last read or written here, to see whether someone else changed it.
    FileStamp m_diskStamp;
    Autosave* m_autosave = nullptr;
    RecentFiles m_recentFiles;
    QMenu* m_recentMenu = nullptr;
    ScreenMode m_screenMode = ScreenMode::FullScreenGrid;

    QAction* m_newAction = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_importAction = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_saveAsAction = nullptr;
    QAction* m_userExportAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QAction* m_quitAction = nullptr;
    QButtonGroup* m_screenButtons = nullptr;
    std::array<QPushButton*, 9> m_screenButtonOf{};
    QPushButton* m_costsAnalysisButton = nullptr;
    QPushButton* m_monitoringButton = nullptr;
    /// One row of command buttons per page, in the order of the pages.
    QStackedWidget* m_buttonRows = nullptr;
    ElementChooser* m_chooser = nullptr;
    QStackedWidget* m_pages = nullptr;
    PathwaysPage* m_pathways = nullptr;
    ScenarioFrame* m_scenarios = nullptr;
    ScoreCardFrame* m_scoreCard = nullptr;
    CostsFrame* m_costs = nullptr;
    CBDetailFrame* m_cbDetail = nullptr;
    BenefitsFrame* m_benefits = nullptr;
    MonitoringFrame* m_monitoring = nullptr;
    QLabel* m_projectTypeLabel = nullptr;

    CloseForm* m_closeForm = nullptr;
    AboutForm* m_aboutForm = nullptr;
};

} // namespace vantrel
