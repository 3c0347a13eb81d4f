// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/fitting.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace vantrel {

namespace {

/// Room the vertical scroll bar takes beside a panel.
int scrollBarWidth(const QWidget& widget)
{
    return widget.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &widget);
}

/// Height a scrolling panel asks for at least: a few controls' worth.
constexpr int LeastPanelHeight = 120;

} // namespace

ScrollingPanel::ScrollingPanel(QWidget* panel, QWidget* parent) : QScrollArea(parent)
{
    setObjectName(panel->objectName() + QStringLiteral("Scroll"));
    setWidget(panel);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Panels hold no keyboard stop of their own: Tab goes to their controls.
    setFocusPolicy(Qt::NoFocus);
}

QSize ScrollingPanel::minimumSizeHint() const
{
    const QWidget* panel = widget();
    const int width = panel ? panel->minimumSizeHint().expandedTo(panel->minimumSize()).width() : 0;
    return {width + scrollBarWidth(*this), LeastPanelHeight};
}

QSize ScrollingPanel::sizeHint() const
{
    const QWidget* panel = widget();
    if (!panel)
        return QScrollArea::sizeHint();
    const QSize hint = panel->sizeHint().expandedTo(panel->minimumSizeHint());
    return {hint.width() + scrollBarWidth(*this), hint.height()};
}

void widenToFit(QTableView* view, int first, int last, const std::function<bool(int)>& widens)
{
    const QAbstractItemModel* model = view->model();
    if (!model || first > last)
        return;
    const QFontMetrics metrics(view->font());
    // The cell's own margins on both sides of its text, and a pixel to spare.
    const int padding =
        2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 4;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (view->isColumnHidden(c) || !widens(c))
            continue;
        // Numbers are as wide as they are long (figures share one width): only the longest
        // texts are measured.
        QStringList longest;
        qsizetype length = 0;
        for (int r = std::max(first, 0); r <= last && r < model->rowCount(); ++r) {
            const QString text = model->index(r, c).data(Qt::DisplayRole).toString();
            if (text.size() > length) {
                length = text.size();
                longest = {text};
            } else if (text.size() == length && longest.size() < 8) {
                longest << text;
            }
        }
        int needed = view->columnWidth(c);
        for (const QString& text : longest)
            needed = std::max(needed, metrics.horizontalAdvance(text) + padding);
        if (needed > view->columnWidth(c))
            view->setColumnWidth(c, needed);
    }
}

namespace {

/// Widens a table's columns to fit all its rows once it is shown, after changes it missed while
/// hidden.
class ShownFitter : public QObject {
public:
    ShownFitter(QTableView* view, std::function<bool(int)> widens)
        : QObject(view), m_view(view), m_widens(std::move(widens))
    {
        view->installEventFilter(this);
    }
    bool pending = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view && event->type() == QEvent::Show && pending) {
            pending = false;
            if (const QAbstractItemModel* model = m_view->model())
                widenToFit(m_view, 0, model->rowCount() - 1, m_widens);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView* m_view;
    std::function<bool(int)> m_widens;
};

} // namespace

void keepNumbersWhole(QTableView* view, std::function<bool(int column)> widens)
{
    QAbstractItemModel* model = view->model();
    Q_ASSERT(model);
    if (!model)
        return;
    // A hidden table (the map shown alone) measures nothing while edits go by, a drag's many
    // among them: it is fitted to all its rows once it is shown.
    auto* shown = new ShownFitter(view, widens);
    const auto fit = [view, widens, shown](int first, int last) {
        if (!view->isVisible()) {
            shown->pending = true;
            return;
        }
        widenToFit(view, first, last, widens);
    };
    QObject::connect(model, &QAbstractItemModel::modelReset, view,
                     [fit, model] { fit(0, model->rowCount() - 1); });
    QObject::connect(model, &QAbstractItemModel::layoutChanged, view,
                     [fit, model] { fit(0, model->rowCount() - 1); });
    QObject::connect(model, &QAbstractItemModel::rowsInserted, view,
                     [fit](const QModelIndex&, int first, int last) { fit(first, last); });
    QObject::connect(
        model, &QAbstractItemModel::dataChanged, view,
        [fit](const QModelIndex& from, const QModelIndex& to) { fit(from.row(), to.row()); });
    fit(0, model->rowCount() - 1);
}

void keepColumnsAlike(QTableView* first, QTableView* second)
{
    for (auto [from, to] : {std::pair{first, second}, std::pair{second, first}})
        QObject::connect(from->horizontalHeader(), &QHeaderView::sectionResized, to,
                         [to](int section, int, int size) {
                             if (to->columnWidth(section) != size)
                                 to->setColumnWidth(section, size);
                         });
}

namespace {

/// Room a title bar takes besides its text: the window icon and the close button, with margins.
constexpr int TitleBarExtra = 120;

class DialogTitleFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog->isWindow() && !dialog->windowTitle().isEmpty()) {
                QFont font = QApplication::font("QMdiSubWindowTitleBar");
                font.setBold(true);
                const int needed =
                    QFontMetrics(font).horizontalAdvance(dialog->windowTitle()) + TitleBarExtra;
                if (dialog->width() < needed)
                    dialog->resize(needed, dialog->height());
                if (dialog->maximumWidth() < needed)
                    dialog->setMaximumWidth(needed);
                if (dialog->minimumWidth() < needed)
                    dialog->setMinimumWidth(needed);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void fitDialogsToTheirTitles()
{
    static DialogTitleFitter* installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new DialogTitleFitter(qApp);
    qApp->installEventFilter(installed);
}

ElidingButton::ElidingButton(const QString& caption, int preferredWidth, int minimumWidth,
                             QWidget* parent)
    : QPushButton(parent), m_preferredWidth(preferredWidth), m_minimumWidth(minimumWidth)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCaption(caption);
}

void ElidingButton::setCaption(const QString& caption)
{
    m_caption = caption;
    setAccessibleName(caption);
    setToolTipSuffix(m_suffix);
    elide();
    // The width the caption asks for changed: the layout hears of it.
    updateGeometry();
}

void ElidingButton::setToolTipSuffix(const QString& suffix)
{
    m_suffix = suffix;
    setToolTip(m_suffix.isEmpty() ? m_caption : m_caption + QLatin1Char(' ') + m_suffix);
}

QSize ElidingButton::sizeHint() const
{
    // Wide enough for the whole caption where there is room: it elides only when squeezed.
    // A few pixels spare: eliding measures the text's glyphs, which can reach past its advance.
    return {std::max(m_preferredWidth, fontMetrics().horizontalAdvance(m_caption) + padding() + 6),
            QPushButton::sizeHint().height()};
}

int ElidingButton::padding() const
{
    // The button's own margins around its text.
    return 2 * style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this) + 4;
}

QSize ElidingButton::minimumSizeHint() const
{
    return {m_minimumWidth, QPushButton::minimumSizeHint().height()};
}

void ElidingButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    elide();
}

void ElidingButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // The font the bar gives it, or the style, changes the width the caption needs.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        elide();
    }
}

void ElidingButton::elide()
{
    // A new text would replace the button's key by the text's mnemonic.
    const QKeySequence key = shortcut();
    // Cut in the middle: "Cost Benefit Graphs" and "Cost Benefit Data" stay apart.
    setText(fontMetrics().elidedText(m_caption, Qt::ElideMiddle, std::max(width() - padding(), 0)));
    setShortcut(key);
}

} // namespace vantrel
