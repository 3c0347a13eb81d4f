// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "notifier.h"

#include <QAbstractTableModel>

namespace vantrel {

/// A table model that follows the project by telling its views exactly what moved: numbered
/// columns or rows (scenarios, years, time columns) inserted or removed where a change says,
/// then every cell and caption as changed. Views keep their current cell, their selection and
/// the widths the user gave the columns, as a reset would not.
class FollowingTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

signals:
    /// Around the row and column signals of one change: a view's current cell may move with the
    /// rows meanwhile, which is no choice of the user's.
    void restructuring();
    void restructured();

protected:
    /// Brings a group of columns that starts at `first` from `count` to `target` columns, one
    /// insertion or removal at a time, at the positions `part` names when they agree with the
    /// change in number, else at the group's end. `count` is what columnCount() reads.
    void resizeColumns(int first, int& count, int target, const ProjectChange::Part* part);
    /// The same for a group of rows.
    void resizeRows(int first, int& count, int target, const ProjectChange::Part* part);
    /// Every cell and every caption changed.
    void allChanged();

private:
    template <class Begin, class End>
    void resize(int first, int& count, int target, const ProjectChange::Part* part, Begin begin,
                End end);
};

} // namespace vantrel
