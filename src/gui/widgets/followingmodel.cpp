// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/followingmodel.h"

#include <algorithm>
#include <cstdlib>

namespace vantrel {

namespace {

using Shape = ProjectChange::Shape;

/// Where the things were inserted or removed, in the order to tell the views.
std::vector<int> positionsOf(const ProjectChange::Part* part, Shape shape, int count, int target)
{
    // n is how many things are inserted or removed. The part's positions are used only when its
    // shape matches and it names exactly n of them. Otherwise insertions go at the end and
    // removals come off the end: count 5 with target 3 gives positions 4 and 3.
    const int n = std::abs(target - count);
    std::vector<int> positions;
    if (part && part->shape == shape && static_cast<int>(part->positions.size()) == n) {
        positions = part->positions;
    } else {
        for (int i = 0; i < n; ++i)
            positions.push_back(shape == Shape::Inserted ? count + i : count - 1 - i);
    }
    // Insertions are made in ascending order. Removals are made in descending order, so removing a
    // higher position never shifts a lower one still waiting: {1, 3} removes 3, then 1.
    std::sort(positions.begin(), positions.end());
    if (shape == Shape::Removed)
        std::reverse(positions.begin(), positions.end());
    return positions;
}

} // namespace

template <class Begin, class End>
void FollowingTableModel::resize(int first, int& count, int target, const ProjectChange::Part* part,
                                 Begin begin, End end)
{
    if (target == count)
        return;
    const Shape shape = target > count ? Shape::Inserted : Shape::Removed;
    for (int p : positionsOf(part, shape, count, target)) {
        // Each position is clamped to what is valid at the current count: up to count for an
        // insertion (an append), up to count-1 for a removal. It is then offset by the group's
        // start.
        const int at = first + std::clamp(p, 0, shape == Shape::Inserted ? count : count - 1);
        begin(at);
        // count changes between begin and end, so rowCount() and columnCount() already read the
        // new size when the end signal goes out.
        count += shape == Shape::Inserted ? 1 : -1;
        end();
    }
}

void FollowingTableModel::resizeColumns(int first, int& count, int target,
                                        const ProjectChange::Part* part)
{
    // The direction is fixed here, before resize changes count.
    const bool inserting = target > count;
    resize(
        first, count, target, part,
        [this, inserting](int at) {
            if (inserting)
                beginInsertColumns({}, at, at);
            else
                beginRemoveColumns({}, at, at);
        },
        [this, inserting] {
            if (inserting)
                endInsertColumns();
            else
                endRemoveColumns();
        });
}

void FollowingTableModel::resizeRows(int first, int& count, int target,
                                     const ProjectChange::Part* part)
{
    const bool inserting = target > count;
    resize(
        first, count, target, part,
        [this, inserting](int at) {
            if (inserting)
                beginInsertRows({}, at, at);
            else
                beginRemoveRows({}, at, at);
        },
        [this, inserting] {
            if (inserting)
                endInsertRows();
            else
                endRemoveRows();
        });
}

// The ranges are sent only when they are non-empty, because an empty table would otherwise give
// ranges such as 0 to -1.
void FollowingTableModel::allChanged()
{
    const int rows = rowCount();
    const int columns = columnCount();
    if (columns > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
    if (rows > 0)
        emit headerDataChanged(Qt::Vertical, 0, rows - 1);
    if (rows > 0 && columns > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columns - 1));
}

} // namespace vantrel
