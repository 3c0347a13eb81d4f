// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/keyboard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

namespace vantrel {

namespace {

/// The first or last cell a Tab reaches: the visible columns of the last (first) row.
bool atEdge(const QAbstractItemView& view, bool forward)
{
    const QAbstractItemModel* model = view.model();
    const QModelIndex current = view.currentIndex();
    if (!model || !current.isValid())
        return true;
    const QModelIndex parent = current.parent();
    const int rows = model->rowCount(parent);
    const int columns = model->columnCount(parent);
    const auto* table = qobject_cast<const QTableView*>(&view);
    const auto hidden = [&](int column) {
        return table && table->isColumnHidden(column);
    };
    if (forward) {
        if (current.row() < rows - 1)
            return false;
        for (int c = current.column() + 1; c < columns; ++c)
            if (!hidden(c))
                return false;
        return true;
    }
    if (current.row() > 0)
        return false;
    for (int c = current.column() - 1; c >= 0; --c)
        if (!hidden(c))
            return false;
    return true;
}

/// Moves the focus to the next (previous) widget of the window that takes Tab focus, outside
/// `view`.
void leave(QAbstractItemView& view, bool forward)
{
    QWidget* w = &view;
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == &view)
            return;
        if (view.isAncestorOf(w) || w->window() != view.window())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

class KeyHandler : public QObject {
public:
    KeyHandler(QWidget* widget, QList<int> keys, std::function<bool()> handler)
        : QObject(widget), m_keys(std::move(keys)), m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        return modifiers == Qt::NoModifier && m_keys.contains(key->key()) && m_handler();
    }

private:
    QList<int> m_keys;
    std::function<bool()> m_handler;
};

} // namespace

void onKeys(QWidget* widget, const QList<int>& keys, std::function<bool()> handler)
{
    widget->installEventFilter(new KeyHandler(widget, keys, std::move(handler)));
}

void TableTabFilter::install()
{
    static TableTabFilter* installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new TableTabFilter(qApp);
    qApp->installEventFilter(installed);
}

bool TableTabFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Every key of the application passes here: only Tab is looked at further.
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab;
    const bool backtab = key->key() == Qt::Key_Backtab;
    if (!tab && !backtab)
        return false;
    // The table itself, or a cell editor open in it.
    auto* view = qobject_cast<QAbstractItemView*>(watched);
    for (QObject* o = watched; !view && o && o->isWidgetType(); o = o->parent())
        if (auto* inside = qobject_cast<QAbstractItemView*>(o);
            inside && inside->viewport()->isAncestorOf(static_cast<QWidget*>(watched)))
            view = inside;
    if (!view || !view->tabKeyNavigation())
        return false;
    const bool forward = tab && !(key->modifiers() & Qt::ShiftModifier);
    if ((key->modifiers() & Qt::ControlModifier) || atEdge(*view, forward)) {
        // An open editor commits as the focus leaves it, as on a click elsewhere.
        leave(*view, forward);
        return true;
    }
    return false;
}

} // namespace vantrel
