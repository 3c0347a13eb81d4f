// SPDX-License-Identifier: GPL-3.0-or-later
#include "actions/actiontablemodel.h"

#include "app/dialogprovider.h"
#include "app/widgetsupport.h"
#include "editsession.h"
#include "edittext.h"
#include "elementcommands.h"
#include "project/project.h"
#include "qpaintersurface.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>
#include <QTimer>

namespace vantrel {

namespace at = actiontable;

// Presents the core's action table through Qt's table-model interface, building it lazily from the
// session's project and selected element and discarding the cached copy whenever something it
// depends on changes. Core row 0 is the header, so model row r always reads core row r + 1 and the
// model has one row fewer than the core table. setSession connects the notifier and selection
// signals. projectChanged then chooses between a full reset and repainting only the affected rows,
// and selectionChanged repaints the rows marked for the old and new selection. setData parses
// edited text against its column and pushes at most one command per edit.
ActionTableModel::ActionTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Disconnects the previous session first so its signals stop reaching this model; the swap happens
// inside begin/endResetModel so views never pair the new session with the old cached table.
void ActionTableModel::setSession(EditSession* session, DialogProvider* dialogs)
{
    beginResetModel();
    if (m_session) {
        disconnect(&m_session->notifier(), nullptr, this, nullptr);
        disconnect(&m_session->selection(), nullptr, this, nullptr);
    }
    m_session = session;
    m_dialogs = dialogs;
    m_table.reset();
    if (m_session) {
        connect(&m_session->notifier(), &Notifier::changed, this,
                &ActionTableModel::projectChanged);
        connect(&m_session->selection(), &Selection::changed, this,
                &ActionTableModel::selectionChanged);
    }
    endResetModel();
    // Computed after the reset because it reads the new session; m_related remembers which rows
    // selectionChanged must repaint later.
    m_related = relatedRows();
}

void ActionTableModel::setDecimalSeparator(char separator)
{
    beginResetModel();
    m_decimalSeparator = separator;
    // The cached table formats numbers with the separator, so it has to be rebuilt.
    m_table.reset();
    endResetModel();
}

const at::ActionTable* ActionTableModel::table() const
{
    if (!m_session)
        return nullptr;
    // Built on first use after any reset; const readers can rebuild it because m_table is mutable.
    // The table depends on the selected element, so selection changes discard it too.
    if (!m_table) {
        const Project& project = m_session->project();
        m_table = std::make_unique<at::ActionTable>(
            project, m_session->selection().element(project.elements()), m_decimalSeparator);
    }
    return m_table.get();
}

const at::Layout& ActionTableModel::layout() const
{
    // The static empty layout gives callers a valid reference when no session is set.
    static const at::Layout none;
    const at::ActionTable* t = table();
    return t ? t->layout() : none;
}

int ActionTableModel::rowCount(const QModelIndex& parent) const
{
    const at::ActionTable* t = table();
    // Core row 0 is the header, so a core table of 5 rows yields 4 model rows.
    return parent.isValid() || !t ? 0 : t->rowCount() - 1;
}

int ActionTableModel::columnCount(const QModelIndex& parent) const
{
    const at::ActionTable* t = table();
    return parent.isValid() || !t ? 0 : t->columnCount();
}

namespace {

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

QVariant ActionTableModel::data(const QModelIndex& index, int role) const
{
    const at::ActionTable* t = table();
    if (!t || !index.isValid())
        return {};
    const at::Cell cell = t->cell(index.row() + 1, index.column());
    switch (role) {
    case Qt::DisplayRole:
        return toQString(cell.text);
    case Qt::EditRole:
        return toQString(cell.editValue);
    case Qt::BackgroundRole:
        // Background priority is out-of-order mark, then related mark, then the cell's own colour,
        // then the button colour for fixed cells; a fixed cell that is also related shows the
        // related colour.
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
    // Carries the editor kind as an int so a delegate can pick the matching editor.
    case EditorRole:
        return static_cast<int>(cell.editor);
    default:
        return {};
    }
}

QVariant ActionTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const at::ActionTable* t = table();
    // Vertical headers, and calls without a session, fall back to the base class default.
    if (!t || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Horizontal header captions come from core row 0.
    const at::Cell cell = t->cell(0, section);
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
    const at::ActionTable* t = table();
    if (!t || !index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only text, list, float and integer editors make a cell editable; colour-chooser and plain
    // cells stay read-only here.
    switch (t->cell(index.row() + 1, index.column()).editor) {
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
    const at::ActionTable* t = table();
    if (!t || !index.isValid() || role != Qt::EditRole)
        return false;
    // Model row r + 1 is the core row; a row with no element rejects the edit.
    const Element* element = t->elementOfRow(index.row() + 1);
    if (!element)
        return false;
    const std::string text = toStdString(value.toString());
    FieldEdit edit;
    // parseText fills edit and reports whether the value changed, stayed the same, or was refused.
    switch (at::parseText(*element, t->layout().column(index.column()), text, edit)) {
    case at::EditResult::Changed:
        // When create returns null nothing is pushed, yet the edit still counts as accepted.
        if (auto* command = SetElementFieldsCommand::create(*m_session, element->id(), {edit},
                                                            editText(*element, {edit})))
            m_session->push(command);
        return true;
    case at::EditResult::Unchanged:
        return true;
    case at::EditResult::Refused:
        // Shown once the editor has closed, so the message does not end the edit twice.
        if (m_dialogs) {
            DialogProvider* dialogs = m_dialogs;
            // The pointer and text are copied into the lambda; the zero-delay timer runs it once
            // control is back in the event loop, and tying it to this drops it if the model is
            // destroyed first.
            QTimer::singleShot(0, this, [dialogs, text] {
                dialogs->message(
                    nullptr, MessageKind::Error,
                    QStringLiteral("'%1' is not a valid number").arg(QString::fromStdString(text)));
            });
        }
        return false;
    }
    return false;
}

int ActionTableModel::rowOfId(std::int32_t id) const
{
    if (!m_session)
        return -1;
    // Model rows follow the order of the project's elements list, so the list index is the row.
    return m_session->project().elements().findIndex(id);
}

std::vector<int> ActionTableModel::relatedRows() const
{
    if (!m_session)
        return {};
    const ElementsList& list = m_session->project().elements();
    const Element* selected = m_session->selection().element(list);
    if (!selected)
        return {};
    std::vector<int> rows;
    // Related rows are those of the selected element's predecessor and combination second element,
    // each only when present.
    for (const Element* e : {selected->predecessorElement(), selected->combinationSecondElement()})
        if (e)
            rows.push_back(list.indexOf(e));
    return rows;
}

void ActionTableModel::rowsChanged(const std::vector<int>& rows)
{
    // Rows outside the model, such as -1 from a failed lookup, are skipped.
    const int last = columnCount() - 1;
    for (int row : rows)
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, last));
}

void ActionTableModel::reset()
{
    beginResetModel();
    m_table.reset();
    endResetModel();
    m_related = relatedRows();
}

void ActionTableModel::selectionChanged()
{
    // The pink marks move from the old selection's parts to the new one's.
    m_table.reset();
    // Both the old and the new related rows are repainted; a row in both lists is simply reported
    // twice.
    std::vector<int> rows = m_related;
    m_related = relatedRows();
    rows.insert(rows.end(), m_related.begin(), m_related.end());
    rowsChanged(rows);
}

void ActionTableModel::projectChanged(const ProjectChange& change)
{
    // Anything other than a field edit of exactly one element resets the whole model.
    if (change.kind != ProjectChange::Kind::ElementFields || change.ids.size() != 1) {
        reset();
        return;
    }
    // A colour or recurrent costs are derived along whole chains of pathway elements.
    if (change.concerns(ElementField::MyColor) || change.concerns(ElementField::RecurrentCosts)) {
        reset();
        return;
    }
    // The cache is dropped so the next read rebuilds it, while views are told only about the
    // affected rows.
    m_table.reset();
    const ElementsList& list = m_session->project().elements();
    const std::int32_t id = change.ids.front();
    // findIndex may give -1, which rowsChanged then ignores.
    std::vector<int> rows{list.findIndex(id)};
    // A new tipping point shows in the red marks of the rows that follow or continue this one.
    if (change.concerns(ElementField::TippingPointValue) ||
        change.concerns(ElementField::TippingTimeValue))
        for (int i = 0; i < list.count(); ++i) {
            const Element& e = list.elements(i);
            if (e.predecessorId() == id || e.combinationSecondId() == id)
                rows.push_back(i);
        }
    rowsChanged(rows);
}

} // namespace vantrel
