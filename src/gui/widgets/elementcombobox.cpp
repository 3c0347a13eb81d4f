// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/elementcombobox.h"

#include "editsession.h"
#include "map/elementswatch.h"
#include "model/elementslist.h"
#include "project/project.h"
#include "qpaintersurface.h"
#include "widgets/page.h"
#include "widgets/widgetsupport.h"

#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace vantrel {

namespace {

// Item layout in pixels from the item's left edge: the swatch spans 2 to 64 and the caption starts
// at 70, which leaves a gap between them.
constexpr int CaptionLeft = 70;
constexpr int SwatchLeft = 2;
constexpr int SwatchRight = 64;

// This text names the "[none]" item, and paintElementItem draws it in place of the caption
// whenever an item has no element.
QString noneText()
{
    return QStringLiteral("[none]");
}

// Paints the drop-down list's rows with paintElementItem, the same routine the closed box uses for
// its current item. Each row's element is looked up through the combo box at paint time, so
// swatches show the elements as they stand now.
class ElementItemDelegate : public QStyledItemDelegate {
public:
    explicit ElementItemDelegate(ElementComboBox* combo)
        : QStyledItemDelegate(combo), m_combo(combo)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        // Saving and restoring keeps this row's fill and pen from carrying over to the next row
        // the view paints.
        painter->save();
        painter->fillRect(option.rect,
                          selected ? option.palette.highlight() : option.palette.base());
        painter->setPen(selected ? option.palette.highlightedText().color()
                                 : option.palette.text().color());
        // elementAt gives null for "[none]" and for an element no longer in the list, so such rows
        // get text only.
        paintElementItem(*painter, option.rect, m_combo->elementAt(index.row()),
                         index.data().toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Every row is ItemHeight tall so the swatch box always has the same room.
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
    // The width is clamped so that a rect narrower than CaptionLeft gives an empty text area
    // rather than a negative width. For example, a rect 50 wide gives max(0, -20) = 0.
    const QRect textRect(rect.left() + CaptionLeft, rect.top() + 1,
                         std::max(0, rect.width() - CaptionLeft), rect.height() - 1);
    if (element) {
        painter.save();
        QPainterSurface surface(painter);
        // QRect::bottom() is top + height - 1, so the swatch runs from top+2 to top+height-2. For
        // a rect at top 0 and 20 high, that is y 2 to 18.
        drawElementSwatchInBox(*element, surface, rect.left() + SwatchLeft, rect.top() + 2,
                               rect.left() + SwatchRight, rect.bottom() + 1 - 2);
        painter.restore();
    }
    // Without an element, `text` is ignored and "[none]" is drawn.
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, element ? text : noneText());
}

ElementComboBox::ElementComboBox(QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("selectedElementComboBox"));
    setItemDelegate(new ElementItemDelegate(this));
    setToolTip(QStringLiteral("Selected element"));
    setMaxVisibleItems(30);
    // m_offersNone starts true, so a new box holds just "[none]" until fill() builds the real
    // items.
    addItem(noneText());
}

void ElementComboBox::setElementsSource(std::function<const ElementsList*()> source)
{
    m_elements = std::move(source);
}

ElementId ElementComboBox::idAt(int index) const
{
    // Out-of-range indexes, including -1 for no current item, count as no element.
    if (index < 0 || index >= count())
        return ElementId::None;
    const QVariant id = itemData(index, ElementIdRole);
    // "[none]" is added without data, so its invalid QVariant maps to ElementId::None.
    return id.isValid() ? elementId(id.toInt()) : ElementId::None;
}

int ElementComboBox::itemOfId(ElementId id) const
{
    // When there is no "[none]" item, None has no item at all.
    if (id == ElementId::None)
        return m_offersNone ? 0 : -1;
    // Items stand in list order, so the element's list position finds its item at once.
    if (const ElementsList* elements = list()) {
        // Fast path: the item is the list position plus one when "[none]" leads. For example, an
        // element at position 3 is item 4. The item's stored ID is checked because the items can
        // lag the list until the next fill().
        const int item = itemOf(elements->findIndex(id));
        if (item >= 0 && item < count() && idAt(item) == id)
            return item;
    }
    // Fallback: a linear search of the items' ID data.
    return findData(toInt(id), ElementIdRole);
}

const Element* ElementComboBox::elementAt(int index) const
{
    const ElementsList* elements = list();
    const ElementId id = idAt(index);
    return elements && id != ElementId::None ? elements->findElement(id) : nullptr;
}

void ElementComboBox::fill()
{
    // Signals stay blocked while the items are cleared and re-added, so listeners never see the
    // passing changes. The chosen ID and position are read before clear() empties the box.
    const QSignalBlocker blocker(this);
    const ElementId chosen = idAt(currentIndex());
    const int index = currentIndex();
    clear();
    if (m_offersNone)
        addItem(noneText());
    if (const ElementsList* elements = list()) {
        for (int i = 0; i < elements->count(); ++i) {
            const Element& e = elements->elements(i);
            addItem(toQString(e.caption()), e.id());
        }
    }
    // The box first tries to return to the same element. Failing that, it keeps the same position
    // if it still exists, else takes item 0, else none. For example, if the chosen item 5 is
    // removed and 5 items remain, it lands on item 0.
    const int again = chosen == ElementId::None ? -1 : itemOfId(chosen);
    if (again >= 0)
        setCurrentIndex(again);
    else
        setCurrentIndex(index >= 0 && index < count() ? index : (count() > 0 ? 0 : -1));
}

ElementChooser::ElementChooser(PageContext& context, QWidget* parent)
    : ElementComboBox(parent), m_context(context)
{
    // The source reads the project anew on each call. Without a project it yields null, and fill()
    // then lists only "[none]".
    setElementsSource([this]() -> const ElementsList* {
        return m_context.hasProject() ? &m_context.project().elements() : nullptr;
    });
    connect(&context.session().notifier(), &Notifier::changed, this,
            &ElementChooser::projectChanged);
    connect(&context.session().selection(), &Selection::changed, this,
            &ElementChooser::followSelection);
    // activated is sent only for the user's own choice, not for setCurrentIndex, so selections
    // that come from elsewhere are not echoed back.
    connect(this, &QComboBox::activated, this,
            [this](int index) { m_context.session().selection().setId(idAt(index)); });
}

void ElementChooser::projectChanged(const ProjectChange& change)
{
    using Kind = ProjectChange::Kind;
    const ElementsList* elements = list();
    const ProjectChange::Part* fields = change.part(Kind::ElementFields);
    // A plain caption edit updates the item texts in place, which avoids a full rebuild.
    if (elements && !change.reshapesList() && fields) {
        // A caption changes one item's text; swatches are painted from the elements as they are.
        const QSignalBlocker blocker(this);
        for (ElementId id : fields->ids) {
            const int item = itemOfId(id);
            if (const Element* e = elements->findElement(id); e && item >= 0)
                setItemText(item, toQString(e->caption()));
        }
        update();
        return;
    }
    // The items are rebuilt only when the list changed shape. Afterwards the current item is set
    // from the selection again, because fill()'s fallback position may not match it.
    if (change.reshapesList())
        fill();
    followSelection();
    update();
}

void ElementChooser::followSelection()
{
    // itemOfId gives -1 for an element that is not listed, which leaves no current item. For None
    // it gives "[none]", item 0.
    const QSignalBlocker blocker(this);
    setCurrentIndex(itemOfId(m_context.session().selection().id()));
}

void ElementComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // With the text and icon cleared, the style draws only the frame and arrow, and the item is
    // painted over them.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.setClipRect(field);
    // The item is centred vertically in the edit field. For example, a field whose centre is at y
    // 12 gives an item from y 2 to 21.
    const QRect item(field.left(), field.center().y() - ItemHeight / 2, field.width(), ItemHeight);
    paintElementItem(painter, item, elementAt(currentIndex()), currentText());
}

} // namespace vantrel
