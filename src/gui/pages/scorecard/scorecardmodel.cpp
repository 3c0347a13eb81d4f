// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/scorecard/scorecardmodel.h"

#include "editsession.h"
#include "map/elementswatch.h"
#include "project/project.h"
#include "qpaintersurface.h"
#include "widgets/page.h"
#include "widgets/widgetsupport.h"

#include <QFont>
#include <algorithm>

namespace vantrel {

namespace sc = scorecard;
using Kind = ProjectChange::Kind;

namespace {

// Lists the element ids in list order. This is the row order while unsorted, and syncRows compares
// the rows against it after each change.
std::vector<ElementId> listOrderOf(const ElementsList& list)
{
    std::vector<ElementId> rows;
    rows.reserve(static_cast<std::size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i)
        rows.push_back(idOf(list.elements(i)));
    return rows;
}

} // namespace

ScoreCardModel::ScoreCardModel(PageContext& context, QObject* parent)
    : FollowingTableModel(parent), m_context(context)
{
    // Every project change goes through projectChanged, which drops the cached card before the
    // views read anything again.
    connect(&context.session().notifier(), &Notifier::changed, this,
            &ScoreCardModel::projectChanged);
    reset();
}

// The card is built from the project on the first read after a reset or change and then reused;
// m_card is mutable so const getters such as data can build it.
const sc::ScoreCard& ScoreCardModel::card() const
{
    if (!m_card)
        m_card = std::make_unique<sc::ScoreCard>(m_context.project());
    return *m_card;
}

void ScoreCardModel::reset()
{
    beginResetModel();
    m_card.reset();
    m_rows = listOrderOf(m_context.project().elements());
    // Remembers how many cost columns the views were told about, so projectChanged can hand
    // resizeColumns both the old count and the project's current one.
    m_costColumns = static_cast<int>(m_context.project().calculatedCostCols().size());
    m_sorted = false;
    endResetModel();
}

void ScoreCardModel::projectChanged(const ProjectChange& change)
{
    // Dropped first, so that syncRows, resizeColumns and the re-reads after allChanged all see a
    // card built from the changed project.
    m_card.reset();
    if (change.has(Kind::ProjectReplaced)) {
        reset();
        return;
    }
    syncRows(change);
    // Passes resizeColumns the first cost column, the remembered count, the project's current
    // count and the cost-column part of the change, if any.
    resizeColumns(sc::FirstCalculatedCostCol, m_costColumns,
                  static_cast<int>(m_context.project().calculatedCostCols().size()),
                  change.part(Kind::CostColumns));
    // Scores and captions change in place: the rows stay where the user sorted them.
    allChanged();
}

void ScoreCardModel::syncRows(const ProjectChange& change)
{
    // Only insertions, removals and moves touch the rows; other changes leave m_rows as it is.
    if (!change.hasAny({Kind::ElementsInserted, Kind::ElementsRemoved, Kind::ElementsMoved}))
        return;
    // A change of the list ends a sort (the view puts its cursor back on its element); in list
    // order the rows follow the list one by one.
    if (m_sorted) {
        // Sorted rows do not line up with list positions, so the positions in the change cannot be
        // applied; reset goes back to list order.
        reset();
        return;
    }
    if (const ProjectChange::Part* inserted = change.part(Kind::ElementsInserted))
        for (std::size_t i = 0; i < inserted->ids.size() && i < inserted->positions.size(); ++i) {
            // Positions are clamped to 0..rowCount(), so an out-of-range position adds the row at
            // an end. Each id is inserted and announced on its own, so a later position counts the
            // rows inserted before it.
            const int row = std::clamp(inserted->positions[i], 0, rowCount());
            beginInsertRows({}, row, row);
            m_rows.insert(m_rows.begin() + row, inserted->ids[i]);
            endInsertRows();
        }
    if (const ProjectChange::Part* removed = change.part(Kind::ElementsRemoved))
        for (int row : removed->positions) {
            // Out-of-range positions are skipped. Each erase shifts the rows below it up, so every
            // position is read against the rows as they stand after the earlier removals.
            if (row < 0 || row >= rowCount())
                continue;
            beginRemoveRows({}, row, row);
            m_rows.erase(m_rows.begin() + row);
            endRemoveRows();
        }
    if (const ProjectChange::Part* moved = change.part(Kind::ElementsMoved);
        moved && moved->positions.size() == 2) {
        const int from = moved->positions[0];
        const int to = moved->positions[1];
        if (from >= 0 && to >= 0 && from < rowCount() && to < rowCount() && from != to) {
            // Qt wants the destination as the row the moved row lands before, counted before the
            // move. Moving row 2 to 5 passes 6; moving row 5 to 2 passes 2. Either way the id ends
            // at index to.
            beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
            const ElementId id = m_rows[static_cast<std::size_t>(from)];
            m_rows.erase(m_rows.begin() + from);
            m_rows.insert(m_rows.begin() + to, id);
            endMoveRows();
        }
    }
    // Whatever the announcement said, the rows end as the list stands.
    if (m_rows != listOrderOf(m_context.project().elements()))
        reset();
}

int ScoreCardModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ScoreCardModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : sc::FirstCalculatedCostCol + m_costColumns;
}

ElementId ScoreCardModel::idAt(int row) const
{
    // A row outside 0..rowCount()-1 gives ElementId::None.
    return row >= 0 && row < rowCount() ? m_rows[static_cast<std::size_t>(row)] : ElementId::None;
}

const Element* ScoreCardModel::elementAt(int row) const
{
    return m_context.project().elements().findElement(idAt(row));
}

int ScoreCardModel::rowOf(ElementId id) const
{
    // Linear search over the rows, so the cost grows with the number of elements.
    const auto it = std::find(m_rows.begin(), m_rows.end(), id);
    return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

std::vector<int> ScoreCardModel::order() const
{
    const ElementsList& list = m_context.project().elements();
    std::vector<int> positions;
    positions.reserve(m_rows.size());
    for (ElementId id : m_rows)
        positions.push_back(list.findIndex(id));
    return positions;
}

QVariant ScoreCardModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // The card is laid out in list order while rows may be sorted, so the row's id is turned back
    // into its list position. A sorted row 0 showing the element at list position 3 reads card row
    // FirstRowOfElements + 3.
    const int position = m_context.project().elements().findIndex(idAt(index.row()));
    // An id the list no longer finds yields no data instead of reading some other element's card
    // row.
    if (position < 0)
        return {};
    const int cardRow = sc::FirstRowOfElements + position;
    switch (role) {
    case Qt::DisplayRole:
        return toQString(card().cell(cardRow, index.column()).displayText);
    case Qt::EditRole:
        return toQString(card().cell(cardRow, index.column()).text);
    case Qt::ForegroundRole: {
        const auto color = card().cell(cardRow, index.column()).fontColor;
        return color ? QVariant(toQColor(*color)) : QVariant();
    }
    case Qt::FontRole: {
        const auto size = card().cell(cardRow, index.column()).fontSize;
        if (!size)
            return {};
        QFont font;
        font.setPointSize(*size);
        return font;
    }
    case Qt::TextAlignmentRole:
        // Captions are left-aligned and every other column is centred.
        return QVariant::fromValue(
            Qt::AlignVCenter |
            (index.column() == sc::CaptionCol ? Qt::AlignLeft : Qt::AlignHCenter));
    case SwatchRole:
        // Only colour-column cells of rows that map to an element carry a swatch signature.
        if (index.column() == sc::ColorCol)
            if (const Element* element = card().elementOfRow(cardRow))
                return QString::fromStdString(swatchSignature(*element));
        return {};
    default:
        return {};
    }
}

QVariant ScoreCardModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Column captions are card row 0, read with the header section as the card column.
    return toQString(card().cell(0, section).displayText);
}

Qt::ItemFlags ScoreCardModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Columns before TargetEffectsCol can be shown but not selected, so the cursor never lands on
    // them.
    if (index.column() < sc::TargetEffectsCol)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void ScoreCardModel::reorder(std::vector<ElementId> rows)
{
    emit layoutAboutToBeChanged();
    // The cursor stays on its element, wherever the new order puts it.
    const QModelIndexList before = persistentIndexList();
    std::vector<ElementId> ids;
    // The ids are read before m_rows is replaced, because idAt reads m_rows.
    for (const QModelIndex& i : before)
        ids.push_back(idAt(i.row()));
    m_rows = std::move(rows);
    QModelIndexList after;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int row = rowOf(ids[i]);
        // An element missing from the new order gets an invalid index. Any other keeps its column
        // and moves to its element's new row.
        after.push_back(row < 0 ? QModelIndex() : index(row, before[static_cast<int>(i)].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

bool ScoreCardModel::sortBy(int column, bool ascending)
{
    // The card gives list positions in sorted order, or nothing for a column that may not sort.
    // The rows are left untouched in that case.
    auto order = card().sortedOrder(column, ascending);
    if (!order)
        return false;
    const ElementsList& list = m_context.project().elements();
    std::vector<ElementId> rows;
    rows.reserve(order->size());
    for (int position : *order)
        rows.push_back(idOf(list.elements(position)));
    reorder(std::move(rows));
    m_sorted = true;
    return true;
}

void ScoreCardModel::unsort()
{
    reorder(listOrderOf(m_context.project().elements()));
    m_sorted = false;
}

} // namespace vantrel
