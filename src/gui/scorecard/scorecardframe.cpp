// SPDX-License-Identifier: GPL-3.0-or-later
#include "scorecard/scorecardframe.h"

#include "app/dialogprovider.h"
#include "app/widgetsupport.h"
#include "editsession.h"
#include "map/elementswatch.h"
#include "picturewriter.h"
#include "project/project.h"
#include "qpaintersurface.h"
#include "scorecard/scorecardmodel.h"
#include "scorecommands.h"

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
    // Qt's proposed index is kept when it lands on a score column or later. Otherwise the column
    // is pulled back to the current one or TargetEffectsCol, whichever is larger, while the
    // proposed row is kept. For example, Left on the first score column leaves the cursor where it
    // is.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        const QModelIndex next = QTableView::moveCursor(action, modifiers);
        if (!next.isValid() || next.column() >= sc::TargetEffectsCol)
            return next;
        const int column = std::max(currentIndex().column(), sc::TargetEffectsCol);
        // Clamped to the last column in case the card has fewer columns than TargetEffectsCol.
        return model()->index(next.row(), std::min(column, model()->columnCount() - 1));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // A click on the ID, swatch or caption columns only takes focus. It neither moves the
        // cursor nor selects a cell.
        const QModelIndex at = indexAt(event->position().toPoint());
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
    // The model is used only to look up each row's element; the delegate does not own it.
    SwatchDelegate(ScoreCardModel* model, QObject* parent)
        : QStyledItemDelegate(parent), m_model(model)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // The default paint runs first, so the background and selection lie under the swatch.
        QStyledItemDelegate::paint(painter, option, index);
        if (index.column() != sc::ColorCol)
            return;
        const Element* element = m_model->elementAt(index.row());
        // The swatch is inset 2 pixels, and cells too small to hold it are skipped.
        const QRect r = option.rect.adjusted(2, 2, -2, -2);
        if (!element || r.width() < 1 || r.height() < 1)
            return;
        // Save and restore keep any pen or brush changes made by QPainterSurface from leaking into
        // the other cells.
        painter->save();
        QPainterSurface surface(*painter);
        // QRect::right() is left + width − 1, so adding 1 gives the edge just past the box. For
        // example, left 10 and width 20 give right 29, and 30 is passed.
        drawElementSwatchInBox(*element, surface, r.left(), r.top(), r.right() + 1, r.bottom() + 1);
        painter->restore();
    }

private:
    ScoreCardModel* m_model;
};

/// The formats of the export, in the dialog's order: the pictures, then the table.
constexpr int CsvFormat = static_cast<int>(PictureFormat::Pdf) + 1;

} // namespace

ScoreCardFrame::ScoreCardFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("scoreCardFrame"));
    m_model = new ScoreCardModel(this);
    m_view = new ScoreCardView;
    m_view->setObjectName(QStringLiteral("scoreCardGrid"));
    m_view->setModel(m_model);
    // The delegate is owned by the frame and reads rows through the same model.
    m_view->setItemDelegate(new SwatchDelegate(m_model, this));
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    // Rows keep a fixed height, so the user cannot resize them.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(sc::RowHeight);
    m_view->horizontalHeader()->setDefaultSectionSize(sc::ColumnWidth);
    m_view->horizontalHeader()->setSectionsMovable(false);
    m_view->horizontalHeader()->setSortIndicatorShown(false);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->setStyleSheet(QStringLiteral(
        "QTableView::item:selected { background: rgb(182, 202, 234); color: black; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // Widths are saved before each reset and applied after it, because both handlers read
    // columnCount() and only see the old and new counts at those moments.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
            &ScoreCardFrame::keepColumnWidths);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ScoreCardFrame::applyColumnWidths);
    // A caption click tries to sort by that column.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &ScoreCardFrame::sortByCaption);
}

ScoreCardFrame::~ScoreCardFrame() = default;

void ScoreCardFrame::setSession(EditSession* session, DialogProvider* dialogs)
{
    m_session = session;
    m_dialogs = dialogs;
    m_model->setSession(session);
    // The model already reloads inside setSession; this call also puts the cursor on the first
    // score.
    loadGrid();
}

void ScoreCardFrame::keepColumnWidths()
{
    // This runs while the model still has its old columns, so one width is saved per old column.
    m_widths.clear();
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_widths.push_back(m_view->columnWidth(c));
}

void ScoreCardFrame::applyColumnWidths()
{
    // A rebuilt card keeps the widths the user gave its columns; new columns start at theirs.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // The ID column is hidden again after every reset.
        if (c == sc::IdCol) {
            m_view->setColumnHidden(c, true);
            continue;
        }
        const std::size_t i = static_cast<std::size_t>(c);
        // Saved widths are reused by position. For example, if 10 widths were saved and the card
        // now has 12 columns, columns 10 and 11 get the default widths.
        const int width = i < m_widths.size()
                              ? m_widths[i]
                              : (c == sc::CaptionCol ? sc::CaptionColumnWidth : sc::ColumnWidth);
        m_view->setColumnWidth(c, width);
    }
    // A sort survives a reset only when the model kept its order.
    if (!m_model->isSorted()) {
        // Forgetting the column makes the next click on any caption sort ascending.
        m_sortColumn = -1;
        m_view->horizontalHeader()->setSortIndicatorShown(false);
    }
}

void ScoreCardFrame::loadGrid()
{
    m_model->loadGrid();
    // The cursor is placed only when there is a row and a first score column to put it on.
    if (m_model->rowCount() > 0 && m_model->columnCount() > sc::TargetEffectsCol)
        m_view->setCurrentIndex(m_model->index(0, sc::TargetEffectsCol));
}

void ScoreCardFrame::sortByCaption(int column)
{
    // Columns that canSort rejects, such as the swatch column, leave the order and the indicator
    // unchanged.
    if (!sc::canSort(column, m_model->columnCount()))
        return;
    // A second click on the same caption turns the order round.
    const bool ascending = column == m_sortColumn ? !m_ascending : true;
    // The sort state and indicator change only when the model accepts the sort.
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
    if (!m_session)
        return;
    // The cursor stays on its element.
    const int column = col();
    // The column and element are read before loadGrid resets the model and invalidates the current
    // index.
    const Element* current = m_model->elementAt(m_view->currentIndex().row());
    m_model->loadGrid();
    if (!current || column < 0)
        return;
    // The element's position in the project's element list is used as its row, matching the list
    // order that loadGrid restores.
    const int position = m_session->project().elements().indexOf(current);
    m_view->setCurrentIndex(m_model->index(position, column));
}

int ScoreCardFrame::col() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.column() : -1;
}

void ScoreCardFrame::setCol(int column)
{
    // With no current cell, row 0 is used.
    const int row = std::max(m_view->currentIndex().row(), 0);
    // Columns before TargetEffectsCol, columns past the last one and an empty card are ignored.
    if (column >= sc::TargetEffectsCol && column < m_model->columnCount() &&
        row < m_model->rowCount())
        m_view->setCurrentIndex(m_model->index(row, column));
}

int ScoreCardFrame::calculatedCostCol() const
{
    // Maps the cursor's column, including −1, through sc::calculatedCostCol.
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
    // Without a session nothing can be pushed.
    if (!m_session)
        return;
    const QModelIndex current = m_view->currentIndex();
    // Row identity is the element, never the row number: after a sort the row shows another.
    const Element* element = current.isValid() ? m_model->elementAt(current.row()) : nullptr;
    if (!element)
        return;
    // A null command means no step applies, and nothing is pushed.
    if (auto* command = createScoreStep(*m_session, element->id(), current.column(), step))
        m_session->push(command);
}

ScoreCardLayout ScoreCardFrame::cardLayout() const
{
    ScoreCardLayout layout;
    for (int c = 0; c < m_model->columnCount(); ++c)
        layout.widths.push_back(m_view->isColumnHidden(c) ? 0 : m_view->columnWidth(c));
    layout.order = m_model->order();
    return layout;
}

void ScoreCardFrame::userExport(QString& initialDir)
{
    if (!m_session || !m_dialogs)
        return;
    FileDialogOptions options;
    options.caption = QStringLiteral("Export Scorecard");
    options.filters = {{QStringLiteral("PNG Image File"), QStringLiteral("*.png")},
                       {QStringLiteral("EMF Image File"), QStringLiteral("*.emf")},
                       {QStringLiteral("SVG Image File"), QStringLiteral("*.svg")},
                       {QStringLiteral("PDF document"), QStringLiteral("*.pdf")},
                       {QStringLiteral("CSV grid file"), QStringLiteral("*.csv")}};
    // The index of the chosen filter becomes target->format. The picture filters must therefore
    // follow the PictureFormat order, with CSV right after PDF.
    const auto target = askExportFile(*m_dialogs, this, initialDir, options,
                                      {".png", ".emf", ".svg", ".pdf", ".csv"});
    if (!target)
        return;
    const ScoreCardLayout layout = cardLayout();
    const Project& project = m_session->project();
    // The chosen path is converted to the file system's encoding before being handed to the
    // writers.
    const std::string path = QFile::encodeName(target->path).toStdString();
    // Failures while writing are reported through the dialogs instead of escaping this method.
    runReportingErrors(*m_dialogs, this, [&] {
        if (target->format == CsvFormat)
            saveBytes(path, [&] { return scoreCardCsvBytes(project, layout); });
        else
            saveScoreCardPicture(project, path, static_cast<PictureFormat>(target->format), layout);
    });
}

} // namespace vantrel
