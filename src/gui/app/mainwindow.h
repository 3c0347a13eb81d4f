// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/screenmode.h"

#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <random>

class QAction;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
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

    /// Writes the project to a file and marks it saved; throws FileError when it cannot.
    void savePathway(const QString& fileName);
    /// The save command: asks for the file (always), saves and reports.
    void saveProjectFile();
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

private:
    void buildTopBar(QVBoxLayout* layout);
    void buildSecondBar(QVBoxLayout* layout);
    void buildViews(QVBoxLayout* layout);
    void buildBottomBar(QVBoxLayout* layout);
    QPushButton* addScreenButton(QHBoxLayout* bar, const QString& caption, const char* name,
                                 ScreenMode mode, std::function<void()> onClick = {});
    /// Sets up the window for the project chosen at start-up.
    void installProject(std::unique_ptr<Project> project, const QByteArray& fileName);
    /// The bytes of a path the user confirmed: the project's own when it is the one shown.
    QByteArray pathBytes(const QString& path) const;
    void pageShown(ScreenMode mode);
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
    QString m_exportDir;
    ScreenMode m_screenMode = ScreenMode::FullScreenGrid;
    ScreenMode m_pathwayView = ScreenMode::FullScreenGrid;
    bool m_costsAnalysisVisible = false;

    QAction* m_saveAction = nullptr;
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
