// SPDX-License-Identifier: GPL-3.0-or-later
// The scenario screen and its commands, the tipping-time and cost columns of the action table:
// each change made through its dialog is one undoable step.
#include "editsession.h"
#include "elementcommands.h"
#include "guitest.h"
#include "pages/costs/benefitsframe.h"
#include "pages/pathways/actiongridframe.h"
#include "pages/pathways/actiontablemodel.h"
#include "pages/pathways/pathwayspage.h"
#include "pages/scenarios/scenariochartview.h"
#include "pages/scenarios/scenariodialogs.h"
#include "pages/scenarios/scenarioframe.h"
#include "project/project.h"
#include "scenariocommands.h"
#include "shell/mainwindow.h"
#include "widgets/columndialogs.h"
#include "widgets/scenarioform.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <utility>
#include <vector>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Looks up the window's action by its object name and fires it as a menu or shortcut would. The
// name must match an action the window owns.
void trigger(MainWindow& window, const char* action)
{
    window.findChild<QAction*>(QString::fromLatin1(action))->trigger();
}

/// Types a year and a value into a row of the scenario dialog's list.
void typeRow(AddScenarioForm& form, int row, const QString& year, const QString& value)
{
    ScenarioValueGrid* grid = form.grid();
    // An empty year leaves column 0 of that row untouched, so only the value in column 1 is
    // replaced. The scenario test uses this to keep the first row's year as the form set it.
    if (!year.isEmpty())
        grid->setItem(row, 0, new QTableWidgetItem(year));
    grid->setItem(row, 1, new QTableWidgetItem(value));
}

/// A dialog that edits the project, and how the window opens it; on an example as it is, or
/// with texts of its file replaced, or in another locale.
struct ProjectDialog {
    const char* name;
    // File name under the examples folder. projectFile joins it to that folder, and uses it again
    // as the name of the edited copy.
    const char* example;
    // The object name FakeDialogs matches when it answers the dialog.
    const char* objectName;
    std::function<void(MainWindow&)> open;
    // Byte pairs swapped in the example before it is opened. Each from text must occur in the
    // file, or projectFile returns an empty path and the case fails.
    std::vector<std::pair<const char*, const char*>> replaced = {};
    // Default locale while the case runs. QLocale::C keeps number formatting free of regional
    // separators.
    QLocale::Language language = QLocale::C;
};

// Array order gives each case its index in the test data, so a new entry becomes a new row by
// itself.
const ProjectDialog ProjectDialogs[] = {
    {"scenario", "coastal-town.pathway", "addScenarioForm",
     [](MainWindow& w) {
         w.setScreenMode(ScreenMode::ScenarioScreen);
         // Section 1 of the values header is the caption of the project's first scenario. Emitting
         // the signal opens its edit dialog as a click on that caption would.
         emit w.scenarioFrame()->valuesView()->horizontalHeader()->sectionClicked(1);
     }},
    {"scenario of a time column", "river-delta-timebased.pathway", "addScenarioForm",
     [](MainWindow& w) {
         w.setScreenMode(ScreenMode::ScenarioScreen);
         // In the time-based example, section 2 is a scenario tied to a tipping-time column. That
         // scenario has its own naming rule: see the blank-name cases.
         emit w.scenarioFrame()->valuesView()->horizontalHeader()->sectionClicked(2);
     }},
    {"timeframe", "coastal-town.pathway", "beginTimeDialog",
     [](MainWindow& w) {
         w.setScreenMode(ScreenMode::ScenarioScreen);
         trigger(w, "setBeginYearAction");
     }},
    {"time column", "river-delta-timebased.pathway", "timeColumnSettingsForm",
     [](MainWindow& w) {
         // Index 0 is the first tipping-time column of the action grid.
         emit w.pathwaysPage()->actionGrid()->timeColumnHeaderClicked(0);
     }},
    {"cost column", "river-delta-timebased.pathway", "costColDialog",
     [](MainWindow& w) {
         emit w.pathwaysPage()->actionGrid()->costColumnHeaderClicked(0);
     }},
    {"map settings", "coastal-town.pathway", "settingsForm",
     [](MainWindow& w) {
         trigger(w, "settingsAction");
     }},
    {"benefit axis", "coastal-town.pathway", "minMaxDialog",
     [](MainWindow& w) {
         w.setScreenMode(ScreenMode::BenefitsScreen);
         w.benefitsFrame()->setBenefitsAxis();
     }},
    {"benefit axis with fractions",
     "coastal-town.pathway",
     "minMaxDialog",
     [](MainWindow& w) {
         w.setScreenMode(ScreenMode::BenefitsScreen);
         w.benefitsFrame()->setBenefitsAxis();
     },
     {{"<benefitsminvalue>0<", "<benefitsminvalue>0.5<"}}},
    // Values with more decimals than an editor shows are kept, not replaced by their rounding.
    {"benefit axis with more decimals than shown",
     "coastal-town.pathway",
     "minMaxDialog",
     [](MainWindow& w) {
         w.setScreenMode(ScreenMode::BenefitsScreen);
         w.benefitsFrame()->setBenefitsAxis();
     },
     {{"<benefitsminvalue>0<", "<benefitsminvalue>0.12345678901234567<"}}},
    {"map settings with more decimals than shown",
     "coastal-town.pathway",
     "settingsForm",
     [](MainWindow& w) { trigger(w, "settingsAction"); },
     {{"<mintippingpoint>0<", "<mintippingpoint>0.0123456789012345678<"}}},
    // A blank name read from a file is the file's; only a name the user blanks is refused.
    {"time column's scenario with a blank name from its file",
     "river-delta-timebased.pathway",
     "addScenarioForm",
     [](MainWindow& w) {
         w.setScreenMode(ScreenMode::ScenarioScreen);
         emit w.scenarioFrame()->valuesView()->horizontalHeader()->sectionClicked(2);
     },
     {{"<caption>Extreme climate<", "<caption><"},
      {"<TippingTimeCaption1>Extreme climate<", "<TippingTimeCaption1><"}}},
    {"timeframe ending before it begins",
     "coastal-town.pathway",
     "beginTimeDialog",
     [](MainWindow& w) {
         w.setScreenMode(ScreenMode::ScenarioScreen);
         trigger(w, "setBeginYearAction");
     },
     {{"<EndYear>2100<", "<EndYear>2020<"}, {"<endyear>2100<", "<endyear>2020<"}}},
    // Values are shown with the regional decimal comma, and read back as the same numbers.
    {"scenario where the comma is the decimal point",
     "coastal-town.pathway",
     "addScenarioForm",
     [](MainWindow& w) {
         w.setScreenMode(ScreenMode::ScenarioScreen);
         emit w.scenarioFrame()->valuesView()->horizontalHeader()->sectionClicked(1);
     },
     {},
     QLocale::German},
};

/// The example's file with its texts replaced, in `folder`; the example itself when none are.
QString projectFile(const ProjectDialog& d, const QTemporaryDir& folder)
{
    // The examples folder comes from a build-time macro. String-literal concatenation joins it to
    // the slash.
    const QString example =
        QStringLiteral(VANTREL_EXAMPLES_DIR "/") + QString::fromLatin1(d.example);
    // With nothing to replace, the example is opened in place and folder is left unused.
    if (d.replaced.empty())
        return example;
    QFile in(example);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = in.readAll();
    for (const auto& [from, to] : d.replaced) {
        // Checking before replacing makes a changed example fail the case loudly. Otherwise the
        // case would run, unnoticed, on an unedited file.
        if (!bytes.contains(from))
            return {};
        // QByteArray::replace changes every occurrence, not only the first.
        bytes.replace(from, to);
    }
    const QString path = folder.filePath(QString::fromLatin1(d.example));
    QFile out(path);
    // A short write counts as failure too, so a truncated copy is never opened. The copy lives
    // inside folder, which the caller must keep alive until the window has read it.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace

class ScenariosTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { pinEnvironment(); }

    // Two refusals. add selects whether the dialog opens from the add action or from the caption
    // at section 2. refusal is text the single message must contain.
    void aRefusedNameOrRateKeepsTheDialogOpenWithWhatWasTyped_data()
    {
        QTest::addColumn<QString>("example");
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("discount rate of a new scenario") << "coastal-town.pathway" << true << "Wet"
                                                         << "-100"
                                                         << "-100 %";
        QTest::newRow("blank name of a time column's scenario")
            << "river-delta-timebased.pathway" << false << "  "
            << "4"
            << "names its tipping-time column";
    }
    void aRefusedNameOrRateKeepsTheDialogOpenWithWhatWasTyped()
    {
        QFETCH(QString, example);
        QFETCH(bool, add);
        QFETCH(QString, name);
        QFETCH(QString, rate);
        QFETCH(QString, refusal);
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        window.setCostsAnalysisVisible(true);
        QVERIFY(startWindow(window, QStringLiteral(VANTREL_EXAMPLES_DIR "/") + example));
        window.setScreenMode(ScreenMode::ScenarioScreen);
        const std::string before = window.project()->toFileBytes();
        bool stayedOpen = false;
        QString nameKept;
        QString rateKept;
        // The answer types both fields, presses OK, and records whether the dialog stayed open and
        // still shows the typed texts. It then presses Cancel, so nothing reaches the project.
        dialogs.answerDialog(QStringLiteral("addScenarioForm"), [&](QDialog& d) {
            auto* nameEdit = d.findChild<QLineEdit*>(QStringLiteral("scenarioNameEdit"));
            auto* rateEdit = d.findChild<QAbstractSpinBox*>(QStringLiteral("discountRateEdit"));
            nameEdit->setText(name);
            // Setting the spin box's inner line edit, as typing does, hands the dialog the raw
            // string "-100". Going through a value setter would not.
            rateEdit->findChild<QLineEdit*>()->setText(rate);
            findButton(&d, QStringLiteral("OK"))->click();
            // Any result other than Accepted after OK means validation refused the input and the
            // dialog kept running.
            stayedOpen = d.result() != QDialog::Accepted;
            nameKept = nameEdit->text();
            rateKept = rateEdit->findChild<QLineEdit*>()->text();
            findButton(&d, QStringLiteral("Cancel"))->click();
        });
        if (add)
            trigger(window, "addScenarioAction");
        else
            emit window.scenarioFrame()->valuesView()->horizontalHeader()->sectionClicked(2);
        QVERIFY(dialogs.allAnswered());
        QVERIFY(stayedOpen);
        QCOMPARE(nameKept, name);
        QCOMPARE(rateKept, rate);
        // Exactly one message, the refusal. The undo count and the unchanged file bytes then show
        // that Cancel left no trace.
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages().first().contains(refusal),
                 qPrintable(dialogs.messages().first()));
        QCOMPARE(window.session()->undoStack().count(), 0);
        QCOMPARE(window.project()->toFileBytes(), before);
    }

    void okOnADialogLeftAsItWasIsNoStep_data()
    {
        QTest::addColumn<int>("dialog");
        for (int d = 0; d < int(std::size(ProjectDialogs)); ++d)
            QTest::newRow(ProjectDialogs[d].name) << d;
    }
    void okOnADialogLeftAsItWasIsNoStep()
    {
        QFETCH(int, dialog);
        const ProjectDialog& d = ProjectDialogs[dialog];
        // The process default is captured first. The scope guard puts it back even when a QVERIFY
        // returns early, so later cases do not inherit German formatting.
        const QLocale given;
        QLocale::setDefault(QLocale(d.language));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(given); });
        QTemporaryDir folder;
        const QString file = projectFile(d, folder);
        // An empty path means a replaced text was missing from the example or the copy could not
        // be written.
        QVERIFY(!file.isEmpty());
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        window.setCostsAnalysisVisible(true);
        QVERIFY(startWindow(window, file));
        const std::string before = window.project()->toFileBytes();
        // Notes on what reading changed come first; the dialog adds none.
        const qsizetype notes = dialogs.messages().size();
        // OK is pressed without touching any field, so any step, message or byte change must come
        // from the dialog's own handling of unchanged values.
        dialogs.answerDialog(QString::fromLatin1(d.objectName), QStringLiteral("OK"));
        d.open(window);
        QVERIFY2(dialogs.allAnswered(), qPrintable(dialogs.unexpected().join(", ")));
        QVERIFY2(dialogs.messages().size() == notes, qPrintable(dialogs.messages().join(" / ")));
        QCOMPARE(window.session()->undoStack().count(), 0);
        // The session must stay unmodified as well as have no step. The file bytes are compared in
        // full, so even a rounding rewrite of 0.12345678901234567 would fail.
        QVERIFY(!window.session()->isModified());
        QCOMPARE(window.project()->toFileBytes(), before);
    }

    void scenarioIsAddedEditedAndDeletedAsSteps()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        // An empty path plus a start choice opens the named template rather than a file.
        QVERIFY(
            startWindow(window, {}, QStringLiteral("Start with empty Pathway (Condition based)")));
        window.setScreenMode(ScreenMode::ScenarioScreen);
        const ScenarioTable& table = window.project()->scenarios();
        // Years are typed relative to the begin year, so the case does not depend on the
        // template's dates.
        const int begin = table.beginYear();
        // The three rows give value 1 at row 0's year, 2 at begin+10 and 4 at begin+30. Row 0's
        // year is left as the form shows it.
        dialogs.answerDialog(QStringLiteral("addScenarioForm"), [begin](QDialog& d) {
            auto& form = static_cast<AddScenarioForm&>(d);
            form.findChild<QLineEdit*>(QStringLiteral("scenarioNameEdit"))->setText("Rise");
            typeRow(form, 0, {}, QStringLiteral("1"));
            typeRow(form, 1, QString::number(begin + 10), QStringLiteral("2"));
            typeRow(form, 2, QString::number(begin + 30), QStringLiteral("4"));
            findButton(&d, QStringLiteral("OK"))->click();
        });
        trigger(window, "addScenarioAction");
        QVERIFY(dialogs.allAnswered());
        QCOMPARE(table.scenarioCount(), 1);
        QCOMPARE(table.scenarioName(0), std::string("Rise"));
        // 1.5 at begin+5 lies halfway between 1 and 2, which holds when row 0 sits at the begin
        // year and values in between are interpolated.
        QCOMPARE(table.scenarioValue(begin + 5, 0), 1.5);
        // begin+20 lies between two typed rows, so it has a value but none of its own: only typed
        // years count as defined.
        QVERIFY(!table.definedValue(0, begin + 20));
        QCOMPARE(table.lastRowWithData(0), 31);
        auto* frame = window.findChild<ScenarioFrame*>();
        // One scenario gives two columns, and section 1 is that scenario's caption, clicked below.
        QCOMPARE(frame->valuesView()->model()->columnCount(), 2);

        // A click on the caption edits it; a list with a bad row is refused whole.
        dialogs.answerDialog(QStringLiteral("addScenarioForm"), [](QDialog& d) {
            // Row 3 gets the year "20x0". The whole list is refused, so the earlier rows are not
            // applied either and the value at begin+5 stays 1.5.
            typeRow(static_cast<AddScenarioForm&>(d), 3, QStringLiteral("20x0"),
                    QStringLiteral("9"));
            findButton(&d, QStringLiteral("OK"))->click();
        });
        emit frame->valuesView()->horizontalHeader()->sectionClicked(1);
        QVERIFY(dialogs.allAnswered());
        QVERIFY(dialogs.messages().last().contains(QStringLiteral("20x0")));
        QCOMPARE(table.scenarioValue(begin + 5, 0), 1.5);

        // A parameter edited in its table is one step.
        QAbstractItemModel* parameters = frame->parametersView()->model();
        // Row 0, column 1 of the parameters table is the discount rate, as the next check shows.
        // setData must push a command rather than write the table directly, or the undo below
        // would not restore 0.0.
        QVERIFY(parameters->setData(parameters->index(0, 1), 4.5, Qt::EditRole));
        QCOMPARE(table.scenarioDiscountRate(0), 4.5);
        window.session()->undoStack().undo();
        QCOMPARE(table.scenarioDiscountRate(0), 0.0);

        // At this point the stack holds only the add step, because the parameter step was undone.
        // Pushing the delete drops that redo.
        dialogs.answerDialog(QStringLiteral("deleteScenarioDialogForm"), QStringLiteral("OK"));
        trigger(window, "deleteScenarioAction");
        QCOMPARE(table.scenarioCount(), 0);
        // The first undo brings the scenario back and the second removes the add. The stack is
        // then at its clean index, so the session is unmodified.
        window.session()->undoStack().undo();
        QCOMPARE(table.scenarioCount(), 1);
        window.session()->undoStack().undo();
        QCOMPARE(table.scenarioCount(), 0);
        QVERIFY(!window.session()->isModified());
    }

    void timeframeChangesAsOneStep()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(
            startWindow(window, {}, QStringLiteral("Start with empty Pathway (Condition based)")));
        window.setScreenMode(ScreenMode::ScenarioScreen);
        dialogs.answerDialog(QStringLiteral("beginTimeDialog"), [](QDialog& d) {
            // Time steps count years from the begin year: 180 moves the end to begin+180.
            d.findChild<QSpinBox*>(QStringLiteral("timeStepsEdit"))->setValue(180);
            findButton(&d, QStringLiteral("OK"))->click();
        });
        const int begin = window.project()->beginYear();
        trigger(window, "setBeginYearAction");
        QVERIFY(dialogs.allAnswered());
        QCOMPARE(window.project()->endYear(), begin + 180);
        window.session()->undoStack().undo();
        // One undo restores 2100, the template's end year, so the change was a single step.
        QCOMPARE(window.project()->endYear(), 2100);
    }

    void timeColumnIsAddedRenamedAndDeleted()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(startWindow(window, {}, QStringLiteral("Start with empty Pathway (Time based)")));
        window.setScreenMode(ScreenMode::ScenarioScreen);
        // The time-based add asks for a name through a text prompt. Its offered default, checked
        // below, is "Scenario1".
        dialogs.answerText(QStringLiteral("Dry"));
        trigger(window, "addScenarioAction");
        const ElementsList& list = window.project()->elements();
        // The template starts with one tipping-time column. The add makes it two and adds a
        // scenario alongside, as the message announces.
        QCOMPARE(list.tippingTimeValuesCount(), 2);
        QCOMPARE(dialogs.offeredTexts().last(), QStringLiteral("Scenario1"));
        QCOMPARE(dialogs.messages().last(),
                 QStringLiteral("Extra column added in Pathways table for \"Dry\""));
        QCOMPARE(window.project()->scenarios().scenarioCount(), 2);

        dialogs.answerDialog(QStringLiteral("timeColumnSettingsForm"), [](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("columnNameEdit"))->setText("Wet");
            findButton(&d, QStringLiteral("OK"))->click();
        });
        // Section 1 is the column just added as "Dry".
        emit window.pathwaysPage()->actionGrid()->timeColumnHeaderClicked(1);
        QCOMPARE(list.tippingTimeColumnCaptions(1), std::string("Wet"));

        dialogs.answerDialog(QStringLiteral("costColDialog"), QStringLiteral("OK"));
        // Answering the cost-column dialog with OK unchanged still adds one calculated cost
        // column.
        emit window.pathwaysPage()->actionGrid()->addCostColumnRequested();
        QCOMPARE(window.project()->calculatedCostCols().size(), std::size_t{1});

        // The scenario screen's delete respects the cost column on the first column.
        dialogs.answerDialog(QStringLiteral("deleteScenarioDialogForm"), QStringLiteral("OK"));
        trigger(window, "deleteScenarioAction");
        // Delete from the scenario screen is refused while a cost column uses that column, so the
        // count stays 2.
        QCOMPARE(list.tippingTimeValuesCount(), 2);
        QVERIFY(dialogs.messages().last().contains(QStringLiteral("cannot be deleted")));

        // The column a cost column uses cannot be deleted; the other one can.
        dialogs.answerDialog(QStringLiteral("timeColumnSettingsForm"),
                             QStringLiteral("Delete this Time Column"));
        emit window.pathwaysPage()->actionGrid()->timeColumnHeaderClicked(1);
        QCOMPARE(list.tippingTimeValuesCount(), 1);
        QCOMPARE(window.project()->scenarios().scenarioCount(), 1);
        QVERIFY(dialogs.allAnswered());

        QUndoStack& history = window.session()->undoStack();
        // Undoing every step runs back through the delete, the cost column, the rename and the
        // add. The count returns to the template's single column and the session is clean.
        while (history.canUndo())
            history.undo();
        QCOMPARE(list.tippingTimeValuesCount(), 1);
        QVERIFY(!window.session()->isModified());
    }

    void exportWritesWhatTheCommandLineWrites_data()
    {
        // filter is the index of the save dialog's file type; kind is the command-line export kind
        // that must produce the same bytes.
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("tables as CSV") << 0 << "scenarios"
                                       << "scenarios.csv";
        QTest::newRow("chart as PNG") << 1 << "scenario-chart"
                                      << "chart.png";
        QTest::newRow("chart as SVG") << 3 << "scenario-chart"
                                      << "chart.svg";
    }

    void exportWritesWhatTheCommandLineWrites()
    {
        QFETCH(int, filter);
        QFETCH(QString, kind);
        QFETCH(QString, name);
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        const QString file = QStringLiteral(VANTREL_EXAMPLES_DIR "/coastal-town.pathway");
        QVERIFY(startWindow(window, file));
        window.setScreenMode(ScreenMode::ScenarioScreen);
        QTemporaryDir out;
        const QString shown = out.filePath(QStringLiteral("screen-") + name);
        // The save dialog is answered with a path and a file-type index, so the window writes
        // without a real dialog.
        dialogs.answerSave(shown, filter);
        trigger(window, "userExportAction");
        QVERIFY2(dialogs.allAnswered(), qPrintable(dialogs.unexpected().join(", ")));
        const QString written = out.filePath(QStringLiteral("cli-") + name);
        QProcess cli;
        // The command-line tool exports the same example to a second name in the same folder.
        cli.start(QStringLiteral(VANTREL_CLI),
                  {QStringLiteral("export"), kind, file, QStringLiteral("--out"), written});
        // The process is given up to 60 seconds to finish.
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        QFile a(shown);
        QFile b(written);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray bytes = a.readAll();
        if (filter == 0)
            QVERIFY(bytes.startsWith("\xEF\xBB\xBF,Moderate rise"));
        // The two outputs must be byte-identical, so the screen and the tool share one writer's
        // output.
        QCOMPARE(bytes, b.readAll());
    }

    // The chart beside the table: its rings sit in the action table's years and follow every
    // change, its filter follows the selection, and pointing at a ring names it.
    void chartFollowsTheTableAndTheSelection()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(startWindow(window, QStringLiteral(VANTREL_EXAMPLES_DIR "/coastal-town.pathway")));
        window.setScreenMode(ScreenMode::ScenarioScreen);
        auto* page = window.findChild<ScenarioFrame*>();
        ScenarioChartView* view = page->chartView();
        const ActionTableModel* table = window.pathwaysPage()->actionGrid()->model();
        const ElementsList& list = window.project()->elements();
        // Returns an empty string when each crossing's year equals the text the action table shows
        // at that element's row, in the ScenarioYear column of that crossing's curve. Otherwise it
        // describes the first mismatch. "no rings" stops an empty chart from passing.
        const auto ringsAreTheTablesYears = [&]() -> QString {
            const scenariochart::Chart& chart = view->chart();
            if (chart.crossings.empty())
                return QStringLiteral("no rings");
            for (const scenariochart::Crossing& x : chart.crossings) {
                const auto id =
                    elementId(chart.conditions[static_cast<std::size_t>(x.condition)].elementId);
                int row = 0;
                // An id not in the table leaves row at rowCount(). The index is then invalid and
                // its text empty, so the mismatch is reported rather than skipped.
                while (row < table->rowCount() && table->idOfRow(row) != id)
                    ++row;
                int column = 0;
                while (column < table->columnCount() &&
                       !(table->layout().column(column) ==
                         actiontable::ColumnRef{actiontable::Column::ScenarioYear, x.curve}))
                    ++column;
                const QString shown = table->index(row, column).data().toString();
                if (shown != QString::number(x.year))
                    return QStringLiteral("%1: ring in %2, table %3")
                        .arg(QString::fromStdString(
                            chart.conditions[static_cast<std::size_t>(x.condition)].caption))
                        .arg(x.year)
                        .arg(shown);
            }
            return {};
        };
        QCOMPARE(ringsAreTheTablesYears(), QString());

        // A tipping condition edited in the table, and a shorter timeframe.
        EditSession& session = *window.session();
        const Element& beach = list.elements(1);
        // The edit goes through the session like any user step. The chart must pick it up from the
        // project, as the next check on condition 1 shows.
        session.push(SetElementFieldsCommand::create(
            session, idOf(beach), {FieldEdit{{ElementField::TippingPointValue, -1}, 0.3}},
            QStringLiteral("tipping point")));
        QCOMPARE(view->chart().conditions[1].value, 0.3);
        QCOMPARE(ringsAreTheTablesYears(), QString());
        // create reports a refusal separately from the command. release hands ownership of the
        // command to the session's stack.
        auto timeframe = SetTimeframeCommand::create(session, 2026, 2080);
        QVERIFY(!timeframe.refused() && timeframe.command);
        session.push(timeframe.command.release());
        QCOMPARE(view->chart().endYear, 2080);
        QCOMPARE(ringsAreTheTablesYears(), QString());
        session.undoStack().undo();
        // Undoing the timeframe returns the chart to the example's end year, 2100.
        QCOMPARE(view->chart().endYear, 2100);

        // The selected pathway's conditions only, as the selection moves.
        page->conditionFilterBox()->setCurrentIndex(1);
        const auto shownIds = [view] {
            QList<int> ids;
            for (const scenariochart::Condition& c : view->chart().conditions)
                ids << c.elementId;
            return ids;
        };
        select(window, list.findElement(10));
        // The element ids come back in the chart's condition order. Moving the selection to
        // element 4 must replace the set, not extend it.
        QCOMPARE(shownIds(), (QList<int>{1, 3, 8, 10}));
        select(window, list.findElement(4));
        QCOMPARE(shownIds(), (QList<int>{1, 4}));
        QCOMPARE(ringsAreTheTablesYears(), QString());

        // Pointing at a ring.
        view->grab();
        const scenariochart::Marker& ring = view->chartLayout().markers.front();
        const QString text = view->markerTextAt(QPoint(ring.x + 1, ring.y));
        QVERIFY2(text.contains(QStringLiteral("Current Situation")), qPrintable(text));
        QVERIFY(view->accessibleDescription().contains(QStringLiteral("Floating homes tips in")));
    }
};

VANTREL_GUI_TEST_MAIN(ScenariosTest)
#include "scenarios_test.moc"
