// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/page.h"

#include "editsession.h"
#include "project/project.h"
#include "widgets/columndialogs.h"
#include "widgets/scenarioform.h"
#include "widgets/widgetsupport.h"

#include <QAction>
#include <QEvent>

namespace vantrel {

// The context is parented to the dialog parent, so Qt deletes it with that widget. The lazily
// created forms get the same parent.
PageContext::PageContext(EditSession& session, DialogProvider& dialogs, QWidget* dialogParent)
    : QObject(dialogParent), m_session(session), m_dialogs(dialogs), m_dialogParent(dialogParent)
{
}

PageContext::~PageContext() = default;

const Project& PageContext::project() const
{
    return m_session.project();
}

const Element* PageContext::selectedElement() const
{
    // Until start-up has chosen a project, the selection is not looked up at all and the result is
    // null.
    return m_hasProject ? m_session.selection().element(project().elements()) : nullptr;
}

void PageContext::setMonitoringVisible(bool visible)
{
    // Setting the current value again emits nothing, so listeners react only to a real switch.
    if (visible == m_monitoringVisible)
        return;
    m_monitoringVisible = visible;
    emit monitoringVisibleChanged(visible);
}

void PageContext::setCostsAnalysisVisible(bool visible)
{
    if (visible == m_costsAnalysisVisible)
        return;
    m_costsAnalysisVisible = visible;
    emit costsAnalysisVisibleChanged(visible);
}

AddScenarioForm& PageContext::scenarioForm()
{
    // The form is built on the first call and the same instance is returned afterwards. Pages that
    // share this context therefore share one dialog.
    if (!m_scenarioForm)
        m_scenarioForm = new AddScenarioForm(m_dialogs, m_dialogParent);
    return *m_scenarioForm;
}

TimeColumnSettingsForm& PageContext::timeColumnForm()
{
    if (!m_timeColumnForm)
        m_timeColumnForm = new TimeColumnSettingsForm(m_dialogs, m_dialogParent);
    return *m_timeColumnForm;
}

CostColDialog& PageContext::costColumnForm()
{
    if (!m_costColumnForm)
        m_costColumnForm = new CostColDialog(m_dialogs, m_dialogParent);
    return *m_costColumnForm;
}

LazyDraw::LazyDraw(QWidget* widget, std::function<void()> draw)
    : QObject(widget), m_widget(widget), m_draw(std::move(draw))
{
    // Parented to and filtering its own widget, the drawer lives exactly as long as the widget.
    // Because m_stale starts true, the first Show draws.
    widget->installEventFilter(this);
}

void LazyDraw::invalidate()
{
    m_stale = true;
    // While hidden, only the flag is set. The next Show event or drawIfStale performs the single
    // draw, however many changes came in between.
    if (m_widget->isVisible())
        run();
}

void LazyDraw::drawIfStale()
{
    if (m_stale)
        run();
}

void LazyDraw::run()
{
    // The flag is cleared before drawing, so an invalidate raised during the draw leaves the
    // widget stale again rather than being lost.
    m_stale = false;
    ++m_drawCount;
    m_draw();
}

bool LazyDraw::eventFilter(QObject* watched, QEvent* event)
{
    // A widget becomes visible when it or a parent is shown; the show event reaches it either way.
    if (watched == m_widget && event->type() == QEvent::Show && m_stale)
        run();
    // The event is never consumed; the widget still receives its Show.
    return QObject::eventFilter(watched, event);
}

Page::Page(PageContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_lazy(new LazyDraw(this, [this] { draw(); }))
{
    EditSession& session = context.session();
    connect(&session.notifier(), &Notifier::changed, this, &Page::projectChanged);
    // Commands are refreshed on every change, but redrawing waits for shows or showsSelection to
    // say the page is affected.
    connect(&session.selection(), &Selection::changed, this, [this] {
        refreshCommands();
        if (showsSelection())
            invalidate();
    });
}

void Page::projectChanged(const ProjectChange& change)
{
    refreshCommands();
    if (shows(change))
        invalidate();
}

void Page::setCurrent(bool current)
{
    m_current = current;
    refreshCommands();
}

void Page::refreshCommands()
{
    // All commands are enabled first, then updateCommands may disable some. A page that is not
    // current has every command disabled, so shared keys fire only on the shown page.
    for (QAction* action : m_commands)
        action->setEnabled(m_current);
    if (m_current)
        updateCommands();
}

bool Page::shows(const ProjectChange&) const
{
    return true;
}

QAction* Page::addCommand(const QString& icon, const QString& text, const char* name,
                          const QList<QKeySequence>& keys, std::function<void()> run)
{
    auto* action = new QAction(themeIcon(icon, icon), text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    // Keys reach the command only while the page is shown: screens share keys such as Insert.
    action->setShortcutContext(Qt::WindowShortcut);
    setCommandToolTip(action);
    connect(action, &QAction::triggered, this, std::move(run));
    // Adding the action to the page is what makes its shortcut live within the page's window.
    addAction(action);
    m_commands.push_back(action);
    return action;
}

void setCommandToolTip(QAction* action)
{
    // Only the primary shortcut is named, giving a tooltip such as "Export (Ctrl+E)" when the
    // native text is Ctrl+E.
    const QString shortcut = action->shortcut().toString(QKeySequence::NativeText);
    action->setToolTip(shortcut.isEmpty()
                           ? action->text()
                           : QStringLiteral("%1 (%2)").arg(action->text(), shortcut));
}

} // namespace vantrel
