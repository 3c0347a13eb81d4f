// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/pathways/actiongridframe.h"

#include "csv/csvwriter.h"
#include "editsession.h"
#include "edittext.h"
#include "elementcommands.h"
#include "map/elementswatch.h"
#include "pages/pathways/actiontablemodel.h"
#include "project/atomicfile.h"
#include "project/project.h"
#include "qpaintersurface.h"
#include "widgets/dialogprovider.h"
#include "widgets/fitting.h"
#include "widgets/keyboard.h"
#include "widgets/page.h"
#include "widgets/widgetsupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace vantrel {

namespace at = actiontable;

namespace {

// Width in pixels for columns with no width of their own; it is also given to a cost column that
// is shown with no width.
constexpr int DefaultColumnWidth = 80;
constexpr int NarrowColumnWidth = 64;
constexpr int HeaderHeight = 44;

/// Editors of the table's cells and the colour swatches of its second column.
class ActionDelegate : public QStyledItemDelegate {
public:
    // The delegate is parented to the frame, so it is deleted along with it.
    ActionDelegate(ActionGridFrame* frame, ActionTableModel* model)
        : QStyledItemDelegate(frame), m_frame(frame), m_model(model)
    {
        // A closed editor is deleted only later; from here on it no longer counts as open.
        connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget* editor) {
            if (editor == m_open)
                m_open = nullptr;
        });
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // Each cell tells the delegate which editor it needs through the model's EditorRole; any
        // kind other than List gets a line edit.
        const auto editor =
            static_cast<at::Editor>(index.data(ActionTableModel::EditorRole).toInt());
        QWidget* widget = nullptr;
        if (editor == at::Editor::List) {
            auto* list = new QComboBox(parent);
            list->addItems(
                {QString::fromLatin1(at::CombineText), QString::fromLatin1(at::SequenceText)});
            // Choosing an entry takes effect at once.
            connect(list, &QComboBox::activated, this, [this, list] {
                // createEditor is const but emitting a signal is not, hence the cast.
                auto* self = const_cast<ActionDelegate*>(this);
                // The data is committed before the editor is closed, so the chosen entry is
                // written before the editor goes away.
                emit self->commitData(list);
                emit self->closeEditor(list);
            });
            widget = list;
        } else {
            auto* edit = new QLineEdit(parent);
            edit->setValidator(new XmlTextValidator(edit));
            // Editors for numbers are right-aligned, matching how those cells are displayed.
            if (editor != at::Editor::Text)
                edit->setAlignment(Qt::AlignRight);
            widget = edit;
        }
        widget->setObjectName(QStringLiteral("actionCellEditor"));
        Q_UNUSED(option);
        // m_open is mutable so this const method can record the editor; being a QPointer, it turns
        // null on its own once the widget is destroyed.
        m_open = widget;
        return widget;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        // A text that is not among the entries makes findText return -1, and std::max turns that
        // into 0, so the first entry is selected.
        if (auto* list = qobject_cast<QComboBox*>(editor))
            list->setCurrentIndex(std::max(0, static_cast<int>(list->findText(text))));
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        QString text;
        if (auto* list = qobject_cast<QComboBox*>(editor))
            text = list->currentText();
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            text = edit->text();
        // An editor left as it started writes nothing, whatever the cell shows.
        if (text == index.data(Qt::EditRole).toString())
            return;
        model->setData(index, text, Qt::EditRole);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // The normal cell is painted first, and the swatch is drawn over it.
        QStyledItemDelegate::paint(painter, option, index);
        const at::ActionTable* table = m_model->table();
        // Only Color columns get a swatch; with no table the cell is painted plainly.
        if (!table || table->layout().column(index.column()).kind != at::Column::Color)
            return;
        // Row 0 of the action table holds its captions, so view row r is table row r + 1.
        const Element* element = table->elementOfRow(index.row() + 1);
        if (!element)
            return;
        // The swatch sits 2 pixels inside the cell; right and bottom get +1 because QRect's right
        // and bottom are inclusive and the swatch call takes exclusive ends.
        const QRect r = option.rect.adjusted(2, 2, -2, -2);
        // save and restore keep any pen or brush the surface sets from affecting the painting of
        // later cells.
        painter->save();
        QPainterSurface surface(*painter);
        drawElementSwatchInBox(*element, surface, r.left(), r.top(), r.right() + 1, r.bottom() + 1);
        painter->restore();
    }

    /// The editor opened last, while it is open.
    QWidget* openEditor() const { return m_open.data(); }

private:
    ActionGridFrame* m_frame;
    ActionTableModel* m_model;
    mutable QPointer<QWidget> m_open;
};

} // namespace

ActionGridFrame::ActionGridFrame(PageContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("actionGridFrame"));
    m_model = new ActionTableModel(context, this);
    m_view = new QTableView;
    m_view->setObjectName(QStringLiteral("actionsGrid"));
    m_view->setAccessibleName(QStringLiteral("Action table"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new ActionDelegate(this, m_model));
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    // AnyKeyPressed lets typing in a selected cell start an edit, replacing its text.
    m_view->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    m_view->setWordWrap(true);
    m_view->horizontalHeader()->setMinimumHeight(HeaderHeight);
    m_view->horizontalHeader()->setDefaultSectionSize(DefaultColumnWidth);
    m_view->horizontalHeader()->setSectionsMovable(false);
    m_view->verticalHeader()->hide();
    // The fixed selection colour keeps the text of a selected cell black and readable.
    m_view->setStyleSheet(QStringLiteral(
        "QTableView::item:selected { background: rgb(182, 202, 234); color: black; }"));

    auto* copy = new QAction(QStringLiteral("Copy Entire Grid"), this);
    copy->setObjectName(QStringLiteral("copyEntireGridAction"));
    copy->setShortcut(QKeySequence::Copy);
    // The Copy shortcut applies only while the view or one of its children has focus, so Copy used
    // elsewhere in the window does not copy the grid.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    copy->setToolTip(QStringLiteral("Copy Entire Grid (%1)")
                         .arg(copy->shortcut().toString(QKeySequence::NativeText)));
    connect(copy, &QAction::triggered, this, &ActionGridFrame::copyEntireGrid);
    m_view->addAction(copy);
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // A new table starts with the widths of its columns' kinds; a column added later gets its
    // kind's width while the others keep what the user gave them.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // A reset loses the current index, so after setting up the columns the table goes back to
        // the selected element.
        setUpColumns(0, m_model->columnCount() - 1);
        followSelection();
    });
    connect(m_model, &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex&, int first, int last) { setUpColumns(first, last); });
    // Rows that come and go carry the current cell along; where it lands is no choice of the
    // user's, so the table then goes back to the selection.
    connect(m_model, &FollowingTableModel::restructuring, this, [this] { m_following = true; });
    connect(m_model, &FollowingTableModel::restructured, this, [this] {
        m_following = false;
        followSelection();
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ActionGridFrame::currentChanged);
    connect(m_view, &QTableView::clicked, this, &ActionGridFrame::cellClicked);
    // A larger amount never reads as a smaller one: number columns widen to fit.
    keepNumbersWhole(m_view, [this](int column) { return holdsNumbers(column); });
    // Space or F2 on a colour cell chooses the colour, as a click does.
    onKeys(m_view, {Qt::Key_Space, Qt::Key_F2}, [this] {
        const QModelIndex current = m_view->currentIndex();
        if (!current.isValid() ||
            m_model->layout().column(current.column()).kind != at::Column::Color)
            return false;
        cellClicked(current);
        return true;
    });
    // A time column's caption responds only when the layout is not condition-based; a calculated
    // cost column reports its own index.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        const at::Layout& columns = m_model->layout();
        const at::ColumnRef column = columns.column(section);
        if (column.kind == at::Column::TimeColumn && !columns.conditionBased)
            emit timeColumnHeaderClicked(column.index);
        else if (column.kind == at::Column::CalculatedCost)
            emit costColumnHeaderClicked(column.index);
    });
    auto* addCostColumn = new QAction(QStringLiteral("Add a calculated cost column..."), this);
    addCostColumn->setObjectName(QStringLiteral("addCostColumnAction"));
    connect(addCostColumn, &QAction::triggered, this, &ActionGridFrame::addCostColumnRequested);
    m_view->horizontalHeader()->addAction(addCostColumn);
    // The header's context menu lists its actions, so right-clicking a caption offers to add a
    // cost column.
    m_view->horizontalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(&context.session().selection(), &Selection::changed, this,
            &ActionGridFrame::followSelection);
    connect(&context, &PageContext::costsAnalysisVisibleChanged, this,
            &ActionGridFrame::showCostColumns);
    // Covers the columns the model already has at construction, before any reset or insertion
    // signal arrives.
    setUpColumns(0, m_model->columnCount() - 1);
}

ActionGridFrame::~ActionGridFrame() = default;

void ActionGridFrame::setDecimalSeparator(char separator)
{
    m_model->setDecimalSeparator(separator);
}

namespace {

// The cost kinds, which are shown only while the costs analysis is visible.
bool isCostColumn(at::Column kind)
{
    switch (kind) {
    case at::Column::InitialCosts:
    case at::Column::TransferCosts:
    case at::Column::RecurrentCosts:
    case at::Column::CoBenefits:
    case at::Column::CalculatedCost:
        return true;
    default:
        return false;
    }
}

} // namespace

void ActionGridFrame::setUpColumns(int first, int last)
{
    const at::Layout& layout = m_model->layout();
    const bool costs = m_context.costsAnalysisVisible();
    // The range is capped at the layout's column count; an empty model passes last = -1, so the
    // loop does not run.
    for (int c = first; c <= last && c < layout.columnCount(); ++c) {
        const at::Column kind = layout.column(c).kind;
        bool hidden = false;
        int width = DefaultColumnWidth;
        switch (kind) {
        case at::Column::Id:
        case at::Column::Color:
        case at::Column::Type:
            width = NarrowColumnWidth;
            break;
        case at::Column::Caption:
            width = CaptionColWidth;
            break;
        case at::Column::Predecessor:
        case at::Column::Combination:
            // The combination columns start hidden, as the window's column controls leave them.
            hidden = true;
            break;
        default:
            // Any kind without its own case keeps the default width and is hidden only if it is a
            // cost kind while costs are off.
            hidden = isCostColumn(kind) && !costs;
            break;
        }
        m_view->setColumnHidden(c, hidden);
        // A hidden column's width is left as it was, so the user's width comes back when it is
        // shown again.
        if (!hidden)
            m_view->setColumnWidth(c, width);
    }
    // Number columns are then widened over all rows to fit their widest value; with no rows the
    // range 0..-1 is empty.
    widenToFit(m_view, 0, m_model->rowCount() - 1, [this](int c) { return holdsNumbers(c); });
}

bool ActionGridFrame::holdsNumbers(int column) const
{
    const at::Layout& layout = m_model->layout();
    // A column outside the layout holds no numbers, so the width helpers pass over it.
    if (column < 0 || column >= layout.columnCount())
        return false;
    const at::Column kind = layout.column(column).kind;
    return isCostColumn(kind) || kind == at::Column::TippingCondition ||
           kind == at::Column::TimeColumn || kind == at::Column::ScenarioYear ||
           kind == at::Column::LeadTime || kind == at::Column::DecideBy;
}

void ActionGridFrame::showCostColumns()
{
    const at::Layout& layout = m_model->layout();
    const bool costs = m_context.costsAnalysisVisible();
    for (int c = 0; c < layout.columnCount(); ++c)
        if (isCostColumn(layout.column(c).kind)) {
            m_view->setColumnHidden(c, !costs);
            // A cost column that is shown with a width of zero gets the default width, so it does
            // not stay invisible.
            if (costs && m_view->columnWidth(c) == 0)
                m_view->setColumnWidth(c, DefaultColumnWidth);
        }
    widenToFit(m_view, 0, m_model->rowCount() - 1, [this](int c) { return holdsNumbers(c); });
}

void ActionGridFrame::followSelection()
{
    // rowOfId gives a negative row when no row of the table holds the selected element.
    const int row = m_model->rowOfId(m_context.session().selection().id());
    // The current-index changes below come from the selection, so this flag stops currentChanged
    // from sending them back to it.
    m_following = true;
    if (row < 0) {
        m_view->selectionModel()->clearSelection();
        m_view->selectionModel()->setCurrentIndex({}, QItemSelectionModel::Clear);
    } else if (m_view->currentIndex().row() != row) {
        // The column stays where it was but is never below 2; for example, no current cell (-1) or
        // column 0 both lead to column 2.
        const int column = std::max(m_view->currentIndex().column(), 2);
        m_view->setCurrentIndex(m_model->index(row, column));
    }
    m_following = false;
}

void ActionGridFrame::currentChanged()
{
    if (m_following)
        return;
    const QModelIndex current = m_view->currentIndex();
    // A row with no current cell clears the selection by setting ElementId::None.
    m_context.session().selection().setId(current.isValid() ? m_model->idOfRow(current.row())
                                                            : ElementId::None);
}

void ActionGridFrame::cellClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const Element* element =
        m_context.project().elements().findElement(m_model->idOfRow(index.row()));
    const at::Column kind = m_model->layout().column(index.column()).kind;
    // A click on the Id column only moves the current cell to column 2 of the same row.
    if (kind == at::Column::Id) {
        m_view->setCurrentIndex(m_model->index(index.row(), 2));
    } else if (kind == at::Column::Color && element && element->isPrimaryElement()) {
        const auto color = m_context.dialogs().chooseColor(this, toQColor(element->myColor()));
        if (!color)
            return;
        // A single field edit sets MyColor; -1 is the index passed along with that field.
        const std::vector<FieldEdit> edits{{{ElementField::MyColor, -1}, fromQColor(*color)}};
        // The command is pushed to the session only when create returns one.
        if (auto* command = SetElementFieldsCommand::create(m_context.session(), idOf(*element),
                                                            edits, editText(*element, edits)))
            m_context.session().push(command);
    }
}

void ActionGridFrame::copyEntireGrid()
{
    const at::ActionTable* table = m_model->table();
    // The copy is the model's whole table as tab-separated text, including columns the view hides.
    QApplication::clipboard()->setText(QString::fromStdString(csvwriter::tabText(table->texts())));
}

void ActionGridFrame::writeCsv(const ByteSink& sink) const
{
    // The table's export is the command line's whatever monitoring shows: the plan has its own.
    at::writeCsv(at::ActionTable(m_context.project(), m_context.selectedElement(),
                                 m_model->decimalSeparator()),
                 sink);
}

std::string ActionGridFrame::csvBytes() const
{
    // The bytes that writeCsv sends to the sink are gathered into a single string.
    return producedBytes([this](const ByteSink& sink) { writeCsv(sink); });
}

void ActionGridFrame::userExport(QString& initialDir)
{
    exportCsvFile(m_context.dialogs(), this, initialDir,
                  [this](const ByteSink& sink) { writeCsv(sink); });
}

bool ActionGridFrame::isEditing() const
{
    // The view's delegate is always the ActionDelegate installed in the constructor, so the
    // static_cast holds.
    return static_cast<ActionDelegate*>(m_view->itemDelegate())->openEditor() != nullptr;
}

void ActionGridFrame::commitEdits()
{
    auto* delegate = static_cast<ActionDelegate*>(m_view->itemDelegate());
    if (QWidget* editor = delegate->openEditor()) {
        // The data is committed first, then the editor is closed with NoHint, so no other cell
        // starts editing; the closeEditor handler then clears m_open.
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

} // namespace vantrel
