// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>

class QAction;

namespace vantrel {

class AddScenarioForm;
class CostColDialog;
class DialogProvider;
class EditSession;
class Element;
class Project;
class TimeColumnSettingsForm;
struct ProjectChange;

/// What every page shares: the open project with its history and selection, the dialog
/// provider, the folder of the last export, whether the cost-benefit analysis is offered, and
/// the dialogs that more than one page opens. The shell owns it and hands it to each page.
class PageContext : public QObject {
    Q_OBJECT
public:
    PageContext(EditSession& session, DialogProvider& dialogs, QWidget* dialogParent);
    ~PageContext() override;

    EditSession& session() const { return m_session; }
    /// The open project, read-only; pages change it only through commands.
    const Project& project() const;
    DialogProvider& dialogs() const { return m_dialogs; }
    /// The selected element; none when nothing is selected.
    const Element* selectedElement() const;

    /// Whether start-up has chosen a project. Before it, the empty list has no current
    /// situation and nothing of it is drawn.
    bool hasProject() const { return m_hasProject; }
    void setHasProject(bool has) { m_hasProject = has; }

    bool costsAnalysisVisible() const { return m_costsAnalysisVisible; }
    void setCostsAnalysisVisible(bool visible);
    /// Whether lead times and decision points are shown (the "Monitoring" switch).
    bool monitoringVisible() const { return m_monitoringVisible; }
    void setMonitoringVisible(bool visible);

    /// Folder the next export dialog opens in, shared by every screen's export.
    QString& exportDir() { return m_exportDir; }

    /// The dialog of a scenario's name, colour, values and parameters.
    AddScenarioForm& scenarioForm();
    /// The dialog of a tipping-time column's caption and colour.
    TimeColumnSettingsForm& timeColumnForm();
    /// The dialog of a calculated cost column.
    CostColDialog& costColumnForm();
    QWidget* dialogParent() const { return m_dialogParent; }

signals:
    void costsAnalysisVisibleChanged(bool visible);
    void monitoringVisibleChanged(bool visible);

private:
    EditSession& m_session;
    DialogProvider& m_dialogs;
    QWidget* m_dialogParent;
    bool m_hasProject = false;
    bool m_costsAnalysisVisible = false;
    bool m_monitoringVisible = false;
    QString m_exportDir;
    AddScenarioForm* m_scenarioForm = nullptr;
    TimeColumnSettingsForm* m_timeColumnForm = nullptr;
    CostColDialog* m_costColumnForm = nullptr;
};

/// Draws a widget when something it shows changed: at once while the widget is visible, once
/// when it is shown next while it is hidden, so that a hidden screen costs nothing however often
/// the project changes.
class LazyDraw : public QObject {
    Q_OBJECT
public:
    LazyDraw(QWidget* widget, std::function<void()> draw);

    /// Something the widget shows changed.
    void invalidate();
    /// Draws now when a change was missed.
    void drawIfStale();
    bool isStale() const { return m_stale; }
    /// How often the widget drew itself.
    int drawCount() const { return m_drawCount; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run();

    QWidget* m_widget;
    std::function<void()> m_draw;
    bool m_stale = true;
    int m_drawCount = 0;
};

/// One screen of the window. A page reads the project from its context, turns the user's
/// gestures into commands, and draws itself from the project when the notifier or the selection
/// says that something it shows changed: at once while it is shown, once when it is shown next
/// while it is hidden. Nobody pushes a redraw at a page. A page owns the commands of its button
/// row, its dialogs and its export.
class Page : public QWidget {
    Q_OBJECT
public:
    explicit Page(PageContext& context, QWidget* parent = nullptr);

    /// The commands of the button row shown with the page, left to right.
    const QList<QAction*>& commands() const { return m_commands; }
    /// Whether the window's element chooser is shown with the page.
    virtual bool showsElementChooser() const { return true; }
    /// The export command (Ctrl+E) while the page is shown; nothing by default.
    virtual void exportScreen() {}
    /// Takes an edit still being typed, so that nothing typed is lost.
    virtual void commitEdits() {}
    /// The user came to this screen. Pages that have a word to say on arrival say it here;
    /// drawing is not asked for: a page draws when it is shown after a change it missed.
    virtual void arrived() {}
    /// Whether the page is the screen shown: its commands act only then.
    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }

    /// How often the page drew itself: tests count the work a change costs.
    int drawCount() const { return m_lazy->drawCount(); }
    /// Whether the page missed a change while hidden.
    bool isStale() const { return m_lazy->isStale(); }
    /// Draws now when a change was missed, as showing the page does.
    virtual void drawIfStale() { m_lazy->drawIfStale(); }

protected:
    PageContext& context() const { return m_context; }
    /// Draws everything the page shows from the project.
    virtual void draw() = 0;
    /// Whether a change touches what the page shows. Every change does, by default.
    virtual bool shows(const ProjectChange& change) const;
    /// Whether the page shows the selection. It does, by default.
    virtual bool showsSelection() const { return true; }
    /// Something the page shows changed: drawn at once while shown, marked stale while hidden.
    void invalidate() { m_lazy->invalidate(); }
    /// Enables the page's commands as the project and the selection stand, after every change;
    /// none is enabled while the page is not the screen shown.
    virtual void updateCommands() {}
    /// A command of the button row, with its shortcut named in its tooltip. It fires only while
    /// the page is shown.
    QAction* addCommand(const QString& icon, const QString& text, const char* name,
                        const QList<QKeySequence>& keys, std::function<void()> run);

private:
    void projectChanged(const ProjectChange& change);
    void refreshCommands();

    PageContext& m_context;
    LazyDraw* m_lazy;
    QList<QAction*> m_commands;
    bool m_current = false;
};

/// Tooltip of a command: its text and, where it has one, its shortcut.
void setCommandToolTip(QAction* action);

} // namespace vantrel
