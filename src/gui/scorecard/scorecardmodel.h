// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scorecard/scorecard.h"

#include <QAbstractTableModel>
#include <memory>
#include <vector>

namespace vantrel {

class EditSession;
struct ProjectChange;

/// The scorecard as a Qt model: the columns of the core's card and one row per element, in list
/// order or in the order of a sort. The order is the view's own and never saved; a change of the
/// list (elements added, deleted, moved, another project) puts back list order, while score and
/// caption edits leave every row where it is.
class ScoreCardModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ScoreCardModel(QObject* parent = nullptr);

    /// The project shown; none before start-up has chosen one.
    void setSession(EditSession* session);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    /// Only the score columns and those after them take the cursor.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// Sorts the rows by a column; false (and no change) for a column that may not sort.
    bool sortBy(int column, bool ascending);
    /// Rebuilds the card in list order.
    void loadGrid();

    /// The element of a row; none outside the card.
    const Element* elementAt(int row) const;
    /// Whether the rows are in the order of a sort rather than list order.
    bool isSorted() const { return m_sorted; }
    /// The rows as list positions, top to bottom.
    const std::vector<int>& order() const { return m_order; }
    /// The card as the core has it; none before start-up.
    const scorecard::ScoreCard* card() const { return m_card.get(); }

private:
    void projectChanged(const ProjectChange& change);

    EditSession* m_session = nullptr;
    std::unique_ptr<scorecard::ScoreCard> m_card;
    std::vector<int> m_order;
    bool m_sorted = false;
};

} // namespace vantrel
