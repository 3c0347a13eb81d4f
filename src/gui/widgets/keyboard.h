// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <functional>

class QWidget;

namespace vantrel {

/// Keeps the Tab key from trapping the focus in a table: Tab moves from cell to cell and leaves
/// the table after its last cell (Shift+Tab before its first); Ctrl+Tab and Ctrl+Shift+Tab
/// leave it at once. Installed once on the application, it serves every table of every window.
class TableTabFilter : public QObject {
public:
    /// Installs the filter on the running application, once.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

/// Runs `handler` when one of `keys` (without modifiers) is pressed in `widget`; the key is
/// used up when the handler says it acted. For what a click does on a cell that has no editor
/// (a colour cell, say), so that Space or F2 does the same.
void onKeys(QWidget* widget, const QList<int>& keys, std::function<bool()> handler);

} // namespace vantrel
