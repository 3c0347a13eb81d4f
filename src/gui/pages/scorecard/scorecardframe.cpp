// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/scorecard/scorecardframe.h"

#include "editsession.h"
#include "map/elementswatch.h"
#include "pages/scorecard/scorecardmodel.h"
#include "picturewriter.h"
#include "project/project.h"
#include "qpaintersurface.h"
#include "scorecommands.h"
#include "widgets/dialogprovider.h"
#include "widgets/widgetsupport.h"

#include <QFile>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace vantrel {

namespace sc = scorecard;

namespace {

/// The card's grid: the cursor never rests on the ID, swatch or caption columns.
class ScoreCardView : public QTableView {
public:
    using QTableView::QTableView;

protected:
    // Lets the base view move the cursor, then pulls any move that would land on the ID, swatch or
    // caption columns back onto a score column in the new row. For example, Left from the
    // TargetEffectsCol cell asks for the column before it, and the cursor stays at
    // TargetEffectsCol; Up or Down keep their row change. The result is clamped to the last
    // column.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        const QModelIndex next = QTableView::moveCursor(action, modifiers);
        if (!next.isValid() || next.column() >= sc::TargetEffectsCol)
            return next;
        // Taking the larger of the current column and TargetEffectsCol keeps a cursor already in a
        // later column there instead of dropping it back to the first score.
        const int column = std::max(currentIndex().column(), sc::TargetEffectsCol);
        return model()->index(next.row(), std::min(column, model()->columnCount() - 1));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QModelIndex at = indexAt(event->position().toPoint());
        // A click on the leading columns only gives the grid focus; the base handler is skipped,
        // so the cursor and selection do not move there.
        if (at.isValid() && at.column() < sc::TargetEffectsCol) {
            setFocus(Qt::MouseFocusReason);
            return;
        }
        QTableView::mousePressEvent(event);
    }
};

/// Draws each element's colour swatch into its cell of the swatch column.
class SwatchDelegate : public QStyledItemDelegate {
public:
    // Set as the delegate for every column; only the swatch column gets more than the standard
    // painting.
    SwatchDelegate(ScoreCardModel* model, QObject* parent)
        : QStyledItemDelegate(parent), m_model(model)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // The base paint goes first so the background and selection highlight lie under the
        // swatch.
        QStyledItemDelegate::paint(painter, option, index);
        if (index.column() != sc::ColorCol)
            return;
        const Element* element = m_model->elementAt(index.row());
        // Insets the swatch 2 pixels on each side; a cell too small to leave any area draws no
        // swatch, and neither does a row without an element.
        const QRect r = option.rect.adjusted(2, 2, -2, -2);
        if (!element || r.width() < 1 || r.height() < 1)
            return;
        // The save and restore keep any painter state changed while drawing the swatch from
        // carrying over to later cells.
        painter->save();
        QPainterSurface surface(*painter);
        // QRect's right and bottom are inclusive, so one is added to pass exclusive end
        // coordinates.
        drawElementSwatchInBox(*element, surface, r.left(), r.top(), r.right() + 1, r.bottom() + 1);
        painter->restore();
    }

private:
    ScoreCardModel* m_model;
};

/// The formats of the export, in the dialog's order: the pictures, then the table.
constexpr int CsvFormat = static_cast<int>(PictureFormat::Pdf) + 1;

} // namespace

ScoreCardFrame::ScoreCardFrame(PageContext& context, QWidget* parent) : Page(context, parent)
{
    setObjectName(QStringLiteral("scoreCardFrame"));
    m_model = new ScoreCardModel(context, this);
    m_view = new ScoreCardView;
    m_view->setObjectName(QStringLiteral("scoreCardGrid"));
    m_view->setAccessibleName(QStringLiteral("Scorecard"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new SwatchDelegate(m_model, this));
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Cells are never edited in place; scores change only through the step commands.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(sc::RowHeight);
    m_view->horizontalHeader()->setDefaultSectionSize(sc::ColumnWidth);
    m_view->horizontalHeader()->setSectionsMovable(false);
    m_view->horizontalHeader()->setSortIndicatorShown(false);
    // Caption clicks are needed for sorting; the sort indicator stays hidden until a sort
    // succeeds.
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->setStyleSheet(QStringLiteral(
        "QTableView::item:selected { background: rgb(182, 202, 234); color: black; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // A card rebuilt (another project, or the list changed while sorted) keeps the widths the
    // user gave its columns and the cursor's element; a new cost column starts at its width.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &ScoreCardFrame::keepPlace);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ScoreCardFrame::restorePlace);
    connect(m_model, &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex&, int first, int last) { setUpColumns(first, last); });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &ScoreCardFrame::sortByCaption);

    addCommand(QStringLiteral("score-up"), QStringLiteral("Add one to the score"), "addOneAction",
               {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)},
               [this] { addOne(); });
    addCommand(QStringLiteral("score-down"), QStringLiteral("Subtract one from the score"),
               "subtractOneAction",
               {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)},
               [this] { minusOne(); });
    // What a click on a caption does, from the keyboard: again turns the order round.
    addCommand(QStringLiteral("view-sort-ascending"), QStringLiteral("Sort by the cursor's column"),
               "sortScoreCardAction", {QKeySequence(Qt::ALT | Qt::Key_S)},
               [this] { sortByCaption(m_view->currentIndex().column()); });
    addCommand(QStringLiteral("view-unsort"), QStringLiteral("Back to the list's order"),
               "unsortScoreCardAction", {QKeySequence(Qt::ALT | Qt::Key_U)}, [this] { unsort(); });
    // Sizes the columns the model has at the start; columns added later are sized through
    // columnsInserted.
    setUpColumns(0, m_model->columnCount() - 1);
}

ScoreCardFrame::~ScoreCardFrame() = default;

void ScoreCardFrame::draw()
{
    placeCursor();
}

// Does nothing when the cursor is already set, when there are no rows, or when the model has no
// score column.
void ScoreCardFrame::placeCursor()
{
    // The cursor rests on a score: the first one when it has nowhere else to be.
    if (!m_view->currentIndex().isValid() && m_model->rowCount() > 0 &&
        m_model->columnCount() > sc::TargetEffectsCol)
        m_view->setCurrentIndex(m_model->index(0, sc::TargetEffectsCol));
}

void ScoreCardFrame::setUpColumns(int first, int last)
{
    // The loop also stops at the model's column count, so a range reaching past the end is
    // harmless. The ID column is hidden rather than sized.
    for (int c = first; c <= last && c < m_model->columnCount(); ++c) {
        if (c == sc::IdCol) {
            m_view->setColumnHidden(c, true);
            continue;
        }
        m_view->setColumnWidth(c, c == sc::CaptionCol ? sc::CaptionColumnWidth : sc::ColumnWidth);
    }
}

// Runs before the model resets and pairs with restorePlace after it. The cursor is kept as an
// element ID, since its row number may mean another element after the reset.
void ScoreCardFrame::keepPlace()
{
    m_widths.clear();
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_widths.push_back(m_view->columnWidth(c));
    const QModelIndex current = m_view->currentIndex();
    m_cursorElement = current.isValid() ? m_model->idAt(current.row()) : ElementId::None;
    m_cursorColumn = current.isValid() ? current.column() : -1;
}

void ScoreCardFrame::restorePlace()
{
    // Defaults come first, then saved widths override them by index; columns past the saved count
    // keep the defaults. The ID column is skipped so it stays as setUpColumns left it.
    setUpColumns(0, m_model->columnCount() - 1);
    for (int c = 0; c < m_model->columnCount() && c < static_cast<int>(m_widths.size()); ++c)
        if (c != sc::IdCol)
            m_view->setColumnWidth(c, m_widths[static_cast<std::size_t>(c)]);
    // A reset ends any sort.
    m_sortColumn = -1;
    m_view->horizontalHeader()->setSortIndicatorShown(false);
    // A negative row means the element is gone; the cursor then goes to the first score through
    // placeCursor, as the reset left no current index.
    const int row = m_model->rowOf(m_cursorElement);
    if (row >= 0 && m_cursorColumn >= 0 && m_cursorColumn < m_model->columnCount())
        m_view->setCurrentIndex(m_model->index(row, m_cursorColumn));
    else
        placeCursor();
}

void ScoreCardFrame::sortByCaption(int column)
{
    // Captions that canSort rejects do nothing, leaving the previous sort and toggle state as they
    // were.
    if (!sc::canSort(column, m_model->columnCount()))
        return;
    // A second click on the same caption turns the order round.
    const bool ascending = column == m_sortColumn ? !m_ascending : true;
    // The sort state and indicator change only after sortBy succeeds, so a failed sort does not
    // flip the next click's direction. Example: clicking a column sorts it ascending, clicking it
    // again sorts it descending, and clicking another column sorts that one ascending.
    if (!m_model->sortBy(column, ascending))
        return;
    m_sortColumn = column;
    m_ascending = ascending;
    QHeaderView* header = m_view->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void ScoreCardFrame::unsort()
{
    // The cursor stays on its element.
    m_model->unsort();
    m_sortColumn = -1;
    m_view->horizontalHeader()->setSortIndicatorShown(false);
}

int ScoreCardFrame::col() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.column() : -1;
}

void ScoreCardFrame::setCol(int column)
{
    // Without a cursor, row 0 is used. The call is ignored for columns outside the score range and
    // when the card has no rows.
    const int row = std::max(m_view->currentIndex().row(), 0);
    if (column >= sc::TargetEffectsCol && column < m_model->columnCount() &&
        row < m_model->rowCount())
        m_view->setCurrentIndex(m_model->index(row, column));
}

int ScoreCardFrame::calculatedCostCol() const
{
    return sc::calculatedCostCol(col());
}

void ScoreCardFrame::addOne()
{
    step(+1);
}

void ScoreCardFrame::minusOne()
{
    step(-1);
}

void ScoreCardFrame::step(int step)
{
    // Without a cursor the ID is None and nothing happens.
    const QModelIndex current = m_view->currentIndex();
    // Row identity is the element, never the row number: after a sort the row shows another.
    const ElementId id = current.isValid() ? m_model->idAt(current.row()) : ElementId::None;
    if (id == ElementId::None)
        return;
    EditSession& session = context().session();
    // createScoreStep may return null, and then nothing is pushed onto the session.
    if (auto* command = createScoreStep(session, id, current.column(), step))
        session.push(command);
}

ScoreCardLayout ScoreCardFrame::cardLayout() const
{
    ScoreCardLayout layout;
    // Widths are indexed by model column; a hidden column gives 0 so the layout matches what the
    // screen shows.
    for (int c = 0; c < m_model->columnCount(); ++c)
        layout.widths.push_back(m_view->isColumnHidden(c) ? 0 : m_view->columnWidth(c));
    layout.order = m_model->order();
    return layout;
}

void ScoreCardFrame::exportScreen()
{
    if (!context().hasProject())
        return;
    DialogProvider& dialogs = context().dialogs();
    FileDialogOptions options;
    options.caption = QStringLiteral("Export Scorecard");
    options.filters = {{QStringLiteral("PNG Image File"), QStringLiteral("*.png")},
                       {QStringLiteral("EMF Image File"), QStringLiteral("*.emf")},
                       {QStringLiteral("SVG Image File"), QStringLiteral("*.svg")},
                       {QStringLiteral("PDF document"), QStringLiteral("*.pdf")},
                       {QStringLiteral("CSV grid file"), QStringLiteral("*.csv")}};
    // The filter list and the extensions are in the same order, and target->format is matched
    // against CsvFormat, the position after the picture formats.
    const auto target = askExportFile(dialogs, this, context().exportDir(), options,
                                      {".png", ".emf", ".svg", ".pdf", ".csv"});
    // Empty when the user cancels.
    if (!target)
        return;
    const ScoreCardLayout layout = cardLayout();
    const Project& project = context().project();
    // QFile::encodeName gives the path in the local file system encoding for the writers.
    const std::string path = QFile::encodeName(target->path).toStdString();
    // Both writers run inside runReportingErrors, so their failures go to the user through the
    // dialog provider.
    runReportingErrors(dialogs, this, [&] {
        if (target->format == CsvFormat)
            saveBytes(path, [&] { return scoreCardCsvBytes(project, layout); });
        else
            saveScoreCardPicture(project, path, static_cast<PictureFormat>(target->format), layout);
    });
}

} // namespace vantrel
