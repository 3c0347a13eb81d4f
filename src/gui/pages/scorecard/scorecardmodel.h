// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/elementid.h"
#include "scorecard/scorecard.h"
#include "widgets/followingmodel.h"

#include <memory>
#include <vector>

namespace vantrel {

class PageContext;
struct ProjectChange;

/// The scorecard as a Qt model: the columns of the core's card and one row per element, in list
/// order or in the order of a sort. The order is the view's own and never saved. Scores and
/// captions change in place, leaving every row where the user sorted it; elements added,
/// deleted or moved put back list order first and then come, go or move as rows, so that the
/// cursor stays on its element.
class ScoreCardModel : public FollowingTableModel {
    Q_OBJECT
public:
    /// Role of the colour column: what the element's swatch shows (see swatchSignature).
    static constexpr int SwatchRole = Qt::UserRole + 2;

    explicit ScoreCardModel(PageContext& context, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    /// Only the score columns and those after them take the cursor.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// Sorts the rows by a column; false (and no change) for a column that may not sort.
    bool sortBy(int column, bool ascending);
    /// Puts back list order, the cursor staying on its element.
    void unsort();

    /// The element of a row; none outside the card.
    const Element* elementAt(int row) const;
    ElementId idAt(int row) const;
    /// The row of an element; -1 when it is not on the card.
    int rowOf(ElementId id) const;
    /// Whether the rows are in the order of a sort rather than list order.
    bool isSorted() const { return m_sorted; }
    /// The rows as list positions, top to bottom.
    std::vector<int> order() const;
    /// The card as the core has it.
    const scorecard::ScoreCard& card() const;

private:
    void projectChanged(const ProjectChange& change);
    void reset();
    /// Puts the rows in a new order, moving the views' cursor with its element.
    void reorder(std::vector<ElementId> rows);
    void syncRows(const ProjectChange& change);

    PageContext& m_context;
    mutable std::unique_ptr<scorecard::ScoreCard> m_card;
    /// The elements in the order the rows show them.
    std::vector<ElementId> m_rows;
    int m_costColumns = 0;
    bool m_sorted = false;
};

} // namespace vantrel
