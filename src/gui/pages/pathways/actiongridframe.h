// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "project/bytesink.h"

#include <QString>
#include <QWidget>

class QTableView;

namespace vantrel {

class ActionTableModel;
class PageContext;

/// The action table screen: every element as a row, edited in place. The selection follows the
/// window's; the colour of an action is chosen from its swatch cell; Ctrl+C copies the whole
/// table for a spreadsheet.
class ActionGridFrame : public QWidget {
    Q_OBJECT
public:
    /// Width of the caption column at start-up.
    static constexpr int CaptionColWidth = 500;

    explicit ActionGridFrame(PageContext& context, QWidget* parent = nullptr);
    ~ActionGridFrame() override;

    void setDecimalSeparator(char separator);

    /// Copies every cell, header row included, as tab-separated text.
    void copyEntireGrid();
    /// Asks for a file and writes the table as CSV; `initialDir` comes in as the folder to start
    /// in and goes out as the folder of the chosen file.
    void userExport(QString& initialDir);
    /// The bytes the export writes.
    std::string csvBytes() const;
    /// The table's CSV export, row by row into `sink`.
    void writeCsv(const ByteSink& sink) const;

    /// Takes an edit still being typed, so that nothing typed is lost.
    void commitEdits();
    /// Whether a cell is being edited (keys like Delete then belong to the editor).
    bool isEditing() const;

    QTableView* view() const { return m_view; }

signals:
    /// The user clicked the header of a tipping-time column (time-based projects) or of a
    /// calculated cost column; `index` counts those columns from 0.
    void timeColumnHeaderClicked(int index);
    void costColumnHeaderClicked(int index);
    /// The user asked for a new calculated cost column.
    void addCostColumnRequested();

public:
    ActionTableModel* model() const { return m_model; }

private:
    /// Whether a column shows numbers (kept whole) rather than text (cut with "…").
    bool holdsNumbers(int column) const;
    /// Widths and visibility of columns `first` to `last`, as a new table gives them; the widths
    /// of the other columns stay as the user left them.
    void setUpColumns(int first, int last);
    /// Shows or hides the cost columns, with the cost-benefit analysis.
    void showCostColumns();
    void followSelection();
    void currentChanged();
    void cellClicked(const QModelIndex& index);

    PageContext& m_context;
    ActionTableModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    bool m_following = false;
};

} // namespace vantrel
