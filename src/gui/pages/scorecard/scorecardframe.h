// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/elementid.h"
#include "scorecardexport.h"
#include "widgets/page.h"

#include <QString>
#include <vector>

class QTableView;

namespace vantrel {

class ScoreCardModel;

/// The scorecard screen: every element rated on "Target effects", "Costs" and "Side Effects",
/// shown as rows of plus and minus signs, with the calculated cost columns as "N/A". The
/// cursor moves over the score columns and those after them; a step raises or lowers the score
/// under it by one, as one undoable command. A click on a column caption sorts the rows (not by
/// the swatches); the order is only for viewing. The page owns the step and unsort commands.
class ScoreCardFrame : public Page {
    Q_OBJECT
public:
    explicit ScoreCardFrame(PageContext& context, QWidget* parent = nullptr);
    ~ScoreCardFrame() override;

    bool showsElementChooser() const override { return false; }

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
    /// the folder of the chosen file is remembered. Cancelling changes nothing.
    void exportScreen() override;

    QTableView* view() const { return m_view; }
    ScoreCardModel* model() const { return m_model; }

protected:
    /// The card follows the project itself; the page only keeps its cursor on a score.
    void draw() override;
    bool showsSelection() const override { return false; }

private:
    void step(int step);
    void sortByCaption(int column);
    void keepPlace();
    void restorePlace();
    void placeCursor();
    void setUpColumns(int first, int last);

    ScoreCardModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    int m_sortColumn = -1;
    bool m_ascending = true;
    /// The column widths and the cursor's element and column while the card is rebuilt.
    std::vector<int> m_widths;
    ElementId m_cursorElement = ElementId::None;
    int m_cursorColumn = -1;
};

} // namespace vantrel
