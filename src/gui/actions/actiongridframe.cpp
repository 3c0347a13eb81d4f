// SPDX-License-Identifier: GPL-3.0-or-later
#include "actions/actiongridframe.h"

#include "actions/actiontablemodel.h"
#include "app/dialogprovider.h"
#include "app/widgetsupport.h"
#include "csv/csvwriter.h"
#include "editsession.h"
#include "edittext.h"
#include "elementcommands.h"
#include "map/elementswatch.h"
#include "project/atomicfile.h"
#include "project/project.h"
#include "qpaintersurface.h"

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

constexpr int DefaultColumnWidth = 80;
constexpr int NarrowColumnWidth = 64;
constexpr int HeaderHeight = 44;

/// Editors of the table's cells and the colour swatches of its second column.
class ActionDelegate : public QStyledItemDelegate {
public:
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
        const auto editor =
            static_cast<at::Editor>(index.data(ActionTableModel::EditorRole).toInt());
        QWidget* widget = nullptr;
        if (editor == at::Editor::List) {
            auto* list = new QComboBox(parent);
            list->addItems(
                {QString::fromLatin1(at::CombineText), QString::fromLatin1(at::SequenceText)});
            // Choosing an entry takes effect at once.
            connect(list, &QComboBox::activated, this, [this, list] {
                auto* self = const_cast<ActionDelegate*>(this);
                emit self->commitData(list);
                emit self->closeEditor(list);
            });
            widget = list;
        } else {
            auto* edit = new QLineEdit(parent);
            edit->setValidator(new XmlTextValidator(edit));
            if (editor != at::Editor::Text)
                edit->setAlignment(Qt::AlignRight);
            widget = edit;
        }
        widget->setObjectName(QStringLiteral("actionCellEditor"));
        Q_UNUSED(option);
        m_open = widget;
        return widget;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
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
        QStyledItemDelegate::paint(painter, option, index);
        const at::ActionTable* table = m_model->table();
        if (!table || table->layout().column(index.column()).kind != at::Column::Color)
            return;
        const Element* element = table->elementOfRow(index.row() + 1);
        if (!element)
            return;
        const QRect r = option.rect.adjusted(2, 2, -2, -2);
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

ActionGridFrame::ActionGridFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("actionGridFrame"));
    m_model = new ActionTableModel(this);
    m_view = new QTableView;
    m_view->setObjectName(QStringLiteral("actionsGrid"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new ActionDelegate(this, m_model));
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    m_view->setWordWrap(true);
    m_view->horizontalHeader()->setMinimumHeight(HeaderHeight);
    m_view->horizontalHeader()->setDefaultSectionSize(DefaultColumnWidth);
    m_view->horizontalHeader()->setSectionsMovable(false);
    m_view->verticalHeader()->hide();
    m_view->setStyleSheet(QStringLiteral(
        "QTableView::item:selected { background: rgb(182, 202, 234); color: black; }"));

    auto* copy = new QAction(QStringLiteral("Copy Entire Grid"), this);
    copy->setObjectName(QStringLiteral("copyEntireGridAction"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    copy->setToolTip(QStringLiteral("Copy Entire Grid (%1)")
                         .arg(copy->shortcut().toString(QKeySequence::NativeText)));
    connect(copy, &QAction::triggered, this, &ActionGridFrame::copyEntireGrid);
    m_view->addAction(copy);
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnWidths();
        followSelection();
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ActionGridFrame::currentChanged);
    connect(m_view, &QTableView::clicked, this, &ActionGridFrame::cellClicked);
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
    m_view->horizontalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);
}

ActionGridFrame::~ActionGridFrame() = default;

void ActionGridFrame::setSession(EditSession* session, DialogProvider* dialogs)
{
    if (m_session)
        disconnect(&m_session->selection(), nullptr, this, nullptr);
    m_session = session;
    m_dialogs = dialogs;
    if (m_session)
        connect(&m_session->selection(), &Selection::changed, this,
                &ActionGridFrame::followSelection);
    m_model->setSession(session, dialogs);
}

void ActionGridFrame::setDecimalSeparator(char separator)
{
    m_model->setDecimalSeparator(separator);
}

void ActionGridFrame::setCostsVisible(bool visible)
{
    m_costsVisible = visible;
    applyColumnWidths();
}

void ActionGridFrame::applyColumnWidths()
{
    const at::Layout& layout = m_model->layout();
    for (int c = 0; c < layout.columnCount(); ++c) {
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
        case at::Column::InitialCosts:
        case at::Column::TransferCosts:
        case at::Column::RecurrentCosts:
        case at::Column::CoBenefits:
        case at::Column::CalculatedCost:
            hidden = !m_costsVisible;
            break;
        case at::Column::TippingCondition:
        case at::Column::TimeColumn:
        case at::Column::ScenarioYear:
            break;
        }
        m_view->setColumnHidden(c, hidden);
        if (!hidden)
            m_view->setColumnWidth(c, width);
    }
}

void ActionGridFrame::followSelection()
{
    if (!m_session)
        return;
    const int row = m_model->rowOfId(m_session->selection().id());
    m_following = true;
    if (row < 0) {
        m_view->selectionModel()->clearSelection();
        m_view->selectionModel()->setCurrentIndex({}, QItemSelectionModel::Clear);
    } else {
        const int column = std::max(m_view->currentIndex().column(), 2);
        m_view->setCurrentIndex(m_model->index(row, column));
    }
    m_following = false;
}

void ActionGridFrame::currentChanged()
{
    if (m_following || !m_session)
        return;
    const at::ActionTable* table = m_model->table();
    const QModelIndex current = m_view->currentIndex();
    const Element* element =
        table && current.isValid() ? table->elementOfRow(current.row() + 1) : nullptr;
    m_session->selection().setId(element ? element->id() : Selection::None);
}

void ActionGridFrame::cellClicked(const QModelIndex& index)
{
    const at::ActionTable* table = m_model->table();
    if (!table || !index.isValid() || !m_session)
        return;
    const Element* element = table->elementOfRow(index.row() + 1);
    const at::Column kind = table->layout().column(index.column()).kind;
    if (kind == at::Column::Id) {
        m_view->setCurrentIndex(m_model->index(index.row(), 2));
    } else if (kind == at::Column::Color && element && element->isPrimaryElement() && m_dialogs) {
        const auto color = m_dialogs->chooseColor(this, toQColor(element->myColor()));
        if (!color)
            return;
        const std::vector<FieldEdit> edits{{{ElementField::MyColor, -1}, fromQColor(*color)}};
        if (auto* command = SetElementFieldsCommand::create(*m_session, element->id(), edits,
                                                            editText(*element, edits)))
            m_session->push(command);
    }
}

void ActionGridFrame::copyEntireGrid()
{
    const at::ActionTable* table = m_model->table();
    if (!table)
        return;
    QApplication::clipboard()->setText(QString::fromStdString(csvwriter::tabText(table->texts())));
}

std::string ActionGridFrame::csvBytes() const
{
    const at::ActionTable* table = m_model->table();
    return table ? csvwriter::csvFile(table->texts()) : std::string();
}

void ActionGridFrame::userExport(QString& initialDir)
{
    if (m_session && m_dialogs)
        exportCsvFile(*m_dialogs, this, initialDir, [this] { return csvBytes(); });
}

bool ActionGridFrame::isEditing() const
{
    return static_cast<ActionDelegate*>(m_view->itemDelegate())->openEditor() != nullptr;
}

void ActionGridFrame::commitEdits()
{
    auto* delegate = static_cast<ActionDelegate*>(m_view->itemDelegate());
    if (QWidget* editor = delegate->openEditor()) {
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

} // namespace vantrel
