// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/pathways/actiontablemodel.h"

#include "editsession.h"
#include "edittext.h"
#include "elementcommands.h"
#include "map/elementswatch.h"
#include "project/project.h"
#include "qpaintersurface.h"
#include "widgets/dialogprovider.h"
#include "widgets/numberentry.h"
#include "widgets/page.h"
#include "widgets/widgetsupport.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>
#include <QTimer>
#include <algorithm>

namespace vantrel {

namespace at = actiontable;
using Kind = ProjectChange::Kind;
using Shape = ProjectChange::Shape;

namespace {

// Lists the element ids in the project's element order, so model row i stands for element i.
// syncRows makes m_rows equal to this list at the end of every change.
std::vector<ElementId> rowsOf(const Project& project)
{
    const ElementsList& list = project.elements();
    std::vector<ElementId> rows;
    rows.reserve(static_cast<std::size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i)
        rows.push_back(idOf(list.elements(i)));
    return rows;
}

// Left and right alignment are also centred vertically. Any value outside the three cases falls
// back to left alignment.
Qt::Alignment alignmentOf(at::Align align)
{
    switch (align) {
    case at::Align::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case at::Align::Center:
        return Qt::AlignCenter;
    case at::Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// The connections are made first, and reset() builds the rows, layout and empty cache last, so the
// model is complete before any view reads it.
ActionTableModel::ActionTableModel(PageContext& context, QObject* parent)
    : FollowingTableModel(parent), m_context(context)
{
    EditSession& session = context.session();
    connect(&session.notifier(), &Notifier::changed, this, &ActionTableModel::projectChanged);
    // The pink marks follow the selection's predecessor and combination second.
    connect(&session.selection(), &Selection::changed, this, [this] {
        // A change of selection moves only the marks, not the rows or columns. The cached cells
        // are dropped and every cell is repainted, with no model reset, so the current cell and
        // the scroll position stay.
        m_table.reset();
        allChanged();
    });
    // The lead time and decide-by columns come and go with the "Monitoring" switch.
    connect(&context, &PageContext::monitoringVisibleChanged, this, [this] { reset(); });
    reset();
}

void ActionTableModel::setDecimalSeparator(char separator)
{
    // Setting the same separator again returns early and does not rebuild the table or repaint
    // every cell.
    if (separator == m_decimalSeparator)
        return;
    m_decimalSeparator = separator;
    m_table.reset();
    allChanged();
}

// Builds the core table on first use and keeps it until something resets m_table: a project
// change, a selection change, a new separator or reset(). It is mutable so that const readers like
// data() can fill it. The next read then rebuilds it from the current project, selection,
// separator and monitoring switch.
const at::ActionTable* ActionTableModel::table() const
{
    if (!m_table)
        m_table =
            std::make_unique<at::ActionTable>(m_context.project(), m_context.selectedElement(),
                                              m_decimalSeparator, m_context.monitoringVisible());
    return m_table.get();
}

int ActionTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent has no child rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ActionTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // While columns are added or taken away one at a time, the count moves with them.
    return m_resizing ? m_layout.resized(m_timeColumns, m_costColumns).columnCount()
                      : m_layout.columnCount();
}

QVariant ActionTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const at::ActionTable* t = table();
    // Core row 0 is the header row, so model row r reads core row r + 1. For example, the first
    // element (model row 0) is core row 1.
    const at::Cell cell = t->cell(index.row() + 1, index.column());
    switch (role) {
    case Qt::DisplayRole:
        return toQString(cell.text);
    case Qt::EditRole:
        return toQString(cell.editValue);
    case Qt::BackgroundRole:
        // The first matching colour wins: out of order, then related, then the cell's own
        // background, then the button colour for fixed cells. For example, a fixed cell that is
        // out of order shows the out-of-order colour.
        if (cell.outOfOrder)
            return QBrush(toQColor(at::OutOfOrderBackground));
        if (cell.related)
            return QBrush(toQColor(at::RelatedBackground));
        if (cell.background)
            return QBrush(toQColor(*cell.background));
        if (cell.fixed)
            return QGuiApplication::palette().button();
        return {};
    case Qt::ForegroundRole:
        return cell.textColor ? QVariant(QBrush(toQColor(*cell.textColor))) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant(alignmentOf(cell.align));
    case EditorRole:
        return static_cast<int>(cell.editor);
    case SwatchRole:
        // Only colour-column cells whose row has an element carry a swatch signature. Every other
        // cell gives an empty value for this role.
        if (m_layout.column(index.column()).kind == at::Column::Color)
            if (const Element* element = t->elementOfRow(index.row() + 1))
                return QString::fromStdString(swatchSignature(*element));
        return {};
    default:
        return {};
    }
}

QVariant ActionTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers are left to the base class. Only the column captions come from the core
    // table, from its row 0.
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    const at::Cell cell = table()->cell(0, section);
    switch (role) {
    case Qt::DisplayRole:
        return toQString(cell.text);
    case Qt::ForegroundRole:
        return cell.textColor ? QVariant(QBrush(toQColor(*cell.textColor))) : QVariant();
    case Qt::TextAlignmentRole:
        // Headers are two lines high; long captions wrap rather than being cut.
        return QVariant(alignmentOf(cell.align) | Qt::TextWordWrap);
    default:
        return {};
    }
}

Qt::ItemFlags ActionTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editability follows the cell's editor kind. Text, list and number cells open Qt's in-place
    // editor; ColorChooser and None cells never do.
    switch (table()->cell(index.row() + 1, index.column()).editor) {
    case at::Editor::Text:
    case at::Editor::List:
    case at::Editor::Float:
    case at::Editor::Integer:
        flags |= Qt::ItemIsEditable;
        break;
    case at::Editor::None:
    case at::Editor::ColorChooser:
        break;
    }
    return flags;
}

bool ActionTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // The element is looked up by the row's id, not by its position in the project. A row whose
    // element is gone is refused with false.
    const Element* element = m_context.project().elements().findElement(idOfRow(index.row()));
    if (!element)
        return false;
    const std::string text = toStdString(value.toString());
    FieldEdit edit;
    std::string refusal;
    // parseText fills `edit` and may give a refusal text. Changed pushes one command for the
    // single field. If no command is created, nothing is pushed, but the edit is still reported as
    // taken.
    switch (at::parseText(*element, m_layout.column(index.column()), text, edit, numberSeparators(),
                          &refusal)) {
    case at::EditResult::Changed:
        if (auto* command = SetElementFieldsCommand::create(m_context.session(), idOf(*element),
                                                            {edit}, editText(*element, {edit})))
            m_context.session().push(command);
        return true;
    case at::EditResult::Unchanged:
        // Nothing changed, so no command is pushed, yet true lets the editor close normally.
        return true;
    case at::EditResult::Refused: {
        // Shown once the editor has closed, so the message does not end the edit twice.
        DialogProvider* dialogs = &m_context.dialogs();
        const QString message =
            refusal.empty() ? QStringLiteral("'%1' is not a valid number").arg(toQString(text))
                            : toQString(refusal);
        // A zero-delay timer runs the lambda once control is back in the event loop. With `this`
        // as its context, the message is dropped if the model is destroyed first.
        QTimer::singleShot(0, this, [dialogs, message] {
            dialogs->message(nullptr, MessageKind::Error, message);
        });
        return false;
    }
    }
    return false;
}

int ActionTableModel::rowOfId(ElementId id) const
{
    // ElementId::None gives -1 without searching the list.
    if (id == ElementId::None)
        return -1;
    // Reads the project's list index rather than m_rows. The two agree once syncRows has run.
    return m_context.project().elements().findIndex(id);
}

ElementId ActionTableModel::idOfRow(int row) const
{
    // Row indices outside 0 to rowCount()-1 give ElementId::None instead of indexing m_rows.
    return row >= 0 && row < rowCount() ? m_rows[static_cast<std::size_t>(row)] : ElementId::None;
}

void ActionTableModel::reset()
{
    // The cache, rows and layout are all rebuilt inside one reset bracket, so views never see rows
    // and columns from different states.
    beginResetModel();
    m_table.reset();
    m_rows = rowsOf(m_context.project());
    m_layout = at::layoutOf(m_context.project(), m_context.monitoringVisible());
    endResetModel();
}

void ActionTableModel::projectChanged(const ProjectChange& change)
{
    // The cache is dropped first, so any cell read while the signals below are handled is built
    // from the changed project.
    m_table.reset();
    // A replaced project can share nothing with the old rows, so it takes a full reset instead of
    // row and column signals.
    if (change.has(Kind::ProjectReplaced)) {
        reset();
        return;
    }
    // restructuring and restructured bracket the row and column signals of syncRows and
    // syncColumns.
    emit restructuring();
    syncRows(change);
    syncColumns(change);
    emit restructured();
    // Anything may show anywhere: a colour or a cost derives along whole pathways, a tipping
    // point colours the marks of whatever follows it, a scenario gives every row its years.
    allChanged();
}

void ActionTableModel::syncRows(const ProjectChange& change)
{
    if (const ProjectChange::Part* inserted = change.part(Kind::ElementsInserted))
        for (std::size_t i = 0; i < inserted->ids.size() && i < inserted->positions.size(); ++i) {
            const int row = std::clamp(inserted->positions[i], 0, rowCount());
            beginInsertRows({}, row, row);
            m_rows.insert(m_rows.begin() + row, inserted->ids[i]);
            endInsertRows();
        }
    if (const ProjectChange::Part* removed = change.part(Kind::ElementsRemoved))
        for (std::size_t i = 0; i < removed->ids.size() && i < removed->positions.size(); ++i) {
            // Each removal applies to the rows as they stand after the earlier ones. A position
            // outside them is skipped.
            const int row = removed->positions[i];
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
            // Qt names the row before which the moved one lands.
            beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
            const ElementId id = m_rows[static_cast<std::size_t>(from)];
            m_rows.erase(m_rows.begin() + from);
            m_rows.insert(m_rows.begin() + to, id);
            endMoveRows();
        }
    }
    // Whatever the announcement said, the rows end as the list stands.
    std::vector<ElementId> now = rowsOf(m_context.project());
    // If the rows still disagree with the project, one full reset also recomputes the layout, so
    // the columns match the new rows.
    if (now != m_rows) {
        beginResetModel();
        m_rows = std::move(now);
        m_layout = at::layoutOf(m_context.project(), m_context.monitoringVisible());
        endResetModel();
    }
}

void ActionTableModel::syncColumns(const ProjectChange& change)
{
    const at::Layout target = at::layoutOf(m_context.project(), m_context.monitoringVisible());
    // An unchanged layout sends no column signals.
    if (target == m_layout)
        return;
    // The decide-by columns follow the time columns at the far end: with them shown, a change
    // of columns rebuilds the table.
    if (target.conditionBased != m_layout.conditionBased || target.monitoring) {
        reset();
        return;
    }
    // Tipping-time columns follow the tipping-time columns of a time-based project and the
    // scenarios of a condition-based one; the cost columns sit after them.
    m_timeColumns = m_layout.timeColCount;
    m_costColumns = m_layout.calculatedCostCount;
    // While m_resizing is set, columnCount reports the layout resized to m_timeColumns and
    // m_costColumns instead of m_layout's count.
    m_resizing = true;
    // Time columns go first, because the cost columns start after them. The change part is
    // Scenarios in a condition-based project and Columns in a time-based one.
    resizeColumns(m_layout.firstTimeCol, m_timeColumns, target.timeColCount,
                  change.part(m_layout.conditionBased ? Kind::Scenarios : Kind::Columns));
    // The first cost column is found from the layout with the current time-column count and no
    // cost columns, that is, right after the time columns as they now stand.
    resizeColumns(m_layout.resized(m_timeColumns, 0).firstCalculatedCostCol, m_costColumns,
                  target.calculatedCostCount, change.part(Kind::CostColumns));
    // From here on, columnCount reads the target layout's own count.
    m_resizing = false;
    m_layout = target;
}

} // namespace vantrel
