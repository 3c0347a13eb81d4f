// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/elementid.h"

#include <QComboBox>
#include <functional>

namespace vantrel {

class Element;
class ElementsList;
class PageContext;
struct ProjectChange;

/// A list of elements to choose from, in list order, each item drawn with the element's colour
/// swatch and naming its element by ID; item 0 may be "[none]".
class ElementComboBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int ItemHeight = 20;
    /// Role of an item: the element's ID (ElementId::None for "[none]").
    static constexpr int ElementIdRole = Qt::UserRole;

    explicit ElementComboBox(QWidget* parent = nullptr);

    /// The list whose elements the items stand for.
    void setElementsSource(std::function<const ElementsList*()> source);
    /// Whether item 0 is "[none]" (the window's chooser) or the first element (the lists of
    /// the add dialogs).
    void setOffersNone(bool offersNone) { m_offersNone = offersNone; }
    /// The item of the element at a list position.
    int itemOf(int position) const { return position < 0 ? -1 : position + (m_offersNone ? 1 : 0); }
    /// The item of an element; -1 when it is not listed ("[none]" for ElementId::None).
    int itemOfId(ElementId id) const;
    /// The element of an item; ElementId::None for "[none]" or no item.
    ElementId idAt(int index) const;
    /// The element of an item; none for "[none]", no item or an element that is gone.
    const Element* elementAt(int index) const;

    /// Rebuilds the items from the list, keeping the chosen element when it is still there.
    void fill();

protected:
    void paintEvent(QPaintEvent* event) override;
    const ElementsList* list() const { return m_elements ? m_elements() : nullptr; }
    bool offersNone() const { return m_offersNone; }

private:
    std::function<const ElementsList*()> m_elements;
    bool m_offersNone = true;
};

/// The window's element chooser: "[none]" and every element, always as the project stands, its
/// current item the session's selection; choosing an item selects its element.
class ElementChooser : public ElementComboBox {
    Q_OBJECT
public:
    explicit ElementChooser(PageContext& context, QWidget* parent = nullptr);

private:
    void projectChanged(const ProjectChange& change);
    void followSelection();

    PageContext& m_context;
};

/// Paints one item: the swatch and caption of `element`, or `text` alone for none.
void paintElementItem(QPainter& painter, const QRect& rect, const Element* element,
                      const QString& text);

} // namespace vantrel
