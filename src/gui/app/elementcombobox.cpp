// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/elementcombobox.h"

#include "app/widgetsupport.h"
#include "map/elementswatch.h"
#include "model/elementslist.h"
#include "qpaintersurface.h"

#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace vantrel {

namespace {

// Shows the project's elements in a combo box whose list entries and closed field both draw a
// colour swatch left of the caption through paintElementItem. Elements come on demand from a
// source function, so fill must be called to rebuild the items after the list changes. elementAt
// maps a combo index back to an element, allowing for a leading "[none]" item when m_offersNone is
// set.
constexpr int CaptionLeft = 70;
// The swatch spans x 2 to 64 inside the item and captions start at 70, leaving a 6-pixel gap.
constexpr int SwatchLeft = 2;
constexpr int SwatchRight = 64;

QString noneText()
{
    return QStringLiteral("[none]");
}

class ElementItemDelegate : public QStyledItemDelegate {
public:
    explicit ElementItemDelegate(ElementComboBox* combo)
        : QStyledItemDelegate(combo), m_combo(combo)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // The delegate fills the background itself; the pen uses the highlighted text colour on
        // selected entries so captions stay readable.
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect,
                          selected ? option.palette.highlight() : option.palette.base());
        painter->setPen(selected ? option.palette.highlightedText().color()
                                 : option.palette.text().color());
        paintElementItem(*painter, option.rect, m_combo->elementAt(index.row()),
                         index.data().toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Every entry gets the same fixed height whatever the style suggests.
        size.setHeight(ElementComboBox::ItemHeight);
        return size;
    }

private:
    ElementComboBox* m_combo;
};

} // namespace

void paintElementItem(QPainter& painter, const QRect& rect, const Element* element,
                      const QString& text)
{
    // Width is clamped at zero so a rect narrower than the caption offset never gives a negative
    // width.
    const QRect textRect(rect.left() + CaptionLeft, rect.top() + 1,
                         std::max(0, rect.width() - CaptionLeft), rect.height() - 1);
    // Without an element, as for the none entry, no swatch is drawn and the text becomes "[none]".
    if (element) {
        painter.save();
        QPainterSurface surface(painter);
        // The swatch is inset 2 pixels from the item's top and bottom.
        drawElementSwatchInBox(*element, surface, rect.left() + SwatchLeft, rect.top() + 2,
                               rect.left() + SwatchRight, rect.bottom() + 1 - 2);
        painter.restore();
    }
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, element ? text : noneText());
}

ElementComboBox::ElementComboBox(QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("selectedElementComboBox"));
    setItemDelegate(new ElementItemDelegate(this));
    setToolTip(QStringLiteral("Selected element"));
    setMaxVisibleItems(30);
    // The constructor always adds "[none]"; fill adds it again only when m_offersNone is set.
    addItem(noneText());
}

void ElementComboBox::setElementsSource(std::function<const ElementsList*()> source)
{
    m_elements = std::move(source);
}

const Element* ElementComboBox::elementAt(int index) const
{
    const ElementsList* list = m_elements ? m_elements() : nullptr;
    // With the none entry first, combo index 1 maps to element 0, and index 0 gives -1 and so
    // null.
    const int position = index - (m_offersNone ? 1 : 0);
    if (!list || position < 0 || position >= list->count())
        return nullptr;
    return &list->elements(position);
}

void ElementComboBox::fill()
{
    // Signals are blocked so clearing and refilling emits no index changes; the old index is kept
    // if still in range, otherwise the first item, otherwise -1, so index 5 with 3 items becomes
    // 0.
    const QSignalBlocker blocker(this);
    const int index = currentIndex();
    clear();
    if (m_offersNone)
        addItem(noneText());
    if (const ElementsList* list = m_elements ? m_elements() : nullptr) {
        QStringList captions;
        captions.reserve(list->count());
        for (int i = 0; i < list->count(); ++i)
            captions << toQString(list->elements(i).caption());
        addItems(captions);
    }
    setCurrentIndex(index >= 0 && index < count() ? index : (count() > 0 ? 0 : -1));
}

void ElementComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are cleared so the style draws only the frame and arrow; the element item is
    // painted over the edit field, clipped to it.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.setClipRect(field);
    // The item rect is ItemHeight tall and centred vertically on the field.
    const QRect item(field.left(), field.center().y() - ItemHeight / 2, field.width(), ItemHeight);
    paintElementItem(painter, item, elementAt(currentIndex()), currentText());
}

} // namespace vantrel
