// SPDX-License-Identifier: GPL-3.0-or-later
// One rule for the numbers people type, in every editor that takes one: each text of the table
// below is stored as the number meant, or refused with a message that names it while nothing
// changes. The locale is the C locale: "." is the decimal point and "," groups thousands.
#include "editsession.h"
#include "guitest.h"
#include "pages/costs/benefitsframe.h"
#include "pages/costs/cbdetailframe.h"
#include "pages/costs/costsframe.h"
#include "pages/pathways/actiongridframe.h"
#include "pages/pathways/actiontablemodel.h"
#include "pages/pathways/graphicsframe.h"
#include "pages/pathways/pathwayspage.h"
#include "pages/pathways/propertiesgrid.h"
#include "pages/scenarios/scenarioframe.h"
#include "project/project.h"
#include "shell/mainwindow.h"
#include "widgets/numberentry.h"
#include "widgets/scenarioform.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>
#include <functional>
#include <optional>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Joins the examples directory, a string literal fixed at build time, with the given file name;
// whether the file exists is left to startWindow, whose result the test checks.
QString examplePath(const QString& name)
{
    return QStringLiteral(VANTREL_EXAMPLES_DIR "/") + name;
}

/// Types `text` into a spin box as a user would, replacing what it shows.
void typeInto(QAbstractSpinBox* box, const QString& text)
{
    // The spin box's own line edit holds its text, and selecting everything first makes the new
    // text replace the old as a user's typing would; nothing is confirmed here, so callers accept
    // a dialog, press Return or hand the editor back to a delegate.
    auto* line = box->findChild<QLineEdit*>();
    line->selectAll();
    line->setText(text);
}

/// Types `text` into a table cell through the editor the view gives it, and confirms.
void typeIntoCell(QTableView* view, const QModelIndex& cell, const QString& text)
{
    // The delegate builds the editor a view would open for this cell and loads the cell's current
    // value into it, so the typed text replaces a real starting value; setModelData is where the
    // text is read and either written to the model or refused. The editor is cast to a spin box,
    // so every cell edited this way must use one, and it is deleted at once rather than left on
    // the viewport it was parented to.
    auto* delegate = view->itemDelegateForIndex(cell);
    QWidget* editor = delegate->createEditor(view->viewport(), {}, cell);
    delegate->setEditorData(editor, cell);
    typeInto(static_cast<QAbstractSpinBox*>(editor), text);
    delegate->setModelData(editor, view->model(), cell);
    delete editor;
}

/// An editor of the program: types a text into it and confirms, then tells the number it
/// stored, if any.
struct Editor {
    // Shown in each test row's name, before the typed text.
    const char* name;
    /// Types and confirms; returns the stored number, or nothing when nothing was stored.
    std::function<std::optional<double>(MainWindow&, FakeDialogs&, const QString&)> type;
    /// Whether the value is kept with two decimals (the economic parameters): more are refused.
    bool twoDecimals = false;
};

// Reads the element at a position in the project's element list afresh on each call, so a value
// read after typing shows whatever the edit stored.
double initialCosts(const MainWindow& window, int position)
{
    return window.project()->elements().elements(position).initialCosts();
}

// Each entry decides "stored" from the project before and after: a changed value, a new element or
// scenario, or a new undo step. Where the value is compared with the one before, a typed number
// equal to the value already there reads as nothing stored, so the example's values must differ
// from every number in the table of texts.
const Editor Editors[] = {
    {"action table cell",
     [](MainWindow& w, FakeDialogs&, const QString& text) -> std::optional<double> {
         // The initial-costs column is found by its kind in the model's layout rather than by a
         // fixed index, and row 3 is checked against the element at position 3.
         ActionTableModel& m = *w.pathwaysPage()->actionGrid()->model();
         int column = 0;
         while (m.layout().column(column).kind != actiontable::Column::InitialCosts)
             ++column;
         const double before = initialCosts(w, 3);
         // The text goes to the model as a string in the edit role, so the model itself reads it
         // as a number or refuses it.
         m.setData(m.index(3, column), text, Qt::EditRole);
         // Lets queued work started by the edit, such as a message, run before the project is read
         // again.
         QCoreApplication::processEvents();
         return initialCosts(w, 3) != before ? std::optional(initialCosts(w, 3)) : std::nullopt;
     }},
    {"properties grid",
     [](MainWindow& w, FakeDialogs&, const QString& text) -> std::optional<double> {
         const Element& e = w.project()->elements().elements(3);
         // Selecting element 3 and drawing the map fills the properties grid with that element's
         // rows, so the Condition row exists to be edited.
         select(w, &e);
         GraphicsFrame* map = w.pathwaysPage()->graphicsFrame();
         map->draw();
         PropertiesGrid* grid = map->propertiesGrid();
         const double before = e.tippingPointValue();
         // Emitting the grid's textEdited signal for the Condition row hands the text to whatever
         // is connected to it, as an edit in that row does.
         emit grid->textEdited(grid->rowOf(elementproperties::Kind::Condition), text);
         QCoreApplication::processEvents();
         // Read again through the project rather than through the reference taken before the edit.
         const double after = w.project()->elements().elements(3).tippingPointValue();
         return after != before ? std::optional(after) : std::nullopt;
     }},
    {"Add Action dialog",
     [](MainWindow& w, FakeDialogs& dialogs, const QString& text) -> std::optional<double> {
         // The first dialog asks what to add and is answered with its "Add action" choice; the
         // second is filled in by the handler that follows.
         dialogs.answerDialog(QStringLiteral("addActionChoiceForm"), QStringLiteral("Add action"));
         dialogs.answerDialog(QStringLiteral("addActionForm"), [text](QDialog& d) {
             auto* field = d.findChild<QAbstractSpinBox*>(QStringLiteral("initialCostsEdit"));
             typeInto(field, text);
             // accept() is the confirming step: a form that refuses the number leaves its result
             // other than Accepted.
             d.accept();
             // A refusal keeps the dialog open with what was typed.
             if (d.result() != QDialog::Accepted)
                 QCOMPARE(field->findChild<QLineEdit*>()->text(), text);
         });
         // A new action is expected at the end of the list, at the index equal to the old count.
         const int count = w.project()->elements().count();
         w.findChild<QAction*>(QStringLiteral("addAction"))->trigger();
         if (w.project()->elements().count() == count)
             return std::nullopt;
         return w.project()->elements().elements(count).initialCosts();
     }},
    {"scenario dialog value list",
     [](MainWindow& w, FakeDialogs& dialogs, const QString& text) -> std::optional<double> {
         // The scenario screen is shown while the add-scenario action is triggered, and the graph
         // screen afterwards.
         w.setScreenMode(ScreenMode::ScenarioScreen);
         // Ten years after the project's first year; the new scenario's value for this year is
         // what gets read back.
         const int year = w.project()->beginYear() + 10;
         dialogs.answerDialog(QStringLiteral("addScenarioForm"), [text, year](QDialog& d) {
             auto* form = static_cast<AddScenarioForm*>(&d);
             // Row 1 of the value grid gets the year in its first column and the typed text in its
             // second; row 0 is not touched.
             form->grid()->setItem(1, 0, new QTableWidgetItem(QString::number(year)));
             form->grid()->setItem(1, 1, new QTableWidgetItem(text));
             d.accept();
             if (d.result() != QDialog::Accepted) {
                 // The bad row is selected and everything typed stays.
                 QCOMPARE(form->grid()->currentRow(), 1);
                 QCOMPARE(form->grid()->item(1, 0)->text(), QString::number(year));
                 QCOMPARE(form->grid()->item(1, 1)->text(), text);
             }
         });
         // A new scenario lands at the index equal to the old count, and its value for the typed
         // year is what was stored.
         const int count = w.project()->scenarios().scenarioCount();
         w.findChild<QAction*>(QStringLiteral("addScenarioAction"))->trigger();
         w.setScreenMode(ScreenMode::FullScreenGraph);
         if (w.project()->scenarios().scenarioCount() == count)
             return std::nullopt;
         return w.project()->scenarios().cellValue(count, year);
     }},
    {"scenario dialog parameter",
     [](MainWindow& w, FakeDialogs& dialogs, const QString& text) -> std::optional<double> {
         w.setScreenMode(ScreenMode::ScenarioScreen);
         dialogs.answerDialog(QStringLiteral("addScenarioForm"), [text](QDialog& d) {
             typeInto(d.findChild<QAbstractSpinBox*>(QStringLiteral("factorInitialCostsEdit")),
                      text);
             d.accept();
         });
         const int count = w.project()->scenarios().scenarioCount();
         w.findChild<QAction*>(QStringLiteral("addScenarioAction"))->trigger();
         w.setScreenMode(ScreenMode::FullScreenGraph);
         if (w.project()->scenarios().scenarioCount() == count)
             return std::nullopt;
         return w.project()->scenarios().parameter(count,
                                                   ScenarioTable::Parameter::FactorInitialCosts);
     },
     true},
    {"scenario parameters table",
     [](MainWindow& w, FakeDialogs&, const QString& text) -> std::optional<double> {
         w.setScreenMode(ScreenMode::ScenarioScreen);
         // The parameter's row in the parameters table is its enum value, and the stored value is
         // read back from scenario 0.
         QTableView* view = w.scenarioFrame()->parametersView();
         const QModelIndex cell = view->model()->index(
             static_cast<int>(ScenarioTable::Parameter::FactorInitialCosts), 1);
         // Here a new undo step is what counts as stored, not a changed value.
         const int steps = w.session()->undoStack().count();
         typeIntoCell(view, cell, text);
         w.setScreenMode(ScreenMode::FullScreenGraph);
         if (w.session()->undoStack().count() == steps)
             return std::nullopt;
         return w.project()->scenarios().parameter(0, ScenarioTable::Parameter::FactorInitialCosts);
     },
     true},
    {"cost benefit data parameter",
     [](MainWindow& w, FakeDialogs&, const QString& text) -> std::optional<double> {
         w.setScreenMode(ScreenMode::CBDetailScreen);
         NumberSpinBox* editor =
             w.cbDetailFrame()->parameterEditor(ScenarioTable::Parameter::FactorInitialCosts);
         // The text is typed first and confirmed with Return; undo steps are counted only around
         // the key press.
         typeInto(editor, text);
         const int steps = w.session()->undoStack().count();
         QTest::keyClick(editor, Qt::Key_Return);
         w.setScreenMode(ScreenMode::FullScreenGraph);
         if (w.session()->undoStack().count() == steps)
             return std::nullopt;
         return w.project()->scenarios().parameter(0, ScenarioTable::Parameter::FactorInitialCosts);
     },
     true},
    {"benefit table",
     [](MainWindow& w, FakeDialogs&, const QString& text) -> std::optional<double> {
         w.setScreenMode(ScreenMode::BenefitsScreen);
         QTableView* view = w.benefitsFrame()->valuesView();
         // Row 1, column 1 of the benefit values table is checked against step 1 of the benefit
         // curve.
         const double before = w.project()->benefits().stepBenefit(1);
         typeIntoCell(view, view->model()->index(1, 1), text);
         w.setScreenMode(ScreenMode::FullScreenGraph);
         const double after = w.project()->benefits().stepBenefit(1);
         return after != before ? std::optional(after) : std::nullopt;
     }},
    {"map settings",
     [](MainWindow& w, FakeDialogs& dialogs, const QString& text) -> std::optional<double> {
         // The settings form's maxValueEdit is read back as the map's maximum tipping-point value.
         dialogs.answerDialog(QStringLiteral("settingsForm"), [text](QDialog& d) {
             typeInto(d.findChild<QAbstractSpinBox*>(QStringLiteral("maxValueEdit")), text);
             d.accept();
         });
         const double before = w.project()->graphics().mapSettings().maxTippingPointValue;
         w.findChild<QAction*>(QStringLiteral("settingsAction"))->trigger();
         const double after = w.project()->graphics().mapSettings().maxTippingPointValue;
         return after != before ? std::optional(after) : std::nullopt;
     }},
};

// One typed text and what each editor should make of it.
struct Typed {
    const char* text;
    /// None: refused with a message naming the text.
    std::optional<double> stored;
    /// Refused by an editor that keeps two decimals, whatever `stored` says.
    bool moreThanTwoDecimals = false;
    /// Typed where this language's separators hold.
    QLocale::Language language = QLocale::C;
};

// In the C locale "," groups thousands, so "1,5" is refused rather than read as 1.5, and "12x" is
// refused for its trailing letter; the German rows swap the two separators. The rows with three or
// more decimals are stored as typed by editors without twoDecimals and refused by the others.
const Typed Texts[] = {
    {"0.25", 0.25},
    {"25,000", 25000},
    {"1,234.56", 1234.56},
    {"1,5", std::nullopt},
    {"12x", std::nullopt},
    {"3.456", 3.456, true},
    {"0.000001", 0.000001, true},
    // Where the comma is the decimal point and the point groups thousands.
    {"0,25", 0.25, false, QLocale::German},
    // A point followed by three digits could be an English decimal point: asked, never guessed.
    {"25.000", std::nullopt, false, QLocale::German},
    {"1.234,56", 1234.56, false, QLocale::German},
    {"3,456", 3.456, true, QLocale::German},
};

} // namespace

// A Qt test object: initTestCase runs first, then the data-driven test once per row.
class TypedNumbersTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any row.
    void initTestCase() { pinEnvironment(); }

    // One row per pair of editor and text, 9 editors by 11 texts, 99 rows, each named "editor:
    // text" so a failing row shows both.
    void everyEditorStoresTheNumberTypedOrSaysWhyNot_data()
    {
        // The columns carry indices into the two tables rather than the entries themselves.
        QTest::addColumn<int>("editor");
        QTest::addColumn<int>("typed");
        for (int e = 0; e < int(std::size(Editors)); ++e)
            for (int t = 0; t < int(std::size(Texts)); ++t)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(
                    QString::fromLatin1(Editors[e].name), QString::fromUtf8(Texts[t].text))))
                    << e << t;
    }
    void everyEditorStoresTheNumberTypedOrSaysWhyNot()
    {
        QFETCH(int, editor);
        QFETCH(int, typed);
        const Typed& t = Texts[typed];
        // A two-decimal editor refuses a text with more decimals even where others store it:
        // "3.456" is expected as 3.456 from the action table cell and as nothing from the scenario
        // parameters table.
        const std::optional<double> expected =
            t.moreThanTwoDecimals && Editors[editor].twoDecimals ? std::nullopt : t.stored;
        // The default locale is saved before the row's own is set, and the scope guard puts it
        // back on every exit, including the early return a failed check makes.
        const QLocale given;
        QLocale::setDefault(QLocale(t.language));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(given); });
        // Each row gets its own dialogs and window on a freshly opened example, so no row sees
        // another row's edit.
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        window.setCostsAnalysisVisible(true);
        QVERIFY(startWindow(window, examplePath(QStringLiteral("coastal-town.pathway"))));
        // The project's file bytes before typing, kept to show that a refusal changes nothing.
        const std::string before = window.project()->toFileBytes();
        const auto stored = Editors[editor].type(window, dialogs, QString::fromUtf8(t.text));
        // Every dialog the editor was expected to raise was answered, and no other appeared.
        QVERIFY2(dialogs.allAnswered(), qPrintable(dialogs.unexpected().join(", ")));
        if (expected) {
            // A missing value fails with the messages shown, which tell why the text was refused.
            QVERIFY2(stored, qPrintable(dialogs.messages().join(" / ")));
            QCOMPARE(*stored, *expected);
            return;
        }
        QVERIFY(!stored);
        QCOMPARE(window.project()->toFileBytes(), before);
        // Exactly one message names the text between single quotes: typing "12x" must give one
        // message containing '12x'.
        const QStringList messages = dialogs.messages().filter(
            QLatin1Char('\'') + QString::fromUtf8(t.text) + QLatin1Char('\''));
        QCOMPARE(messages.size(), 1);
    }
};

VANTREL_GUI_TEST_MAIN(TypedNumbersTest)
#include "typednumbers_test.moc"
