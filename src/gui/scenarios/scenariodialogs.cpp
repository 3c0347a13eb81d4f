// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenarios/scenariodialogs.h"

#include "app/dialogprovider.h"
#include "app/widgetsupport.h"
#include "model/projectyears.h"
#include "qpaintersurface.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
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
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace vantrel {

namespace {

/// Widest a parameter field goes; a percentage beyond it means nothing for a cost analysis.
constexpr double ParameterLimit = 1e9;

QPushButton* sideButton(const QString& text, const char* name)
{
    // The caller passes the object name as Latin-1 text. An empty text gives a button that shows
    // only its style sheet.
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    // Return must reach OK, not the button that happens to have the focus.
    button->setAutoDefault(false);
    return button;
}

/// A grid cell's text without the characters a project file cannot keep.
QString cellText(QString text)
{
    // If the validator accepts the whole text, it is only trimmed. Otherwise each character is
    // checked alone and kept only if accepted, then the result is trimmed, so a cell loses just
    // its refused characters.
    XmlTextValidator validator;
    // validate needs a cursor position by reference; the same variable is reused for every
    // one-character check.
    int position = 0;
    if (validator.validate(text, position) == QValidator::Acceptable)
        return text.trimmed();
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
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // The default editor is kept. Only a line editor gets the validator, which the editor owns
        // and frees with itself.
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setValidator(new XmlTextValidator(line));
        return editor;
    }
};

QTableWidgetItem* gridItem(QTableWidget& grid, int row, int column)
{
    // QTableWidget has no item for a cell that was never set; one is made here so callers can set
    // text and flags on it.
    QTableWidgetItem* item = grid.item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid.setItem(row, column, item);
    }
    return item;
}

QString gridText(const QTableWidget& grid, int row, int column)
{
    const QTableWidgetItem* item = grid.item(row, column);
    // A cell that was never set reads as an empty string.
    return item ? item->text() : QString();
}

} // namespace

ScenarioValueGrid::ScenarioValueGrid(QWidget* parent) : QTableWidget(InitialRows, 2, parent)
{
    setObjectName(QStringLiteral("scenarioValuesGrid"));
    setHorizontalHeaderLabels({QStringLiteral("Year"), QStringLiteral("Value")});
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setVisible(false);
    setItemDelegate(new XmlTextDelegate(this));
    // Only a non-empty text grows the grid. Clearing a cell never removes rows.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!item->text().isEmpty())
            keepSpareRows(item->row());
    });
}

void ScenarioValueGrid::keepSpareRows(int filledRow)
{
    // After this there are at least SpareRows rows below filledRow. With 100 rows, filling row 95
    // gives 106 rows (96 to 105 blank); filling row 80 leaves 100.
    if (filledRow + SpareRows >= rowCount())
        setRowCount(filledRow + SpareRows + 1);
}

void ScenarioValueGrid::pasteText(const QString& text)
{
    QString block = text;
    // CRLF and lone CR line breaks both become LF, so blocks copied from any platform split into
    // the same lines.
    block.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // A block copied with a final line break would otherwise paste one extra empty line.
    if (block.endsWith(u'\n'))
        block.chop(1);
    if (block.isEmpty())
        return;
    // With no current cell, currentRow and currentColumn are -1, and pasting starts at the
    // top-left cell.
    const int top = std::max(0, currentRow());
    const int left = std::max(0, currentColumn());
    const QStringList lines = block.split(u'\n');
    // Rows are added before writing, so every pasted line has a row and spare rows remain below
    // the last one.
    keepSpareRows(top + static_cast<int>(lines.size()) - 1);
    for (int r = 0; r < lines.size(); ++r) {
        const QStringList cells = lines[r].split(u'\t');
        // Cells beyond the last column are dropped. Pasting "2020\t5" with the cursor in the value
        // column writes only "2020".
        for (int c = 0; c < cells.size() && left + c < columnCount(); ++c) {
            QTableWidgetItem* item = gridItem(*this, top + r, left + c);
            // The fixed begin-year cells set up in setUp lack ItemIsEditable, so a paste leaves
            // them as they are; newly made items are editable.
            if (item->flags().testFlag(Qt::ItemIsEditable))
                item->setText(cellText(cells[c]));
        }
    }
}

void ScenarioValueGrid::keyPressEvent(QKeyEvent* event)
{
    // While a cell is being edited, Paste goes to its line editor; otherwise the clipboard is
    // spread over the grid.
    if (event == QKeySequence::Paste && state() != QAbstractItemView::EditingState) {
        pasteText(QApplication::clipboard()->text());
        event->accept();
        return;
    }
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
    m_name->setValidator(new XmlTextValidator(m_name));
    // The button has no text; showColor paints its background in the chosen colour.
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
    // The labels, the object names and the parameter fields all match by index, in ScenarioTable's
    // parameter order.
    const std::array<const char*, ScenarioTable::ParameterCount> labels = {
        "Discount Rate [%]", "Economic Growth Rate [%]", "Factor Initial Costs [%]",
        "Factor Transfer Costs [%]", "Factor Recurrent Costs [%]"};
    const std::array<const char*, ScenarioTable::ParameterCount> names = {
        "discountRateEdit", "growthRateEdit", "factorInitialCostsEdit", "factorTransferCostsEdit",
        "factorRecurrentCostsEdit"};
    for (std::size_t i = 0; i < m_parameters.size(); ++i) {
        auto* field = new QDoubleSpinBox;
        field->setObjectName(QString::fromLatin1(names[i]));
        field->setDecimals(1);
        field->setSingleStep(0.1);
        // Fields show one decimal, so settings() must tell untouched values from typed ones.
        field->setRange(-ParameterLimit, ParameterLimit);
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
    layout->addWidget(okCancelButtons(this));

    connect(m_colorButton, &QPushButton::clicked, this, [this] {
        // A cancelled colour chooser returns nothing and the colour stays as it was.
        if (const auto color = m_dialogs.chooseColor(this, toQColor(m_color))) {
            m_color = fromQColor(*color);
            showColor();
        }
    });
}

void AddScenarioForm::showColor()
{
    m_colorButton->setStyleSheet(
        QStringLiteral("background-color: %1; min-width: 60px;").arg(toQColor(m_color).name()));
}

void AddScenarioForm::setUp(const ScenarioTable::ScenarioSettings& settings,
                            const ScenarioValueList& values, int beginYear, bool year0Editable,
                            bool valuesVisible, bool costsAnalysisVisible)
{
    m_name->setText(toQString(settings.name));
    // A scenario without a colour is shown and edited as black.
    m_color = settings.color == colors::None ? colors::Black : settings.color;
    showColor();
    // Kept so settings() can return an untouched value with all its decimals.
    m_originalParameters = settings.parameters;
    for (std::size_t i = 0; i < m_parameters.size(); ++i)
        m_parameters[i]->setValue(settings.parameters[i]);
    m_costsGroup->setVisible(costsAnalysisVisible);
    m_valuesGroup->setVisible(valuesVisible);

    // The begin-year row is the grid's first row whatever the list holds; a list that does not
    // start at the begin year leaves its value blank and follows below it.
    auto rest = values.begin();
    QString year0Value;
    if (rest != values.end()) {
        bool ok = false;
        // Only the first entry is checked. The ok test stops unparsable text, which toInt reads as
        // 0, from matching a begin year of 0. With begin year 2020, ("2020","3"),("2025","4") puts
        // 3 in row 0 and 2025 in row 1; a list starting at 2021 leaves row 0's value blank.
        if (toQString(rest->year).trimmed().toInt(&ok) == beginYear && ok) {
            year0Value = toQString(rest->value);
            ++rest;
        }
    }
    // listed counts the entries still to go below the begin-year row.
    const int listed = static_cast<int>(values.end() - rest);
    {
        // Signals are blocked, so filling cells does not call keepSpareRows cell by cell; the row
        // count is set directly below.
        const QSignalBlocker blocker(m_grid);
        m_grid->clearContents();
        // The row count is the begin-year row, the listed rows and the spare rows, but never under
        // InitialRows. 120 listed entries give 131 rows; 5 give 100.
        m_grid->setRowCount(
            std::max(ScenarioValueGrid::InitialRows, 1 + listed + ScenarioValueGrid::SpareRows));
        const QBrush fixed = palette().brush(QPalette::Button);
        QTableWidgetItem* year0 = gridItem(*m_grid, 0, 0);
        year0->setText(QString::number(beginYear));
        // Without ItemIsEditable the year cell cannot be typed into, and the button background
        // marks it as fixed.
        year0->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        year0->setBackground(fixed);
        QTableWidgetItem* value0 = gridItem(*m_grid, 0, 1);
        value0->setText(year0Value);
        if (!year0Editable) {
            value0->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            value0->setBackground(fixed);
        }
        for (int row = 1; rest != values.end(); ++rest, ++row) {
            gridItem(*m_grid, row, 0)->setText(toQString(rest->year));
            gridItem(*m_grid, row, 1)->setText(toQString(rest->value));
        }
    }
    // The cursor starts on the first value cell that can be typed into.
    m_grid->setCurrentCell(year0Editable ? 0 : 1, 1);
    m_name->setFocus();
    m_name->selectAll();
}

ScenarioTable::ScenarioSettings AddScenarioForm::settings() const
{
    ScenarioTable::ScenarioSettings result;
    result.name = toStdString(m_name->text());
    result.color = m_color;
    for (std::size_t i = 0; i < m_parameters.size(); ++i) {
        const double original = m_originalParameters[i];
        const double shown = m_parameters[i]->value();
        // A field still showing the original rounded to one decimal counts as untouched, and the
        // original comes back. An original 2.345 shows 2.3 and returns 2.345 if left alone; typing
        // 2.4 returns 2.4.
        result.parameters[i] =
            std::abs(shown - std::round(original * 10.0) / 10.0) < 1e-9 ? original : shown;
    }
    return result;
}

ScenarioValueList AddScenarioForm::valueList() const
{
    ScenarioValueList list;
    list.reserve(static_cast<std::size_t>(m_grid->rowCount()));
    // Every row is listed, blank ones included; both texts are trimmed.
    for (int row = 0; row < m_grid->rowCount(); ++row)
        list.push_back({toStdString(gridText(*m_grid, row, 0).trimmed()),
                        toStdString(gridText(*m_grid, row, 1).trimmed())});
    return list;
}

DeleteScenarioDialogForm::DeleteScenarioDialogForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("deleteScenarioDialogForm"));
    setWindowTitle(QStringLiteral("Delete Scenario"));
    m_names = new QComboBox;
    m_names->setObjectName(QStringLiteral("scenarioComboBox"));
    m_names->setEditable(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select Scenario to delete")));
    layout->addWidget(m_names);
    layout->addWidget(okCancelButtons(this));
}

void DeleteScenarioDialogForm::setScenarioNames(const QStringList& names)
{
    m_names->clear();
    m_names->addItems(names);
    // An empty list selects index -1, which selectedScenario then returns.
    m_names->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

int DeleteScenarioDialogForm::selectedScenario() const
{
    return m_names->currentIndex();
}

BeginTimeDialog::BeginTimeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("beginTimeDialog"));
    setWindowTitle(QStringLiteral("Specify Timeframe"));
    m_beginYear = new QSpinBox;
    m_beginYear->setObjectName(QStringLiteral("beginYearEdit"));
    m_beginYear->setRange(-ProjectYears::MaxAbsYear, ProjectYears::MaxAbsYear);
    m_beginYear->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_beginYear->setAlignment(Qt::AlignRight);
    m_timeSteps = new QSpinBox;
    m_timeSteps->setObjectName(QStringLiteral("timeStepsEdit"));
    // The project keeps at most MaxYearSpan year rows, begin year included.
    m_timeSteps->setRange(1, ProjectYears::MaxYearSpan - 1);
    m_endYear = new QLabel;
    m_endYear->setObjectName(QStringLiteral("endYearLabel"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Enter Begin Year"), m_beginYear);
    form->addRow(QStringLiteral("Time Steps"), m_timeSteps);
    form->addRow(QStringLiteral("End Year"), m_endYear);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(this));

    // The end-year label follows either spin box as it changes.
    connect(m_beginYear, &QSpinBox::valueChanged, this, &BeginTimeDialog::showEndYear);
    connect(m_timeSteps, &QSpinBox::valueChanged, this, &BeginTimeDialog::showEndYear);
    showEndYear();
}

void BeginTimeDialog::setBeginYearEndYear(int beginYear, int endYear)
{
    m_beginYear->setValue(beginYear);
    // Steps are the span between the years. Begin 2020 and end 2050 give 30; a span outside
    // 1..MaxYearSpan-1 is clamped by the spin box.
    m_timeSteps->setValue(endYear - beginYear);
    showEndYear();
}

void BeginTimeDialog::setAllowBeginYearEdit(bool allow)
{
    m_beginYear->setEnabled(allow);
}

int BeginTimeDialog::beginYear() const
{
    return m_beginYear->value();
}

int BeginTimeDialog::endYear() const
{
    // The end year is not stored; it is always the begin year plus the steps.
    return m_beginYear->value() + m_timeSteps->value();
}

void BeginTimeDialog::showEndYear()
{
    m_endYear->setText(QString::number(endYear()));
}

TimeColumnSettingsForm::TimeColumnSettingsForm(DialogProvider& dialogs, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("timeColumnSettingsForm"));
    setWindowTitle(QStringLiteral("Color"));
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("columnNameEdit"));
    m_name->setValidator(new XmlTextValidator(m_name));
    m_colorButton = sideButton(QStringLiteral("Color"), "colorButton");
    m_deleteButton = sideButton(QStringLiteral("Delete this Time Column"), "deleteColumnButton");
    m_buttons = okCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Name of time column")));
    layout->addWidget(m_name);
    layout->addWidget(m_colorButton);
    layout->addWidget(m_deleteButton);
    layout->addWidget(m_buttons);

    // OK follows the name as it is typed.
    connect(m_name, &QLineEdit::textChanged, this, &TimeColumnSettingsForm::updateOkState);
    connect(m_colorButton, &QPushButton::clicked, this, [this] {
        if (const auto color = m_dialogs.chooseColor(this, toQColor(m_color))) {
            m_color = fromQColor(*color);
            showColor();
        }
    });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] {
        // The flag is set and the dialog closes as accepted; the caller reads userDeleteColumn to
        // tell a deletion from OK.
        m_userDeleteColumn = true;
        QDialog::accept();
    });
}

void TimeColumnSettingsForm::setUp(const QString& name, Color color, bool canDelete)
{
    // Cleared on each setUp, so a reused dialog does not report an earlier deletion.
    m_userDeleteColumn = false;
    m_name->setText(name);
    m_color = color;
    showColor();
    setCanDeleteColumn(canDelete);
    updateOkState();
    m_name->setFocus();
    m_name->selectAll();
}

void TimeColumnSettingsForm::setCanDeleteColumn(bool canDelete)
{
    m_deleteButton->setEnabled(canDelete);
}

QString TimeColumnSettingsForm::columnName() const
{
    return m_name->text();
}

void TimeColumnSettingsForm::showColor()
{
    m_colorButton->setStyleSheet(
        QStringLiteral("color: %1; font-weight: bold;").arg(toQColor(m_color).name()));
}

void TimeColumnSettingsForm::updateOkState()
{
    // A name of only spaces keeps OK disabled, as does an empty one.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!m_name->text().trimmed().isEmpty());
}

CostColDialog::CostColDialog(DialogProvider& dialogs, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("costColDialog"));
    setWindowTitle(QStringLiteral("Costs Column"));
    m_timeColumn = new QComboBox;
    m_timeColumn->setObjectName(QStringLiteral("timeColumnComboBox"));
    m_timeColumn->setEditable(false);
    m_year = new QSpinBox;
    m_year->setObjectName(QStringLiteral("yearEdit"));
    // Any int may be entered; accept refuses only -1.
    m_year->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    m_year->setAlignment(Qt::AlignRight);
    m_deleteButton = sideButton(QStringLiteral("Delete this Cost Column"), "deleteColumnButton");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Based on time column"), m_timeColumn);
    form->addRow(QStringLiteral("Costs calculated for year"), m_year);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_deleteButton);
    layout->addWidget(okCancelButtons(this));

    connect(m_deleteButton, &QPushButton::clicked, this, [this] {
        // QDialog::accept is called directly, so a deletion goes through even when the year field
        // holds -1, which the override would refuse.
        m_userDeleteColumn = true;
        QDialog::accept();
    });
}

void CostColDialog::setUp(const QString& caption, const QStringList& columnCaptions, int timeColumn,
                          int year, bool canDelete)
{
    m_userDeleteColumn = false;
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Costs Column") : caption);
    m_timeColumn->clear();
    m_timeColumn->addItems(columnCaptions);
    const bool listed = timeColumn >= 0 && timeColumn < columnCaptions.size();
    // An index outside the captions selects the first, or nothing when there are none; timeColumn
    // then returns -1.
    m_timeColumn->setCurrentIndex(listed ? timeColumn : (columnCaptions.isEmpty() ? -1 : 0));
    m_year->setValue(year);
    setCanDeleteColumn(canDelete);
    m_year->setFocus();
    m_year->selectAll();
}

void CostColDialog::setCanDeleteColumn(bool canDelete)
{
    m_deleteButton->setEnabled(canDelete);
}

int CostColDialog::timeColumn() const
{
    return m_timeColumn->currentIndex();
}

int CostColDialog::year() const
{
    return m_year->value();
}

void CostColDialog::accept()
{
    // The project file reads year -1 as a cost column without a year and leaves it out on
    // reopening, so the column would be lost.
    if (year() == -1) {
        // The warning leaves the dialog open with the year focused, so the user can change it
        // before accepting.
        m_dialogs.message(this, MessageKind::Warning,
                          QStringLiteral("The year -1 cannot be kept in the project file. "
                                         "Please choose another year."));
        m_year->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace vantrel
