// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "actions/actiontable.h"
#include "model/elementid.h"
#include "widgets/followingmodel.h"

#include <memory>
#include <vector>

namespace vantrel {

class PageContext;
struct ProjectChange;

/// The action table as a Qt model: one row per element, the columns and cells of the core's
/// table. It reads the project through the page context, turns edits into commands and follows
/// the notifier with row and column signals (inserted, removed, moved), so that views keep their
/// current cell, selection and column widths; every cell is reported changed after any change,
/// since colours, costs and marks derive along whole pathways.
class ActionTableModel : public FollowingTableModel {
    Q_OBJECT
public:
    /// Role of a cell's editor kind (actiontable::Editor as int).
    static constexpr int EditorRole = Qt::UserRole + 1;
    /// Role of the colour column: what the element's swatch shows (see swatchSignature).
    static constexpr int SwatchRole = Qt::UserRole + 2;

    explicit ActionTableModel(PageContext& context, QObject* parent = nullptr);

    void setDecimalSeparator(char separator);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /// Takes an edited cell's text as one command; a text that is not a number is refused with a
    /// message and the element keeps its value.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    /// The cells as the core has them (header row 0); valid until the next change.
    const actiontable::ActionTable* table() const;
    const actiontable::Layout& layout() const { return m_layout; }
    char decimalSeparator() const { return m_decimalSeparator; }
    /// Row of an element; -1 when it is not shown.
    int rowOfId(ElementId id) const;
    /// The element of a row; ElementId::None outside the table.
    ElementId idOfRow(int row) const;

private:
    void projectChanged(const ProjectChange& change);
    void reset();
    void syncRows(const ProjectChange& change);
    void syncColumns(const ProjectChange& change);

    PageContext& m_context;
    char m_decimalSeparator = '.';
    /// What the views were last told: the elements in row order and the columns.
    std::vector<ElementId> m_rows;
    actiontable::Layout m_layout;
    /// The numbers of tipping-time and cost columns while columns come and go one at a time.
    bool m_resizing = false;
    int m_timeColumns = 0;
    int m_costColumns = 0;
    mutable std::unique_ptr<actiontable::ActionTable> m_table;
};

} // namespace vantrel
