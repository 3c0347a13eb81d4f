// SPDX-License-Identifier: GPL-3.0-or-later
// The cost-benefit analysis in the window: what the command-line switch and the toggle show and
// hide, and the detail screen: its table over the core's rows, its scenario and parameter
// editors (each edit one step, loading none), and its export, compared with vantrel-cli's.
#include "costs/costbenefitdetail.h"
#include "editsession.h"
#include "guitest.h"
#include "pages/costs/cbdetailframe.h"
#include "pages/pathways/actiongridframe.h"
#include "pages/pathways/actiontablemodel.h"
#include "pages/pathways/pathwayspage.h"
#include "pages/scenarios/scenarioframe.h"
#include "project/project.h"
#include "shell/commandline.h"
#include "shell/mainwindow.h"
#include "widgets/numberentry.h"
#include "widgets/page.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

using namespace vantrel;
using namespace vantrel::test;
namespace cbd = vantrel::costbenefitdetail;

namespace {

using Parameter = ScenarioTable::Parameter;

// Points at the coastal example in the examples folder, which is fixed at build time. Both the
// window and the command-line tool read this same file, so their exports can be compared byte for
// byte.
const QString Coastal = QStringLiteral(VANTREL_EXAMPLES_DIR "/coastal-town.pathway");
/// "Dikes and floating homes, then retreat" in the coastal example.
constexpr std::int32_t PathwayId = 10;

/// What `vantrel-cli cost-data` writes for a file, an element and a column.
QByteArray cliCostData(const QString& file, std::int32_t element, int column)
{
    // The temporary folder is removed when the function returns, which happens after readAll has
    // taken the bytes. The CLI must therefore write its output inside this call.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("cli.csv"));
    QProcess cli;
    cli.start(QStringLiteral(VANTREL_CLI),
              {QStringLiteral("cost-data"), file, QStringLiteral("--element"),
               QString::number(element), QStringLiteral("--column"), QString::number(column),
               QStringLiteral("--out"), out});
    // Waits at most 60 000 ms. A timeout or a non-zero exit returns an empty array. That empty
    // array then fails the byte comparison instead of leaving the test hanging.
    if (!cli.waitForFinished(60000) || cli.exitCode() != 0)
        return {};
    return readAll(out);
}

/// Whether the action table hides its first cost column.
bool costColumnsHidden(MainWindow& window)
{
    // Finds the InitialCosts column by its kind rather than by a fixed index, so a reordered
    // layout still works. If the layout has no such column, the loop ends and the function reports
    // the column as not hidden.
    const actiontable::Layout& layout = window.pathwaysPage()->actionGrid()->model()->layout();
    for (int c = 0; c < layout.columnCount(); ++c)
        if (layout.column(c).kind == actiontable::Column::InitialCosts)
            return window.pathwaysPage()->actionGrid()->view()->isColumnHidden(c);
    return false;
}

/// Whether the "Add Action" and "Define pathway" dialogs offer their cost fields.
std::pair<bool, bool> addDialogsShowCosts(MainWindow& window, FakeDialogs& dialogs)
{
    // Both flags start false. A form that never opens therefore reads as "costs not shown", and
    // the test's later allAnswered check catches the unanswered dialog.
    std::pair<bool, bool> shown{false, false};
    // The add-action flow is reached from the full-screen grid, so the mode is set before either
    // trigger. As a side effect, every call leaves the window on that screen.
    window.setScreenMode(ScreenMode::FullScreenGrid);
    // Queues two answers: the choice dialog picks an entry, then the chosen form reports its cost
    // field and cancels. Nothing is added to the project. The answers must be queued before the
    // trigger that consumes them.
    const auto look = [&dialogs](const char* choice, const char* form, bool& costs) {
        dialogs.answerDialog(QStringLiteral("addActionChoiceForm"), QString::fromLatin1(choice));
        dialogs.answerDialog(QString::fromLatin1(form), [&costs](QDialog& d) {
            // isVisibleTo measures visibility relative to the dialog itself, so the field reads
            // correctly even though the fake dialog is never shown on screen.
            costs =
                d.findChild<QDoubleSpinBox*>(QStringLiteral("initialCostsEdit"))->isVisibleTo(&d);
            findButton(&d, QStringLiteral("Cancel"))->click();
        });
    };
    look("Add action", "addActionForm", shown.first);
    // Consumes the two answers queued just above; the handler writes into shown.first during this
    // call. The second look and trigger repeat the same pattern for the pathway form.
    window.findChild<QAction*>(QStringLiteral("addAction"))->trigger();
    look("Add pathway", "addCombinationForm", shown.second);
    window.findChild<QAction*>(QStringLiteral("addAction"))->trigger();
    return shown;
}

/// Everything the cost-benefit analysis adds to the window, as shown (true) or hidden.
QList<bool> costsShown(MainWindow& window, FakeDialogs& dialogs)
{
    // Appends seven flags in a fixed order: the three screen buttons, the action table's cost
    // column, the scenario parameters view, and the two add forms. all() must build a list of the
    // same length.
    QList<bool> shown;
    for (const char* button : {"benefitsScreenButton", "costsScreenButton", "cbDetailScreenButton"})
        shown << !window.findChild<QPushButton*>(QString::fromLatin1(button))->isHidden();
    shown << !costColumnsHidden(window);
    shown << !window.findChild<ScenarioFrame*>()->parametersView()->isHidden();
    const auto [actionCosts, pathwayCosts] = addDialogsShowCosts(window, dialogs);
    shown << actionCosts << pathwayCosts;
    return shown;
}

// Builds seven equal flags to match the seven that costsShown appends. If an entry is added there,
// this count must change too.
QList<bool> all(bool value)
{
    return QList<bool>(7, value);
}

} // namespace

class CostDetailTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { pinEnvironment(); }

    // The file column uses an empty array for "no file". In the row after "--", the switch text is
    // taken as a file name and the flag stays off. Both error rows also leave the file empty.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("costAnalysis");
        QTest::addColumn<QString>("error");
        const QString none;
        QTest::newRow("nothing") << QStringList{} << QByteArray() << false << none;
        QTest::newRow("file") << QStringList{"a.pathway"} << QByteArray("a.pathway") << false
                              << none;
        QTest::newRow("switch") << QStringList{"--cost-analysis"} << QByteArray() << true << none;
        QTest::newRow("switchAfterFile") << QStringList{"a.pathway", "--cost-analysis"}
                                         << QByteArray("a.pathway") << true << none;
        QTest::newRow("switchAsFileAfterDashes") << QStringList{"--", "--cost-analysis"}
                                                 << QByteArray("--cost-analysis") << false << none;
        QTest::newRow("unknownOption") << QStringList{"--costs"} << QByteArray() << false
                                       << QStringLiteral("Unknown option --costs.");
        QTest::newRow("twoFiles") << QStringList{"a.pathway", "b.pathway"} << QByteArray() << false
                                  << QStringLiteral("Vantrel opens one file at a time.");
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        // Each argument is turned into UTF-8 bytes, because parseCommandLine takes byte arrays, as
        // it would from raw process arguments.
        QList<QByteArray> bytes;
        for (const QString& a : arguments)
            bytes << a.toUtf8();
        const CommandLine parsed = parseCommandLine(bytes);
        // QTEST compares against the same-named column of the current data row, so each row checks
        // the file, the flag and the error text together.
        QTEST(parsed.file, "file");
        QTEST(parsed.costAnalysis, "costAnalysis");
        QTEST(QString::fromStdString(parsed.error), "error");
    }

    void withoutTheSwitchTheAnalysisIsHiddenAndTheToggleShowsIt()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(startWindow(window, Coastal));
        auto* toggle = window.findChild<QPushButton*>(QStringLiteral("costsAnalysisButton"));
        // Without the switch, the toggle is present, checkable and off. Every one of the seven
        // items starts hidden.
        QVERIFY(!toggle->isHidden() && toggle->isCheckable() && !toggle->isChecked());
        QCOMPARE(toggle->accessibleName(), QStringLiteral("Cost-benefit analysis"));
        // Each costsShown call switches to the full-screen grid and opens and cancels both add
        // forms. That is why allAnswered is checked at the end.
        QCOMPARE(costsShown(window, dialogs), all(false));

        toggle->click();
        QVERIFY(window.costsAnalysisVisible());
        QCOMPARE(costsShown(window, dialogs), all(true));

        // Taking the analysis away leaves none of its screens showing.
        window.setScreenMode(ScreenMode::CBDetailScreen);
        toggle->click();
        QVERIFY(!window.costsAnalysisVisible());
        QCOMPARE(window.screenMode(), ScreenMode::FullScreenGrid);
        QCOMPARE(costsShown(window, dialogs), all(false));
        QVERIFY(dialogs.allAnswered());
        // Showing or hiding the analysis is not an edit, so the session stays unmodified.
        QVERIFY(!window.session()->isModified());
    }

    void theSwitchShowsTheAnalysisFromTheStart()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        // The parsed switch is applied before the window starts, the same order as at launch. This
        // lets the test check the starting state without any toggle click.
        window.setCostsAnalysisVisible(parseCommandLine({"--cost-analysis"}).costAnalysis);
        // No file is given, so the start dialog is answered with the empty time-based pathway
        // instead.
        QVERIFY(startWindow(window, {}, QStringLiteral("Start with empty Pathway (Time based)")));
        QVERIFY(window.findChild<QPushButton*>(QStringLiteral("costsAnalysisButton"))->isChecked());
        QCOMPARE(costsShown(window, dialogs), all(true));
        QVERIFY(dialogs.allAnswered());
    }

    void detailTableShowsTheCoreRowsAndExportsWhatTheCommandLineWrites()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        window.setCostsAnalysisVisible(true);
        QVERIFY(startWindow(window, Coastal));
        const Project& project = *window.project();
        const Element* pathway = project.elements().findElement(PathwayId);
        select(window, pathway);
        window.findChild<QPushButton*>(QStringLiteral("cbDetailScreenButton"))->click();
        QCOMPARE(window.screenMode(), ScreenMode::CBDetailScreen);

        auto* frame = window.findChild<CBDetailFrame*>();
        // The coastal example has two scenarios. The first is selected on entry; choosing the
        // second loads its discount rate into the editor.
        QCOMPARE(frame->scenarioSelectionComboBox()->count(), 2);
        QCOMPARE(frame->scenarioSelectionComboBox()->itemText(1), QStringLiteral("High-end rise"));
        QCOMPARE(frame->seriesSelected(), 0);
        frame->setSeriesSelected(1);
        QCOMPARE(frame->parameterEditor(Parameter::DiscountRate)->value(),
                 project.scenarios().scenarioDiscountRate(1));

        CBDetailModel* model = frame->model();
        // The tester checks the model's structure on every change for the rest of the test and
        // reports problems as QtTest failures.
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->columnCount(), 18);
        // One row per year, both ends included. A project from 2020 to 2100, for example, gives 81
        // rows.
        QCOMPARE(model->rowCount(), project.endYear() - project.beginYear() + 1);
        QCOMPARE(model->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Costs\nInitial"));
        QCOMPARE(model->headerData(17, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("\nPV B-C"));
        // The core's text rows start with two header rows, so model row r matches text row r + 2.
        // The empty-table test below confirms this: its texts() holds just those two rows.
        const TextRows rows = cbd::rows(project, pathway, 1);
        // Only the first valued rows carry values. Later rows, the co-benefits column and every
        // column from Net on have no background, apart from the year column.
        const int valued = cbd::valuedYearCount(project, pathway, 1);
        QVERIFY(valued > 0);
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < 18; ++c) {
                const QModelIndex index = model->index(r, c);
                QCOMPARE(index.data().toString(),
                         QString::fromStdString(
                             rows[static_cast<std::size_t>(r + 2)][static_cast<std::size_t>(c)]));
                // The brush colour is read before choosing a branch. An invalid background gives a
                // default brush, but its colour is compared only where a colour is expected.
                const auto background = index.data(Qt::BackgroundRole).value<QBrush>().color();
                if (r >= valued || c == cbd::CoBenefits || c >= cbd::Net)
                    QVERIFY(c == 0 || !index.data(Qt::BackgroundRole).isValid());
                else if (c == cbd::Condition)
                    QCOMPARE(background, QColor(255, 255, 0));
                else if (c == cbd::PvCosts)
                    QCOMPARE(background, QColor(0, 128, 128));
                else if (c == cbd::PvBenefits)
                    QCOMPARE(background, QColor(0, 255, 0));
            }

        // On screen, amounts in millions are shown whole, not cut off.
        window.show();
        // The window is shown first so that the grid has real fonts and column widths. Every value
        // column, from column 1 on, must be at least as wide as each of its cell texts.
        QTableView* grid = frame->detailedGrid();
        for (int c = 1; c < 18; ++c)
            for (int r = 0; r < model->rowCount(); ++r)
                QVERIFY(grid->columnWidth(c) >= grid->fontMetrics().horizontalAdvance(
                                                    model->index(r, c).data().toString()));

        // The selection is followed: with none, the years stay and the values go.
        select(window, nullptr);
        // With nothing selected, the year column stays filled and the value columns become empty.
        // The pathway is selected again before exporting.
        QCOMPARE(model->index(0, 0).data().toString(), QString::number(project.beginYear()));
        QCOMPARE(model->index(0, cbd::Costs).data().toString(), QString());
        select(window, pathway);

        QTemporaryDir out;
        const QString shown = out.filePath(QStringLiteral("screen.csv"));
        // Queues the save path for the export dialog. The caption checked afterwards confirms that
        // the grid's export was the one used.
        dialogs.answerSave(shown);
        window.findChild<QAction*>(QStringLiteral("userExportAction"))->trigger();
        QVERIFY(dialogs.allAnswered());
        QCOMPARE(dialogs.requests().back().caption, QStringLiteral("Export grid as csv file"));
        const QByteArray bytes = readAll(shown);
        // The export opens with a UTF-8 byte order mark and a header row whose first cell is
        // empty.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF,Condition,,Costs"));
        // The CLI is asked for column 1, and the screen shows the second scenario. The on-screen
        // export must equal the CLI's file exactly.
        QCOMPARE(bytes, cliCostData(Coastal, PathwayId, 1));
        // The export folder is remembered for the next save. Exporting is not an edit, so the
        // session stays unmodified.
        QCOMPARE(window.exportDir(), out.path());
        QVERIFY(!window.session()->isModified());
    }

    void loadingParametersWritesNothingAndEachEditIsOneStep()
    {
        // A discount rate with two decimals, which the editor shows as it is.
        QTemporaryDir dir;
        // Writes a rate with two decimals into the first scenario and saves it as a fixture. This
        // lets the editor's display of stored precision be checked.
        auto fixture = Project::open(Coastal.toStdString());
        fixture->scenarios().setParameter(0, Parameter::DiscountRate, 3.46);
        const QString file = saveFixture(*fixture, dir, QStringLiteral("rates.pathway"));

        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        window.setCostsAnalysisVisible(true);
        QVERIFY(startWindow(window, file));
        select(window, window.project()->elements().findElement(PathwayId));
        window.setScreenMode(ScreenMode::CBDetailScreen);
        auto* frame = window.findChild<CBDetailFrame*>();
        QDoubleSpinBox* discount = frame->parameterEditor(Parameter::DiscountRate);
        const ScenarioTable& scenarios = window.project()->scenarios();
        QCOMPARE(discount->text(), QStringLiteral("3.46"));
        // Switching series away and back reloads the editors. Loading must not write: the rate,
        // the empty undo stack and the clean session all stay unchanged.
        frame->setSeriesSelected(1);
        frame->setSeriesSelected(0);
        QCOMPARE(scenarios.scenarioDiscountRate(0), 3.46);
        QUndoStack& history = window.session()->undoStack();
        QCOMPARE(history.count(), 0);
        QVERIFY(!window.session()->isModified());

        // A step of the editor is one command; undo brings back the stored rate and the editor
        // follows without writing.
        const int lastRow = cbd::valuedYearCount(*window.project(), selected(window), 0) - 1;
        const QString before = frame->model()->index(lastRow, cbd::PvCosts).data().toString();
        // One step adds 0.1, taking 3.46 to 3.56, and pushes exactly one command.
        discount->stepBy(1);
        QCOMPARE(history.count(), 1);
        QCOMPARE(scenarios.scenarioDiscountRate(0), 3.56);
        QVERIFY(frame->model()->index(lastRow, cbd::PvCosts).data().toString() != before);
        // Undo restores 3.46 in the project and in the editor's text, and the cell returns to its
        // earlier value. Because this is back at the saved state, the session is clean again.
        history.undo();
        QCOMPARE(scenarios.scenarioDiscountRate(0), 3.46);
        QCOMPARE(discount->text(), QStringLiteral("3.46"));
        QCOMPARE(frame->model()->index(lastRow, cbd::PvCosts).data().toString(), before);
        QVERIFY(!window.session()->isModified());
        history.redo();
        QCOMPARE(scenarios.scenarioDiscountRate(0), 3.56);

        // A direct setValue on another parameter is also a single command, labelled "Change
        // parameter".
        frame->parameterEditor(Parameter::FactorRecurrentCosts)->setValue(2.5);
        QCOMPARE(history.count(), 2);
        QCOMPARE(scenarios.scenarioFactorRecurrentCosts(0), 2.5);
        QCOMPARE(history.undoText(), QStringLiteral("Change parameter"));

        // A rate that leaves nothing to discount by is refused with a message; the editor shows
        // the stored rate again.
        discount->setValue(-100);
        QCOMPARE(history.count(), 2);
        QVERIFY(dialogs.messages().last().contains(QStringLiteral("-100 %")));
        QCOMPARE(scenarios.scenarioDiscountRate(0), 3.56);
        QCOMPARE(discount->value(), 3.56);

        // A typed text that is no number is named, and the editor shows the stored rate.
        const int messages = dialogs.messages().size();
        // The text is set straight into the spin box's line edit and confirmed with Return. "1,5"
        // is not read as a number, so exactly one message appears, naming the text in quotes.
        discount->findChild<QLineEdit*>()->setText(QStringLiteral("1,5"));
        QTest::keyClick(discount, Qt::Key_Return);
        QCOMPARE(dialogs.messages().size(), messages + 1);
        QVERIFY(dialogs.messages().last().startsWith(QStringLiteral("'1,5'")));
        QCOMPARE(history.count(), 2);
        QCOMPARE(discount->value(), 3.56);
        QCOMPARE(discount->text(), QStringLiteral("3.56"));
    }

    void endYearBeforeBeginYearGivesAnEmptyTable()
    {
        // An end year before the begin year gives a negative span. The table must have zero rows
        // rather than a negative count.
        auto project = Project::newProject(PathwayType::ConditionBased, 2020);
        project->setEndYear(2010);
        EditSession session(std::move(project));
        FakeDialogs dialogs;
        // The frame is built on a bare session and page context, without a main window.
        // drawIfStale is therefore called by hand after the selection is set.
        PageContext context(session, dialogs, nullptr);
        context.setHasProject(true);
        CBDetailFrame frame(context);
        QAbstractItemModelTester tester(frame.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        session.selection().setId(elementId(1));
        frame.drawIfStale();
        QCOMPARE(frame.model()->rowCount(), 0);
        // With no rows, no series is selected (-1) and the parameter editors are disabled. Only
        // the two header rows remain in texts().
        QCOMPARE(frame.seriesSelected(), -1);
        QVERIFY(!frame.parameterEditor(Parameter::DiscountRate)->isEnabled());
        QCOMPARE(frame.model()->texts().size(), std::size_t{2});
    }
};

VANTREL_GUI_TEST_MAIN(CostDetailTest)
#include "costdetail_test.moc"
