// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/scenarioform.h"

#include "model/filetext.h"
#include "qpaintersurface.h"
#include "widgets/dialogprovider.h"
#include "widgets/numberentry.h"
#include "widgets/widgetsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace vantrel {

namespace {

/// A grid cell's text without the characters a project file cannot keep.
QString cellText(QString text)
{
    // The validator only looks at the text and ignores the position, so one dummy position serves
    // every call below. When the whole text passes, it is only trimmed; otherwise it is rebuilt
    // below one character at a time.
    XmlTextValidator validator;
    int position = 0;
    if (validator.validate(text, position) == QValidator::Acceptable)
        return text.trimmed();
    // Each character is judged alone, so a refused one is dropped and the rest kept. For example,
    // "1.5" followed by a form feed and "0" becomes "1.50", not an empty cell. Tabs and line
    // breaks pass the validator and are removed at the ends by the trim.
    QString kept;
    for (const QChar c : text) {
        QString one(c);
        if (validator.validate(one, position) == QValidator::Acceptable)
            kept += c;
    }
    return kept.trimmed();
}

/// Grid cells are typed through a line field that refuses control characters.
class XmlTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Text typed into a cell goes through the same validator as the name field. Pasted text
    // bypasses the editor and is filtered by cellText instead.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // The validator is added only when the default editor is a line field or a subclass of
        // one; any other editor is returned unchanged. Parenting the validator to the editor means
        // it is deleted along with the editor.
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setValidator(new XmlTextValidator(line));
        return editor;
    }
};

// Cells that were never filled hold no item, so an item is made and handed to the grid, which owns
// it from then on. Callers can therefore always set text or flags without checking for null.
QTableWidgetItem* gridItem(QTableWidget& grid, int row, int column)
{
    QTableWidgetItem* item = grid.item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid.setItem(row, column, item);
    }
    return item;
}

// Reads without creating items. It gives an empty text both for a cell that was never filled and
// for a position outside the grid, such as row -1 when there is no current cell.
QString gridText(const QTableWidget& grid, int row, int column)
{
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
}

} // namespace

// The grid starts with InitialRows rows and two columns. Whenever an edit or paste leaves a cell
// non-empty, itemChanged grows the grid so that SpareRows blank rows stay below that row. Clearing
// a cell never shrinks it.
ScenarioValueGrid::ScenarioValueGrid(QWidget* parent) : QTableWidget(InitialRows, 2, parent)
{
    setObjectName(QStringLiteral("scenarioValuesGrid"));
    setHorizontalHeaderLabels({QStringLiteral("Year"), QStringLiteral("Value")});
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setVisible(false);
    setItemDelegate(new XmlTextDelegate(this));
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!item->text().isEmpty())
            keepSpareRows(item->row());
    });
}

// The grid only ever grows. With 100 rows and SpareRows 10, filling row 89 leaves rows 90 to 99
// blank, so nothing changes. Filling row 90 gives 90 + 10 >= 100, so the count becomes 101, and
// rows 91 to 100 are again ten blank rows.
void ScenarioValueGrid::keepSpareRows(int filledRow)
{
    if (filledRow + SpareRows >= rowCount())
        setRowCount(filledRow + SpareRows + 1);
}

void ScenarioValueGrid::pasteText(const QString& text)
{
    // Windows and old Mac line ends become "\n", so "1\r\n2\r" splits into the same rows as
    // "1\n2\n". Only one final newline is dropped, since spreadsheets end a copied block with one.
    // A second trailing newline still yields a blank row, which pastes empty texts.
    QString block = text;
    block.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (block.endsWith(u'\n'))
        block.chop(1);
    if (block.isEmpty())
        return;
    // With no current cell, currentRow and currentColumn are -1, and the paste starts at the
    // top-left cell.
    const int top = std::max(0, currentRow());
    const int left = std::max(0, currentColumn());
    const QStringList lines = block.split(u'\n');
    // Rows are added before writing, so every target row exists. Pasting three lines at row 95 of
    // 100 calls keepSpareRows(97) and grows the grid to 108 rows.
    keepSpareRows(top + static_cast<int>(lines.size()) - 1);
    for (int r = 0; r < lines.size(); ++r) {
        const QStringList cells = lines[r].split(u'\t');
        // Columns beyond the grid's two are dropped: three tab-separated texts pasted into the
        // value column keep only the first.
        for (int c = 0; c < cells.size() && left + c < columnCount(); ++c) {
            QTableWidgetItem* item = gridItem(*this, top + r, left + c);
            // Fixed cells such as the begin-year cell keep their text. An empty pasted cell still
            // overwrites an editable one with an empty text.
            if (item->flags().testFlag(Qt::ItemIsEditable))
                item->setText(cellText(cells[c]));
        }
    }
}

// With nothing selected, the current cell alone is copied.
QString ScenarioValueGrid::selectedText() const
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty())
        return gridText(*this, currentRow(), currentColumn());
    // The block that spans every selected cell, as a spreadsheet copies it.
    int top = rowCount();
    int bottom = -1;
    int left = columnCount();
    int right = -1;
    for (const QTableWidgetSelectionRange& r : ranges) {
        top = std::min(top, r.topRow());
        bottom = std::max(bottom, r.bottomRow());
        left = std::min(left, r.leftColumn());
        right = std::max(right, r.rightColumn());
    }
    QStringList lines;
    for (int row = top; row <= bottom; ++row) {
        QStringList cells;
        for (int column = left; column <= right; ++column)
            cells << gridText(*this, row, column);
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n');
}

void ScenarioValueGrid::keyPressEvent(QKeyEvent* event)
{
    // While a cell editor is open, the editor handles copy and paste for its own text, so the
    // grid-wide versions apply only outside editing.
    if (state() != QAbstractItemView::EditingState) {
        if (event == QKeySequence::Paste) {
            pasteText(QApplication::clipboard()->text());
            event->accept();
            return;
        }
        if (event == QKeySequence::Copy) {
            QApplication::clipboard()->setText(selectedText());
            event->accept();
            return;
        }
    }
    // Every other key, and copy and paste during editing, keep the table's default handling.
    QTableWidget::keyPressEvent(event);
}

AddScenarioForm::AddScenarioForm(DialogProvider& dialogs, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("addScenarioForm"));
    setWindowTitle(QStringLiteral("Add Scenario"));
    resize(690, 460);

    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("scenarioNameEdit"));
    // The scenario name refuses the same characters as the grid cells.
    m_name->setValidator(new XmlTextValidator(m_name));
    // The button starts with no text; setUp's call to showColor gives it either "None" or the
    // colour swatch.
    m_colorButton = sideButton({}, "colorButton");
    m_colorButton->setToolTip(QStringLiteral("Choose the colour"));
    auto* nameGroup = new QGroupBox(QStringLiteral("Scenario name and color"));
    auto* nameRow = new QHBoxLayout(nameGroup);
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_colorButton);

    m_grid = new ScenarioValueGrid;
    m_valuesGroup = new QGroupBox(QStringLiteral("ScenarioValues"));
    auto* valuesLayout = new QVBoxLayout(m_valuesGroup);
    valuesLayout->addWidget(m_grid);

    m_costsGroup = new QGroupBox(QStringLiteral("Economic Parameters"));
    auto* costsForm = new QFormLayout(m_costsGroup);
    // The labels, the object names and m_parameters are indexed alike. The same index is used by
    // settings() for the parameter values and by accept() when the settings check names a
    // parameter, so all of them must keep one order.
    const std::array<const char*, ScenarioTable::ParameterCount> labels = {
        "Discount Rate [%]", "Economic Growth Rate [%]", "Factor Initial Costs [%]",
        "Factor Transfer Costs [%]", "Factor Recurrent Costs [%]"};
    const std::array<const char*, ScenarioTable::ParameterCount> names = {
        "discountRateEdit", "growthRateEdit", "factorInitialCostsEdit", "factorTransferCostsEdit",
        "factorRecurrentCostsEdit"};
    for (std::size_t i = 0; i < m_parameters.size(); ++i) {
        auto* field = new NumberSpinBox;
        field->setObjectName(QString::fromLatin1(names[i]));
        field->setDecimals(ScenarioTable::ParameterDecimals);
        field->setSingleStep(0.1);
        // The range is symmetric, from -ParameterLimit to ParameterLimit, so negative rates can be
        // entered.
        field->setRange(-ScenarioTable::ParameterLimit, ScenarioTable::ParameterLimit);
        field->setAlignment(Qt::AlignRight);
        m_parameters[i] = field;
        costsForm->addRow(QString::fromLatin1(labels[i]), field);
    }

    auto* columns = new QHBoxLayout;
    columns->addWidget(m_valuesGroup, 1);
    columns->addWidget(m_costsGroup);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameGroup);
    layout->addLayout(columns, 1);
    // OK is wired to accept(), which is overridden below, so every check runs before the dialog
    // closes.
    layout->addWidget(okCancelButtons(this));

    // When the colour chooser is cancelled it returns nothing and the current colour stays. The
    // chooser opens on the present colour.
    connect(m_colorButton, &QPushButton::clicked, this, [this] {
        if (const auto color = m_dialogs.chooseColor(this, toQColor(m_color))) {
            m_color = fromQColor(*color);
            showColor();
        }
    });
}

// Both branches keep the same minimum width, so the button does not change size when it switches
// between the word "None" and a bare swatch.
void AddScenarioForm::showColor()
{
    // A scenario without a colour keeps none until the user chooses one.
    if (m_color == colors::None) {
        m_colorButton->setText(QStringLiteral("None"));
        m_colorButton->setStyleSheet(QStringLiteral("min-width: 60px;"));
        return;
    }
    m_colorButton->setText({});
    m_colorButton->setStyleSheet(
        QStringLiteral("background-color: %1; min-width: 60px;").arg(toQColor(m_color).name()));
}

// The two checks are stored so that accept() can use them. Leaving either one empty skips that
// check.
void AddScenarioForm::setUp(const ScenarioTable::ScenarioSettings& settings,
                            const ScenarioValueList& values, int beginYear, bool year0Editable,
                            bool valuesVisible, bool costsAnalysisVisible, ListCheck check,
                            SettingsCheck settingsCheck)
{
    m_check = std::move(check);
    m_settingsCheck = std::move(settingsCheck);
    m_name->setText(toQString(settings.name));
    m_color = settings.color;
    showColor();
    for (std::size_t i = 0; i < m_parameters.size(); ++i)
        m_parameters[i]->setExactValue(settings.parameters[i]);
    m_costsGroup->setVisible(costsAnalysisVisible);
    m_valuesGroup->setVisible(valuesVisible);

    // The begin-year row is the grid's first row whatever the list holds; a list that does not
    // start at the begin year leaves its value blank and follows below it.
    // Values come as the table keeps them and are shown as the user types them, with the
    // regional decimal separator: a dialog confirmed as it was reads back the same numbers.
    const auto shown = [](const std::string& text) {
        // NaN serves as the marker for text that does not read as a number. Such text is shown
        // exactly as stored, so that OK reports it instead of silently blanking it.
        const double v = fileTextToFloatDef(text, std::numeric_limits<double>::quiet_NaN());
        return std::isnan(v) ? toQString(text) : numberText(v);
    };
    auto rest = values.begin();
    QString year0Value;
    if (rest != values.end()) {
        bool ok = false;
        // toInt gives 0 when it fails, so without the ok test an unreadable first year would count
        // as the begin year whenever beginYear is 0.
        if (toQString(rest->year).trimmed().toInt(&ok) == beginYear && ok) {
            year0Value = shown(rest->value);
            ++rest;
        }
    }
    // The number of list entries that get rows of their own below the begin-year row.
    const int listed = static_cast<int>(values.end() - rest);
    {
        // Signals are blocked so that filling the cells does not call keepSpareRows on every item.
        // The row count is set once here instead.
        const QSignalBlocker blocker(m_grid);
        m_grid->clearContents();
        // For example, 120 further entries give max(100, 1 + 120 + 10) = 131 rows: the begin-year
        // row, the entries, and ten blank rows.
        m_grid->setRowCount(
            std::max(ScenarioValueGrid::InitialRows, 1 + listed + ScenarioValueGrid::SpareRows));
        const QBrush fixed = palette().brush(QPalette::Button);
        QTableWidgetItem* year0 = gridItem(*m_grid, 0, 0);
        year0->setText(QString::number(beginYear));
        // Leaving out ItemIsEditable both stops typing and makes pasteText skip the cell. The
        // button-coloured background marks it as fixed.
        year0->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        year0->setBackground(fixed);
        QTableWidgetItem* value0 = gridItem(*m_grid, 0, 1);
        value0->setText(year0Value);
        if (!year0Editable) {
            value0->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            value0->setBackground(fixed);
        }
        // The remaining entries follow from row 1 in the list's own order, with their years as
        // given.
        for (int row = 1; rest != values.end(); ++rest, ++row) {
            gridItem(*m_grid, row, 0)->setText(toQString(rest->year));
            gridItem(*m_grid, row, 1)->setText(shown(rest->value));
        }
    }
    // Paste starts at the first value that can be typed: row 0 when the begin-year value is
    // editable, otherwise row 1.
    m_grid->setCurrentCell(year0Editable ? 0 : 1, 1);
    // Selecting the whole name means that typing replaces it.
    m_name->setFocus();
    m_name->selectAll();
}

ScenarioTable::ScenarioSettings AddScenarioForm::settings() const
{
    ScenarioTable::ScenarioSettings result;
    // The name is returned as typed, untrimmed. The colour is whatever was last chosen, which
    // includes colors::None.
    result.name = toStdString(m_name->text());
    result.color = m_color;
    for (std::size_t i = 0; i < m_parameters.size(); ++i)
        result.parameters[i] = m_parameters[i]->exactValue();
    return result;
}

// Every row is returned, including blank ones as pairs of empty texts, so a row's index here
// matches its grid row. This matters because problem->row is used in selectRow.
ScenarioValueList AddScenarioForm::valueList() const
{
    ScenarioValueList list;
    list.reserve(static_cast<std::size_t>(m_grid->rowCount()));
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        QString year = gridText(*m_grid, row, 0).trimmed();
        QString value = gridText(*m_grid, row, 1).trimmed();
        // What was typed by the rule for typed numbers, given as the table reads numbers.
        const TypedWholeNumber y = parseTypedWholeNumber(year.toStdString(), numberSeparators());
        if (y.value)
            year = QString::number(*y.value);
        // A readable value becomes the shortest text that reads back as the same double,
        // independent of the decimal separator used in the grid.
        if (const TypedNumber v = typedNumber(value); v.value)
            value = QString::fromStdString(shortestDoubleText(*v.value));
        list.push_back({toStdString(year), toStdString(value)});
    }
    return list;
}

// Only the typing of each row is judged here; whether the list makes sense is left to the table's
// check.
std::optional<ScenarioTable::ValueListProblem> AddScenarioForm::typingProblem() const
{
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const QString year = gridText(*m_grid, row, 0).trimmed();
        const QString value = gridText(*m_grid, row, 1).trimmed();
        // A row with no value is skipped even when it has a year. A value with an empty year
        // passes here and is left to the list check.
        if (value.isEmpty())
            continue;
        // Rows are numbered from 1 in the message, while the returned row index stays 0-based for
        // selectRow.
        const QString where = QStringLiteral("Row %1 of the value list: ").arg(row + 1);
        if (!year.isEmpty()) {
            const TypedWholeNumber y =
                parseTypedWholeNumber(year.toStdString(), numberSeparators());
            if (!y.value)
                return ScenarioTable::ValueListProblem{row, toStdString(where) + y.refusal};
        }
        if (const TypedNumber v = typedNumber(value); !v.value)
            return ScenarioTable::ValueListProblem{row, toStdString(where) + v.refusal};
    }
    return std::nullopt;
}

void AddScenarioForm::selectRow(int row)
{
    // The old selection is cleared first so that only the faulty row is highlighted. The grid gets
    // the focus so the row can be seen and edited at once.
    m_grid->clearSelection();
    m_grid->setCurrentCell(row, 1);
    m_grid->selectRow(row);
    m_grid->setFocus();
}

// Checks run in a fixed order, and the first refusal stops the rest: the spin boxes' typed
// numbers, then the name and parameters, then the typing of each row, and only when that passes
// the table's judgement of the normalised list.
void AddScenarioForm::accept()
{
    const QList<QAbstractSpinBox*> numbers(m_parameters.begin(), m_parameters.end());
    if (!typedNumbersAccepted(this, numbers, m_dialogs))
        return;
    // A refusal keeps the dialog open on the field at fault, with everything typed.
    if (m_settingsCheck)
        if (const auto wrong = m_settingsCheck(settings())) {
            m_dialogs.message(this, MessageKind::Warning, toQString(wrong->message));
            // The settings check points either at one parameter, by its index into m_parameters,
            // or, when it names none, at the name field.
            QWidget* field = wrong->parameter
                                 ? static_cast<QWidget*>(
                                       m_parameters[static_cast<std::size_t>(*wrong->parameter)])
                                 : static_cast<QWidget*>(m_name);
            field->setFocus();
            return;
        }
    auto problem = typingProblem();
    // The list check is skipped after a typing problem, since valueList would carry the unreadable
    // text unchanged.
    if (!problem && m_check)
        problem = m_check(valueList());
    if (problem) {
        m_dialogs.message(this, MessageKind::Warning, toQString(problem->message));
        selectRow(problem->row);
        return;
    }
    // The dialog closes only after every check has passed.
    QDialog::accept();
}

} // namespace vantrel
