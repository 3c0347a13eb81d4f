// SPDX-License-Identifier: GPL-3.0-or-later
// The scenario and column dialogs on their own: what they show, what they hand back, and how
// they close.
#include "guitest.h"
#include "pages/scenarios/scenariodialogs.h"
#include "widgets/columndialogs.h"
#include "widgets/scenarioform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace vantrel;
using vantrel::test::FakeDialogs;
using vantrel::test::findButton;

namespace {

// A cell with no item yet counts as editable; only an item whose flags lack ItemIsEditable counts
// as locked.
bool editable(const QTableWidget& grid, int row, int column)
{
    const QTableWidgetItem* item = grid.item(row, column);
    return !item || item->flags().testFlag(Qt::ItemIsEditable);
}

/// Shows the dialog with the focus on `target`, presses `key` and returns the result.
int closeWith(QDialog& dialog, QWidget* target, Qt::Key key)
{
    // 42 is neither QDialog::Accepted (1) nor Rejected (0). If the key press neither accepts nor
    // rejects, the returned result is still 42, which the tests check for.
    dialog.setResult(42);
    dialog.show();
    target->setFocus();
    QTest::keyClick(target, key);
    // Hiding lets the next call show the same dialog again, and result() still holds what the key
    // set.
    dialog.hide();
    return dialog.result();
}

ScenarioTable::ScenarioSettings someSettings()
{
    ScenarioTable::ScenarioSettings settings;
    settings.name = "Wet";
    settings.color = rgb(0, 0, 255);
    // The first parameter has two decimals so the test can check that the editor shows it
    // unrounded; the second is later changed to 1.5.
    settings.parameters = {2.25, 1.0, 0.0, 0.0, 0.0};
    return settings;
}

} // namespace

// Each dialog is built on its own with a local FakeDialogs, without a main window, and checked for
// what it shows, what it returns and which keys close it.
class ScenarioDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { vantrel::test::pinEnvironment(); }

    void beginYearRowIsFixed()
    {
        FakeDialogs dialogs;
        AddScenarioForm form(dialogs);
        const ScenarioValueList first{{"2020", "1.00"}};
        // The stored "1.00" comes back from the grid as "1", the form a user would type.
        form.setUp(someSettings(), first, 2020, true, true, false);
        const QTableWidget& grid = *form.grid();
        QCOMPARE(grid.item(0, 0)->text(), QStringLiteral("2020"));
        // Shown as the user would type the number.
        QCOMPARE(grid.item(0, 1)->text(), QStringLiteral("1"));
        QVERIFY(!editable(grid, 0, 0));
        QVERIFY(editable(grid, 0, 1));
        QVERIFY(editable(grid, 1, 0) && editable(grid, 1, 1));
        // The current row starts on the first cell the user can change. With the begin-year value
        // editable that is row 0; in the later call it moves to row 1.
        QCOMPARE(grid.currentRow(), 0);
        // At least InitialRows rows exist even for a one-row list, leaving blank rows for typing.
        QVERIFY(grid.rowCount() >= ScenarioValueGrid::InitialRows);

        // A later scenario starts from the first one's begin-year value and cannot change it;
        // a list without the begin year leaves that row's value blank.
        const ScenarioValueList later{{"2030", "2.00"}, {"2050", "4.00"}};
        // The list starts at 2030, so row 0 shows the begin year 2020 with a blank value and the
        // list follows from row 1. Trace: row 0 is 2020/"", row 1 is 2030/"2", row 2 is 2050/"4",
        // and row 3 is one of the blank rows.
        form.setUp(someSettings(), later, 2020, false, true, false);
        QVERIFY(!editable(grid, 0, 0));
        QVERIFY(!editable(grid, 0, 1));
        QCOMPARE(grid.currentRow(), 1);
        // Numbers come back as the table reads them.
        const ScenarioValueList back = form.valueList();
        QCOMPARE(back[0], (ScenarioValueRow{"2020", ""}));
        QCOMPARE(back[1], (ScenarioValueRow{"2030", "2"}));
        QCOMPARE(back[2], (ScenarioValueRow{"2050", "4"}));
        QCOMPARE(back[3], (ScenarioValueRow{"", ""}));
    }

    void valuesAndPaste()
    {
        FakeDialogs dialogs;
        AddScenarioForm form(dialogs);
        form.setUp(someSettings(), {{"2020", "0"}}, 2020, true, true, true);
        ScenarioValueGrid& grid = *form.grid();
        grid.setCurrentCell(1, 0);
        // Tab separates columns and CRLF separates rows. Pasting at row 1, column 0 fills 2030/2.5
        // into row 1 and 2050/4 into row 2.
        QApplication::clipboard()->setText(QStringLiteral("2030\t2.5\r\n2050\t4\r\n"));
        QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
        ScenarioValueList back = form.valueList();
        QCOMPARE(back[1], (ScenarioValueRow{"2030", "2.5"}));
        QCOMPARE(back[2], (ScenarioValueRow{"2050", "4"}));

        // Pasting over the begin-year row keeps its year; a block past the last row adds rows.
        grid.setCurrentCell(0, 0);
        grid.pasteText(QStringLiteral("1999\t7"));
        QCOMPARE(form.valueList()[0], (ScenarioValueRow{"2020", "7"}));
        // Pasting two rows at the last row puts 2100/9 there and 2101/10 in a new row past the old
        // end. The grid grows by more than that one row, so the rowCount check is stricter than
        // last + 2.
        grid.setCurrentCell(grid.rowCount() - 1, 0);
        const int last = grid.rowCount() - 1;
        grid.pasteText(QStringLiteral("2100\t9\n2101\t10"));
        QVERIFY(grid.rowCount() > last + 2);
        back = form.valueList();
        QCOMPARE(back[static_cast<std::size_t>(last + 1)], (ScenarioValueRow{"2101", "10"}));
    }

    void settingsKeepUntouchedDecimals()
    {
        FakeDialogs dialogs;
        AddScenarioForm form(dialogs);
        form.setUp(someSettings(), {}, 2020, true, false, true);
        // The queued colour answers the colour dialog that the colour button opens, and settings()
        // returns it.
        dialogs.answerColor(QColor(255, 0, 0));
        form.findChild<QPushButton*>(QStringLiteral("colorButton"))->click();
        // The editors show the stored decimals (2.25, not 2.3) and step by a tenth.
        auto* discount = form.findChild<QDoubleSpinBox*>(QStringLiteral("discountRateEdit"));
        QCOMPARE(discount->text(), QStringLiteral("2.25"));
        auto* growth = form.findChild<QDoubleSpinBox*>(QStringLiteral("growthRateEdit"));
        QCOMPARE(growth->singleStep(), 0.1);
        growth->setValue(1.5);
        const auto settings = form.settings();
        QCOMPARE(settings.name, std::string("Wet"));
        QCOMPARE(settings.color, rgb(255, 0, 0));
        QCOMPARE(settings.parameters[0], 2.25);
        QCOMPARE(settings.parameters[1], 1.5);
        QVERIFY(dialogs.allAnswered());
    }

    void returnConfirmsEscapeCancels()
    {
        FakeDialogs dialogs;
        AddScenarioForm add(dialogs);
        add.setUp(someSettings(), {}, 2020, true, true, true);
        auto* name = add.findChild<QLineEdit*>(QStringLiteral("scenarioNameEdit"));
        // On a line edit, Return accepts and Escape rejects.
        QCOMPARE(closeWith(add, name, Qt::Key_Return), int(QDialog::Accepted));
        QCOMPARE(closeWith(add, name, Qt::Key_Escape), int(QDialog::Rejected));
        // On a focused button Return presses that button, as Space does.
        dialogs.answerColor(QColor(1, 2, 3));
        // The colour button has focus, so Return clicks it and opens the colour dialog, which
        // takes the queued answer. The dialog itself neither accepts nor rejects, so the result
        // stays 42.
        QCOMPARE(closeWith(add, add.findChild<QPushButton*>(QStringLiteral("colorButton")),
                           Qt::Key_Return),
                 42);
        QVERIFY(dialogs.allAnswered());
        QCOMPARE(add.settings().color, rgb(1, 2, 3));

        DeleteScenarioDialogForm remove;
        remove.setScenarioNames({QStringLiteral("Dry"), QStringLiteral("Wet")});
        QCOMPARE(remove.selectedScenario(), 0);
        // With the dialog itself focused, Return and Escape still accept and reject.
        QCOMPARE(closeWith(remove, &remove, Qt::Key_Return), int(QDialog::Accepted));
        QCOMPARE(closeWith(remove, &remove, Qt::Key_Escape), int(QDialog::Rejected));

        BeginTimeDialog time(dialogs);
        auto* steps = time.findChild<QSpinBox*>(QStringLiteral("timeStepsEdit"));
        QCOMPARE(closeWith(time, steps, Qt::Key_Return), int(QDialog::Accepted));
        QCOMPARE(closeWith(time, steps, Qt::Key_Escape), int(QDialog::Rejected));

        TimeColumnSettingsForm column(dialogs);
        column.setUp(QStringLiteral("Wet"), colors::Black, true);
        auto* columnName = column.findChild<QLineEdit*>(QStringLiteral("columnNameEdit"));
        QCOMPARE(closeWith(column, columnName, Qt::Key_Return), int(QDialog::Accepted));
        QVERIFY(!column.userDeleteColumn());
        QCOMPARE(closeWith(column, columnName, Qt::Key_Escape), int(QDialog::Rejected));
        columnName->setText(QStringLiteral("  "));
        // A name of only spaces blocks accepting, so Return leaves the 42 in place. This matches
        // the disabled OK button in timeColumnNameAndDelete.
        QCOMPARE(closeWith(column, columnName, Qt::Key_Return), 42);

        CostColDialog cost(dialogs);
        cost.setUp({}, {QStringLiteral("Wet")}, 0, 2040, true);
        auto* year = cost.findChild<QSpinBox*>(QStringLiteral("yearEdit"));
        QCOMPARE(closeWith(cost, year, Qt::Key_Return), int(QDialog::Accepted));
        QCOMPARE(closeWith(cost, year, Qt::Key_Escape), int(QDialog::Rejected));
        // None of the accept paths above raised a message, which the year check in
        // costColumnRefusesMinusOne can do.
        QVERIFY(dialogs.messages().isEmpty());
    }

    void timeframeEndYearFollows()
    {
        FakeDialogs dialogs;
        BeginTimeDialog dialog(dialogs);
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("endYearLabel"));
        // The label shows the end year passed in until the begin year or the step count changes.
        dialog.setBeginYearEndYear(2020, 2100);
        QCOMPARE(dialog.endYear(), 2100);
        QCOMPARE(label->text(), QStringLiteral("2100"));
        dialog.setBeginYearEndYear(2000, 2181);
        QCOMPARE(dialog.endYear(), 2181);
        // From here the label is the begin year plus the step count: 2000 + 50 = 2050, and after
        // the begin year changes, 2010 + 50 = 2060.
        dialog.findChild<QSpinBox*>(QStringLiteral("timeStepsEdit"))->setValue(50);
        QCOMPARE(label->text(), QStringLiteral("2050"));
        auto* begin = dialog.findChild<QSpinBox*>(QStringLiteral("beginYearEdit"));
        begin->setValue(2010);
        QCOMPARE(label->text(), QStringLiteral("2060"));
        QCOMPARE(dialog.beginYear(), 2010);
        dialog.setAllowBeginYearEdit(false);
        QVERIFY(!begin->isEnabled());
    }

    void timeColumnNameAndDelete()
    {
        FakeDialogs dialogs;
        TimeColumnSettingsForm form(dialogs);
        // With false as the last argument, the delete button starts disabled;
        // setCanDeleteColumn(true) enables it further down.
        form.setUp(QStringLiteral("Wet"), colors::Black, false);
        auto* name = form.findChild<QLineEdit*>(QStringLiteral("columnNameEdit"));
        QAbstractButton* ok = findButton(&form, QStringLiteral("OK"));
        QAbstractButton* remove = findButton(&form, QStringLiteral("Delete this Time Column"));
        QVERIFY(ok->isEnabled());
        QVERIFY(!remove->isEnabled());
        // OK is enabled only while the name has text other than spaces. " Dry " with padding
        // passes, but an empty or all-space name does not.
        name->setText(QString());
        QVERIFY(!ok->isEnabled());
        name->setText(QStringLiteral("   "));
        QVERIFY(!ok->isEnabled());
        name->setText(QStringLiteral(" Dry "));
        QVERIFY(ok->isEnabled());

        dialogs.answerColor(QColor(0, 128, 0));
        findButton(&form, QStringLiteral("Color"))->click();
        QCOMPARE(form.chartLineColor(), rgb(0, 128, 0));

        form.setCanDeleteColumn(true);
        form.setResult(42);
        // Delete accepts the dialog, the same way OK would, and sets userDeleteColumn.
        remove->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(form.userDeleteColumn());
        // A new setUp clears the delete request, so a reused dialog does not carry it over.
        form.setUp(QStringLiteral("Wet"), colors::Black, true);
        QVERIFY(!form.userDeleteColumn());
    }

    void costColumnRefusesMinusOne()
    {
        FakeDialogs dialogs;
        CostColDialog dialog(dialogs);
        dialog.setUp({}, {QStringLiteral("Dry"), QStringLiteral("Wet")}, 1, 2040, false);
        // An empty first argument leaves the default title; a given text, as in the second setUp,
        // replaces it.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Costs Column"));
        QCOMPARE(dialog.timeColumn(), 1);
        QVERIFY(!findButton(&dialog, QStringLiteral("Delete this Cost Column"))->isEnabled());
        auto* year = dialog.findChild<QSpinBox*>(QStringLiteral("yearEdit"));
        // A year of -1 is refused: one message, the dialog stays visible and the result keeps the
        // 42 sentinel. A year of -2 is accepted and returned unchanged.
        year->setValue(-1);
        dialog.show();
        dialog.setResult(42);
        findButton(&dialog, QStringLiteral("OK"))->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 42);
        QCOMPARE(dialogs.messages().size(), 1);
        year->setValue(-2);
        findButton(&dialog, QStringLiteral("OK"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.year(), -2);

        dialog.setUp(QStringLiteral("[2040] Wet"), {QStringLiteral("Dry")}, 3, 2040, true);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("[2040] Wet"));
        // Index 3 is out of range for a one-name list, and the selection falls back to 0.
        QCOMPARE(dialog.timeColumn(), 0);
        findButton(&dialog, QStringLiteral("Delete this Cost Column"))->click();
        QVERIFY(dialog.userDeleteColumn());
    }
};

VANTREL_GUI_TEST_MAIN(ScenarioDialogsTest)
#include "scenariodialogs_test.moc"
