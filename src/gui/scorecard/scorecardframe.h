// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scorecardexport.h"

#include <QString>
#include <QWidget>
#include <vector>

class QTableView;

namespace vantrel {

class DialogProvider;
class EditSession;
class ScoreCardModel;

/// The scorecard screen: every element rated on "Target effects", "Costs" and "Side Effects",
/// shown as rows of plus and minus signs, with the calculated cost columns as "N/A". The
/// cursor moves over the score columns and those after them; a step raises or lowers the score
/// under it by one, as one undoable command. A click on a column caption sorts the rows (not by
/// the swatches); the order is only for viewing.
class ScoreCardFrame : public QWidget {
    Q_OBJECT
public:
    explicit ScoreCardFrame(QWidget* parent = nullptr);
    ~ScoreCardFrame() override;

    void setSession(EditSession* session, DialogProvider* dialogs);

    /// Rebuilds the card in list order and puts the cursor on the first score.
    void loadGrid();
    /// Raise and lower the score under the cursor by one, within -5 to +5; nothing outside the
    /// score columns, beyond the range or without an element under the cursor.
    void addOne();
    void minusOne();
    /// Puts the rows back in list order.
    void unsort();

    /// The card column under the cursor; -1 for none.
    int col() const;
    void setCol(int column);
    /// The calculated cost column under the cursor, or -1.
    int calculatedCostCol() const;

    /// The card as the screen shows it: its column widths and row order.
    ScoreCardLayout cardLayout() const;

    /// Asks for a file and type ("Export Scorecard": PNG, EMF, SVG or CSV) and writes the card;
    /// `initialDir` goes out as the chosen file's folder. Cancelling changes nothing.
    void userExport(QString& initialDir);

    QTableView* view() const { return m_view; }
    ScoreCardModel* model() const { return m_model; }

private:
    void step(int step);
    void sortByCaption(int column);
    void keepColumnWidths();
    void applyColumnWidths();

    EditSession* m_session = nullptr;
    DialogProvider* m_dialogs = nullptr;
    ScoreCardModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    int m_sortColumn = -1;
    /// The column widths before the card was rebuilt.
    std::vector<int> m_widths;
    bool m_ascending = true;
};

} // namespace vantrel
