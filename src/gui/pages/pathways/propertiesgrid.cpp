// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/pathways/propertiesgrid.h"

#include "map/elementswatch.h"
#include "model/element.h"
#include "qpaintersurface.h"
#include "widgets/keyboard.h"
#include "widgets/numberentry.h"
#include "widgets/widgetsupport.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QStyledItemDelegate>

namespace vantrel {

namespace ep = elementproperties;

namespace {

// Shows an element's properties as two-column rows and turns the user's input into signals. The
// map view hands over the row descriptions through showRows, and fillRow builds the items from
// them. PropertiesDelegate opens a per-row editor on the value column, reports it through
// noteOpenEditor, and turns a finished edit into textEdited. Clicks, Space/F2 and check-box
// changes become colorClicked or dimmedToggled. The grid never changes the element itself: m_rows
// stays as given until the next showRows, and m_filling keeps the grid's own fills from being
// reported as user edits.
constexpr int ValueColumn = 1;

/// The row editor: its spin buttons (and arrow keys and wheel) move the element at once,
/// typed text is taken when editing ends.
class RowSpinBox : public WholeNumberSpinBox {
public:
    RowSpinBox(QWidget* parent, PropertiesGrid* grid) : WholeNumberSpinBox(parent), m_grid(grid) {}

    // The base step runs first, so value() already holds the stepped number when rowSpun is
    // emitted. Typed text is not reported here; it arrives later through setModelData.
    void stepBy(int steps) override
    {
        WholeNumberSpinBox::stepBy(steps);
        emit m_grid->rowSpun(value());
    }

private:
    PropertiesGrid* m_grid;
};

/// Editors and painting of the value cells.
class PropertiesDelegate : public QStyledItemDelegate {
public:
    explicit PropertiesDelegate(PropertiesGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // Every editor is recorded with the grid, so that commitOpenEditor can later commit and
        // close the one still open.
        QWidget* editor = makeEditor(parent, option, index);
        m_grid->noteOpenEditor(editor);
        return editor;
    }

    QWidget* makeEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const
    {
        const ep::Row* row = rowAt(index);
        // Label cells and out-of-range rows get no editor at all.
        if (!row)
            return nullptr;
        switch (row->editor) {
        case ep::Editor::Text:
        // Text and number rows share one line edit with the same validator; only the alignment
        // differs.
        case ep::Editor::Number: {
            auto* edit = new QLineEdit(parent);
            edit->setObjectName(QStringLiteral("propertyEditor"));
            edit->setValidator(new XmlTextValidator(edit));
            edit->setAlignment(row->editor == ep::Editor::Number ? Qt::AlignRight : Qt::AlignLeft);
            return edit;
        }
        case ep::Editor::List: {
            auto* list = new QComboBox(parent);
            list->setObjectName(QStringLiteral("propertyEditor"));
            list->addItems(
                {QString::fromLatin1(ep::CombineText), QString::fromLatin1(ep::SequenceText)});
            // Choosing an entry takes effect at once.
            connect(list, &QComboBox::activated, this, [this, list] {
                // The signals are non-const members, while this lambda was created inside a const
                // method.
                auto* self = const_cast<PropertiesDelegate*>(this);
                emit self->commitData(list);
                emit self->closeEditor(list);
            });
            return list;
        }
        case ep::Editor::Spin: {
            auto* spin = new RowSpinBox(parent, m_grid);
            spin->setObjectName(QStringLiteral("propertyEditor"));
            spin->setRange(ep::MinYCoord, ep::MaxYCoord);
            spin->setAlignment(Qt::AlignRight);
            return spin;
        }
        // These kinds are normally not editable (see fillRow), so the default editor is only a
        // fallback.
        case ep::Editor::None:
        case ep::Editor::ColorChooser:
        case ep::Editor::CheckBox:
            break;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const ep::Row* row = rowAt(index);
        if (!row)
            return;
        const QString text = toQString(row->editValue);
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->setText(text);
        } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
            // findText returns -1 for a stored text that is neither entry; std::max turns that
            // into the first entry instead of an empty selection.
            list->setCurrentIndex(std::max(0, static_cast<int>(list->findText(text))));
        } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            // A row stored beyond the spin buttons' range is shown as it is, not clamped.
            const int value = text.toInt();
            // The range is only widened: with a range of [a, b] and a stored value above b, the
            // maximum becomes that value, so setValue does not clamp it.
            spin->setRange(std::min(spin->minimum(), value), std::max(spin->maximum(), value));
            spin->setValue(value);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        QString text;
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            text = edit->text();
        else if (auto* list = qobject_cast<QComboBox*>(editor))
            text = list->currentText();
        else if (auto* spin = qobject_cast<QSpinBox*>(editor))
            // What was typed, so that a text that is no row is refused by name, not dropped.
            text = spin->cleanText();
        else
            return;
        // An editor left as it started writes nothing, whatever the cell shows.
        const ep::Row* row = rowAt(index);
        // The comparison is against the row's editValue, not the displayed value text. For a row
        // with no description (null row), the text is always emitted.
        if (row && text == toQString(row->editValue))
            return;
        // The grid shows the model; the map view takes the text into the element and refills.
        emit m_grid->textEdited(index.row(), text);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const ep::Row* row = rowAt(index);
        const Element* element = m_grid->element();
        // Only the colour row, while an element is available, gets a swatch; every other cell
        // paints as usual.
        if (!row || row->kind != ep::Kind::Color || !element) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
        // The swatch sits 2 pixels inside the cell.
        const QRect r = option.rect.adjusted(2, 2, -2, -2);
        painter->save();
        QPainterSurface surface(*painter);
        // QRect's right() and bottom() are inclusive, so 1 is added to pass the edges one past the
        // last pixel. A rect with left 10 and width 50 has right() 59, and 60 is passed.
        drawElementSwatchInBox(*element, surface, r.left(), r.top(), r.right() + 1, r.bottom() + 1);
        painter->restore();
    }

private:
    const ep::Row* rowAt(const QModelIndex& index) const
    {
        const auto& rows = m_grid->rows();
        // Only the value column has a row description; the label column and indexes outside m_rows
        // give nullptr.
        if (index.column() != ValueColumn || index.row() < 0 ||
            index.row() >= static_cast<int>(rows.size()))
            return nullptr;
        return &rows[static_cast<std::size_t>(index.row())];
    }

    PropertiesGrid* m_grid;
};

} // namespace

// The grid starts with no rows and two columns. Rows come only from showRows.
PropertiesGrid::PropertiesGrid(QWidget* parent) : QTableWidget(0, 2, parent)
{
    setObjectName(QStringLiteral("propertiesGrid"));
    setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    verticalHeader()->hide();
    // One line per property; a long caption is elided rather than cut off mid-line.
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    // The side panel is narrow: both columns share its width and long texts are elided.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Header clicks would select or sort nothing useful here.
    horizontalHeader()->setSectionsClickable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts on a click (see onCellClicked) or on typing into the current cell.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new PropertiesDelegate(this));
    connect(this, &QTableWidget::cellClicked, this, &PropertiesGrid::onCellClicked);
    // Space or F2 on the colour row chooses the colour, as a click does.
    onKeys(this, {Qt::Key_Space, Qt::Key_F2}, [this] {
        // The key is claimed (true) only on the colour row; on any other row the lambda returns
        // false.
        const int row = currentRow();
        if (row < 0 || row >= static_cast<int>(m_rows.size()) ||
            m_rows[static_cast<std::size_t>(row)].kind != ep::Kind::Color)
            return false;
        onCellClicked(row, ValueColumn);
        return true;
    });
    // Connected last, and filtered by m_filling in onItemChanged, because setCheckState in fillRow
    // also emits itemChanged.
    connect(this, &QTableWidget::itemChanged, this, &PropertiesGrid::onItemChanged);
}

void PropertiesGrid::commitOpenEditor()
{
    // The editor is closed by the view once editing ends; a pointer still alive is one open.
    if (QWidget* editor = m_openEditor.data()) {
        // The pointer is cleared before committing, so a second call, or one reached again through
        // the commit, finds nothing to do.
        m_openEditor.clear();
        // commitData runs the delegate's setModelData, which emits textEdited unless the text is
        // unchanged.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

int PropertiesGrid::rowOf(ep::Kind kind, int timeColumn) const
{
    // Linear search that returns the first match. With the default timeColumn of -1, only rows
    // whose timeColumn is -1 match.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].kind == kind && m_rows[i].timeColumn == timeColumn)
            return static_cast<int>(i);
    return -1;
}

void PropertiesGrid::showRows(ElementId element, std::vector<ep::Row> rows, const QString& swatch)
{
    // Stays set for the whole fill, so that check states written by fillRow are not reported as
    // dimmedToggled.
    m_filling = true;
    const bool sameElement =
        element != ElementId::None && element == m_shownElementId && rows.size() == m_rows.size();
    m_rows = std::move(rows);
    if (!sameElement) {
        // Another element: an editor still open belongs to the old one and must not end in the
        // new one.
        setRowCount(0);
        setRowCount(static_cast<int>(m_rows.size()));
    }
    m_shownElementId = element;
    // Stored before the loop because fillRow reads m_swatch for the colour row.
    m_swatch = swatch;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        fillRow(static_cast<int>(i), m_rows[i]);
    m_filling = false;
}

void PropertiesGrid::fillRow(int row, const ep::Row& shown)
{
    QTableWidgetItem* label = item(row, 0);
    // Items are created only when missing, so an in-place refill keeps the existing items and any
    // editor on them.
    if (!label) {
        label = new QTableWidgetItem;
        // The label cell is enabled but neither selectable nor editable.
        label->setFlags(Qt::ItemIsEnabled);
        label->setBackground(palette().button());
        setItem(row, 0, label);
    }
    label->setText(toQString(shown.label));
    label->setForeground(shown.labelColor ? QBrush(toQColor(*shown.labelColor))
                                          : palette().buttonText());

    QTableWidgetItem* value = item(row, ValueColumn);
    if (!value) {
        value = new QTableWidgetItem;
        setItem(row, ValueColumn, value);
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    switch (shown.editor) {
    case ep::Editor::Text:
    case ep::Editor::List:
    case ep::Editor::Spin:
    case ep::Editor::Number:
        flags |= Qt::ItemIsEditable;
        // A colour chooser row is not editable in the grid; clicking it goes through onCellClicked
        // to colorClicked.
        break;
    case ep::Editor::CheckBox:
        flags |= Qt::ItemIsUserCheckable;
        break;
    case ep::Editor::None:
    case ep::Editor::ColorChooser:
        break;
    }
    value->setFlags(flags);
    value->setText(toQString(shown.value));
    value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setBackground(shown.background ? QBrush(toQColor(*shown.background)) : palette().base());
    if (shown.editor == ep::Editor::CheckBox)
        value->setCheckState(shown.checked ? Qt::Checked : Qt::Unchecked);
    // Rows other than the colour row get an empty value, so a reused item does not keep an earlier
    // swatch.
    value->setData(SwatchRole, shown.kind == ep::Kind::Color ? QVariant(m_swatch) : QVariant());
}

void PropertiesGrid::onCellClicked(int row, int column)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    const ep::Row& shown = m_rows[static_cast<std::size_t>(row)];
    // A colour row is handled in either column and never opens a cell editor. It only emits when
    // its editor is ColorChooser.
    if (shown.kind == ep::Kind::Color) {
        if (shown.editor == ep::Editor::ColorChooser)
            emit colorClicked();
        return;
    }
    QTableWidgetItem* value = item(row, ValueColumn);
    // Editing opens only for a click on the value column of an editable cell.
    if (column == ValueColumn && value && (value->flags() & Qt::ItemIsEditable))
        editItem(value);
}

void PropertiesGrid::onItemChanged(QTableWidgetItem* changed)
{
    if (m_filling || changed->column() != ValueColumn)
        return;
    const int row = changed->row();
    // Among the value cells, only a change on the Dimmed row is reported, as the new check state.
    if (row < 0 || row >= static_cast<int>(m_rows.size()) ||
        m_rows[static_cast<std::size_t>(row)].kind != ep::Kind::Dimmed)
        return;
    emit dimmedToggled(changed->checkState() == Qt::Checked);
}

} // namespace vantrel
