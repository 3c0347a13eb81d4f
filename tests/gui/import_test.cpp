// SPDX-License-Identifier: GPL-3.0-or-later
// Sheets taken in from the window: "Import" beside Open builds a new project; the scenario
// screen takes a scenarios sheet as one step to undo; a sheet with mistakes is explained and
// changes nothing.
#include "editsession.h"
#include "guitest.h"
#include "pages/scenarios/scenarioframe.h"
#include "project/project.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Builds the path of a sheet kept with the test data: the folder given at build time as
// VANTREL_TEST_DATA_DIR, then "/import/", then the name. For example, "climate.csv" gives that
// folder's import/climate.csv.
QString dataFile(const char* name)
{
    return QStringLiteral(VANTREL_TEST_DATA_DIR "/import/") + QString::fromLatin1(name);
}

// Writes `bytes` as they are into a file of `dir` and returns its path. A test can then spell out
// a sheet in full, with its separators, decimal commas and deliberate mistakes, without keeping a
// data file for it.
QString writeSheet(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Fires the window's action with this object name, as its menu entry or button would. findChild
// gives null when no action has that name, so the name must be one the window creates.
void trigger(MainWindow& window, const char* action)
{
    window.findChild<QAction*>(QString::fromLatin1(action))->trigger();
}

} // namespace

// Each test runs on a fresh window holding a saved copy of the coastal-town example. m_before
// keeps that project's file bytes, so a test can prove that a refused or undone import left the
// project exactly as it was.
class ImportTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { pinEnvironment(); }

    // The dialogs come before the window, which is given their address. The example is written
    // into the temporary folder, so the window has a file of its own and its title names
    // town.pathway.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_dialogs = std::make_unique<FakeDialogs>();
        m_window = std::make_unique<MainWindow>(m_dialogs.get());
        auto project = Project::open(VANTREL_EXAMPLES_DIR "/coastal-town.pathway");
        m_file = saveFixture(*project, *m_dir, QStringLiteral("town.pathway"));
        // QVERIFY in init fails the test before its body runs when the start dialog does not open
        // the file.
        QVERIFY(startWindow(*m_window, m_file));
        // Taken after start-up, so later comparisons measure only what the import changed.
        m_before = m_window->project()->toFileBytes();
    }
    // Teardown runs in reverse order of creation. The window goes first, since it holds the
    // dialogs' address; the folder goes last, since the window's file lives in it.
    void cleanup()
    {
        m_window.reset();
        m_dialogs.reset();
        m_dir.reset();
    }

    // The answers are used in the order the import asks for them: the workshop sheet, the choice
    // to add a scenarios sheet, the climate series and the kind of project. allAnswered then
    // proves that none was left over and no dialog came unanswered.
    void importBuildsANewProjectFromAWorkshopSheetAndAClimateSeries()
    {
        m_dialogs->answerOpen(dataFile("workshop-calc-de.csv"));
        m_dialogs->answerChoice(QStringLiteral("Choose a scenarios sheet"));
        m_dialogs->answerOpen(dataFile("climate-calc-de.csv"));
        m_dialogs->answerChoice(QStringLiteral("Condition based"));
        trigger(*m_window, "importAction");
        QVERIFY(m_dialogs->allAnswered());
        const Project& p = *m_window->project();
        QCOMPARE(p.elements().count(), 6);
        QCOMPARE(p.elements().elements(3).caption(), std::string("Storm surge barrier"));
        QCOMPARE(p.scenarios().scenarioCount(), 2);
        QCOMPARE(p.beginYear(), 2020);
        // A new project, not saved anywhere yet: it counts as changed and has no file.
        QVERIFY(m_window->session()->isModified());
        QVERIFY(!m_window->windowTitle().contains(QStringLiteral("town.pathway")));
    }

    // Row 3 (the header being row 1) repeats ID 1 and gives "oops" as a tipping condition. The
    // last message must name both mistakes, each with file, row and column, while the project
    // bytes and the title stay those of town.pathway.
    void aSheetWithMistakesIsExplainedAndTheProjectStays()
    {
        const QString bad = writeSheet(*m_dir, "bad.csv",
                                       "ID,Kind,Tipping condition\n1,Current situation,0\n"
                                       "1,Action,oops\n");
        m_dialogs->answerOpen(bad);
        m_dialogs->answerChoice(QStringLiteral("Without scenarios"));
        m_dialogs->answerChoice(QStringLiteral("Condition based"));
        trigger(*m_window, "importAction");
        QVERIFY(m_dialogs->allAnswered());
        const QString shown = m_dialogs->messages().last();
        QVERIFY2(
            shown.contains(QStringLiteral("bad.csv, row 3, column \"ID\": ID 1 is used twice")),
            qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("bad.csv, row 3, column \"Tipping condition\": "
                                               "'oops' is not a number.")),
                 qPrintable(shown));
        QCOMPARE(m_window->project()->toFileBytes(), m_before);
        QVERIFY(m_window->windowTitle().contains(QStringLiteral("town.pathway")));
    }

    // A semicolon-separated sheet with decimal commas. The value of scenario 1 (Dry) in 2065 is
    // halfway between 0.05 in 2030 and 0.3 in 2100, as 2065 is halfway between those years: 0.05 +
    // 0.25 / 2 = 0.175.
    void theScenarioScreenTakesASheetAsOneStepToUndo()
    {
        const QString sheet =
            writeSheet(*m_dir, "wet-dry.csv", "Year;Wet;Dry\n2030;0,1;0,05\n2100;0,9;0,3\n");
        m_window->setScreenMode(ScreenMode::ScenarioScreen);
        m_dialogs->answerOpen(sheet);
        trigger(*m_window, "importScenariosAction");
        QVERIFY(m_dialogs->allAnswered());
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join('\n')));
        const ScenarioTable& s = m_window->project()->scenarios();
        QCOMPARE(s.scenarioCount(), 2);
        QCOMPARE(s.scenarioName(0), std::string("Wet"));
        QCOMPARE(s.scenarioValue(2065, 1), 0.175);
        // The whole import is a single undo step. Undo restores the bytes of m_before, and redo
        // brings both scenarios back.
        QCOMPARE(m_window->session()->undoStack().count(), 1);
        m_window->session()->undoStack().undo();
        QCOMPARE(m_window->project()->toFileBytes(), m_before);
        m_window->session()->undoStack().redo();
        QCOMPARE(m_window->project()->scenarios().scenarioName(1), std::string("Dry"));
    }

    // climate.csv begins in 2020, before the example's timeframe of 2026 to 2100. The import is
    // refused with a message naming row 2 and column "Year", and nothing is pushed on the undo
    // stack.
    void aScenarioSheetOutsideTheTimeframeChangesNothing()
    {
        m_window->setScreenMode(ScreenMode::ScenarioScreen);
        m_dialogs->answerOpen(dataFile("climate.csv"));
        trigger(*m_window, "importScenariosAction");
        QVERIFY(m_dialogs->allAnswered());
        QVERIFY2(m_dialogs->messages().last().contains(
                     QStringLiteral("climate.csv, row 2, column \"Year\": the year 2020 lies "
                                    "outside the timeframe 2026 to 2100.")),
                 qPrintable(m_dialogs->messages().last()));
        QCOMPARE(m_window->session()->undoStack().count(), 0);
        QCOMPARE(m_window->project()->toFileBytes(), m_before);
    }

private:
    // Held by unique_ptr, so init can build and cleanup can destroy a fresh set for every test
    // function.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<MainWindow> m_window;
    QString m_file;
    std::string m_before;
};

// Chooses the offscreen platform when there is no display, moves the user folders aside and then
// runs every private slot as a test.
VANTREL_GUI_TEST_MAIN(ImportTest)
#include "import_test.moc"
