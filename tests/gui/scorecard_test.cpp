// SPDX-License-Identifier: GPL-3.0-or-later
// The scorecard screen: the card, score steps from the buttons and keys, sorting, and the
// export of the card and of the split screen.
#include "editsession.h"
#include "guitest.h"
#include "mapfixtures.h"
#include "pages/pathways/actiongridframe.h"
#include "pages/pathways/pathwayspage.h"
#include "pages/scorecard/scorecardframe.h"
#include "pages/scorecard/scorecardmodel.h"
#include "project/project.h"
#include "scorecard/scorecard.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

using namespace vantrel;
using namespace vantrel::test;

namespace sc = scorecard;

namespace {

/// The condition-based fixture with scores: Current Situation 0, Dikes +5 (the top), Barrier -5
/// (the bottom) and the pathway 2, all in "Target effects".
std::unique_ptr<Project> scoredProject()
{
    // Scores are set on the fixture before it is saved, so each test opens them from file. Element
    // 3's third score, -1, is shown later as a single "-" in the side-effects column.
    auto project = conditionProject();
    ElementsList& list = project->elements();
    list.elements(1).setScore1(5);
    list.elements(2).setScore1(-5);
    list.elements(3).setScore1(2);
    list.elements(3).setScore3(-1);
    return project;
}

void trigger(MainWindow& window, const char* action)
{
    // Fires the window's action of that object name, as a menu or shortcut would.
    window.findChild<QAction*>(QString::fromLatin1(action))->trigger();
}

} // namespace

class ScoreCardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { pinEnvironment(); }

    // Each test gets a fresh folder, dialogs and window, opened from a saved copy of the scored
    // fixture and switched to the scorecard by its button.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_dialogs = std::make_unique<FakeDialogs>();
        m_window = std::make_unique<MainWindow>(m_dialogs.get());
        auto project = scoredProject();
        m_file = saveFixture(*project, *m_dir, QStringLiteral("coast.pathway"));
        QVERIFY(startWindow(*m_window, m_file));
        m_window->findChild<QPushButton*>(QStringLiteral("scoreCardScreenButton"))->click();
        QCOMPARE(m_window->screenMode(), ScreenMode::ScoreScreen);
    }
    // The window is destroyed first, because it was built with a pointer to the dialogs. The
    // folder goes last, after nothing reads the saved file.
    void cleanup()
    {
        m_window.reset();
        m_dialogs.reset();
        m_dir.reset();
    }

    void showsTheCard()
    {
        QTableView* view = card()->view();
        QVERIFY(view->isVisibleTo(m_window.get()));
        // The ID column exists in the model but is hidden on screen. The CSV export still writes
        // it.
        QVERIFY(view->isColumnHidden(sc::IdCol));
        QCOMPARE(view->model()->rowCount(), 4);
        QCOMPARE(view->model()->headerData(3, Qt::Horizontal).toString(),
                 QStringLiteral("Target effects"));
        const QModelIndex dikes = view->model()->index(1, sc::TargetEffectsCol);
        // A score of +5 is drawn as five plus signs, in green at 14 points.
        QCOMPARE(dikes.data().toString(), QStringLiteral("+++++"));
        QCOMPARE(dikes.data(Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
        QCOMPARE(dikes.data(Qt::FontRole).value<QFont>().pointSize(), 14);
        QCOMPARE(view->model()->index(3, sc::SideEffectsCol).data().toString(),
                 QStringLiteral("-"));
        // The cursor starts on the first score and never rests left of the scores.
        QCOMPARE(view->currentIndex(), view->model()->index(0, sc::TargetEffectsCol));
        // Left from the first score column does not move into the caption or swatch columns.
        QTest::keyClick(view, Qt::Key_Left);
        QCOMPARE(view->currentIndex().column(), int(sc::TargetEffectsCol));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(2, sc::CaptionCol)).center());
        // A click on a caption cell leaves the cursor where it was, row 0's first score, instead
        // of moving it there.
        QCOMPARE(view->currentIndex(), view->model()->index(0, sc::TargetEffectsCol));
    }

    void steps_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("stepped");
        // Scores stop at +5 and -5. A step past either end changes nothing, pushes no step and
        // leaves the session unmodified. A one-character how is a key press; longer values are
        // action names.
        QTest::newRow("+1 at the top stays") << 1 << "addOneAction" << 5 << false;
        QTest::newRow("-1 at the top") << 1 << "subtractOneAction" << 4 << true;
        QTest::newRow("-1 at the bottom stays") << 2 << "subtractOneAction" << -5 << false;
        QTest::newRow("the + key") << 3 << "+" << 3 << true;
        QTest::newRow("the - key") << 3 << "-" << 1 << true;
    }
    void steps()
    {
        QFETCH(int, row);
        QFETCH(QString, how);
        QFETCH(int, expected);
        QFETCH(bool, stepped);
        QTableView* view = card()->view();
        view->setCurrentIndex(view->model()->index(row, sc::TargetEffectsCol));
        if (how.size() == 1) {
            // A key as the user presses it on the card, the window active.
            m_window->show();
            // The window must be shown and active for the key to reach the card's shortcut
            // handling.
            QApplication::setActiveWindow(m_window.get());
            view->setFocus();
            QTest::keyClick(view, how == QStringLiteral("+") ? Qt::Key_Plus : Qt::Key_Minus);
        } else {
            trigger(*m_window, how.toLatin1().constData());
        }
        QCOMPARE(m_window->project()->elements().elements(row).score1(), expected);
        // A real step pushes exactly one command and marks the session modified; a refused one
        // does neither.
        QCOMPARE(m_window->session()->undoStack().count(), stepped ? 1 : 0);
        QCOMPARE(m_window->session()->isModified(), stepped);
    }

    void sortThenStepChangesTheElementShownThenUndo()
    {
        QTableView* view = card()->view();
        // Sorting by the swatches is refused.
        view->horizontalHeader()->sectionClicked(sc::ColorCol);
        QVERIFY(!card()->model()->isSorted());
        view->horizontalHeader()->sectionClicked(sc::TargetEffectsCol);
        // Ascending by target effects: scores 0, 5, -5 and 2 on elements 0 to 3 sort as -5, 0, 2,
        // 5, which gives order 2, 0, 3, 1.
        QCOMPARE(card()->model()->order(), (std::vector<int>{2, 0, 3, 1}));
        QCOMPARE(view->model()->index(0, sc::CaptionCol).data().toString(),
                 QStringLiteral("Barrier"));
        view->setCurrentIndex(view->model()->index(0, sc::TargetEffectsCol));
        trigger(*m_window, "addOneAction");
        const ElementsList& list = m_window->project()->elements();
        // The step lands on element 2, Barrier, shown in row 0, not on element 0 at model row 0.
        QCOMPARE(list.elements(2).score1(), -4);
        QCOMPARE(list.elements(0).score1(), 0);
        // The step leaves the rows where the sort put them.
        QCOMPARE(view->model()->index(0, sc::CaptionCol).data().toString(),
                 QStringLiteral("Barrier"));
        QCOMPARE(m_window->findChild<QAction*>(QStringLiteral("undoAction"))->text(),
                 QStringLiteral("Undo Raise Target effects of Barrier"));
        // Undo restores -5, shown as five minus signs, and returns the session to clean.
        trigger(*m_window, "undoAction");
        QCOMPARE(list.elements(2).score1(), -5);
        QCOMPARE(view->model()->index(0, sc::TargetEffectsCol).data().toString(),
                 QStringLiteral("-----"));
        QVERIFY(!m_window->session()->isModified());
        trigger(*m_window, "unsortScoreCardAction");
        QCOMPARE(card()->model()->order(), (std::vector<int>{0, 1, 2, 3}));
        // The cursor stays on its element.
        QCOMPARE(view->currentIndex().row(), 2);
    }

    void stepsInACalculatedCostColumnDoNothing()
    {
        auto project = timeProject();
        // The cost column is added to a time-based fixture, and the window is reopened on it.
        project->addCalculatedCostCol(0, 2050);
        QVERIFY(reopen(*project));
        card()->setCol(sc::FirstCalculatedCostCol);
        // The first calculated cost column maps to index 0, and its cells show "N/A".
        QCOMPARE(card()->calculatedCostCol(), 0);
        QCOMPARE(card()->view()->currentIndex().data().toString(), QStringLiteral("N/A"));
        trigger(*m_window, "addOneAction");
        trigger(*m_window, "subtractOneAction");
        // Neither score action pushes a step in a calculated cost column.
        QCOMPARE(m_window->session()->undoStack().count(), 0);
        card()->setCol(sc::CostsCol);
        // A column that is not a calculated cost column reports -1.
        QCOMPARE(card()->calculatedCostCol(), -1);
    }

    void stepsOnAnEmptyListDoNothing()
    {
        Project empty;
        // A default-constructed project has no elements, so the card has no rows and the score
        // actions have nothing to change.
        QVERIFY(reopen(empty));
        QCOMPARE(card()->view()->model()->rowCount(), 0);
        trigger(*m_window, "addOneAction");
        trigger(*m_window, "subtractOneAction");
        QCOMPARE(m_window->session()->undoStack().count(), 0);
    }

    void scoreKeysBelongToTheScorecard()
    {
        // The score actions are enabled on the scorecard and disabled once another screen is
        // shown.
        QVERIFY(m_window->findChild<QAction*>(QStringLiteral("addOneAction"))->isEnabled());
        m_window->findChild<QPushButton*>(QStringLiteral("pathwaysScreenButton"))->click();
        QVERIFY(!m_window->findChild<QAction*>(QStringLiteral("addOneAction"))->isEnabled());
        QVERIFY(!m_window->findChild<QAction*>(QStringLiteral("subtractOneAction"))->isEnabled());
    }

    void exportNames_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("mark");
        const auto score = static_cast<int>(ScreenMode::ScoreScreen);
        const auto split = static_cast<int>(ScreenMode::SplitScreen);
        // Filters run 0 PNG, 1 EMF, 2 SVG, 3 PDF, 4 CSV. A chosen name whose extension does not
        // match the filter, or has none, gets the filter's extension in upper case. A matching
        // one, as in card.png or map.svg, is kept. mark is a byte sequence the written file must
        // contain.
        QTest::newRow("card.txt as PNG") << score << 0 << "card.txt"
                                         << "card.PNG" << QByteArray("\x89PNG");
        QTest::newRow("card.txt as EMF") << score << 1 << "card.txt"
                                         << "card.EMF" << QByteArray(" EMF");
        QTest::newRow("card.txt as SVG") << score << 2 << "card.txt"
                                         << "card.SVG" << QByteArray("<svg");
        QTest::newRow("card.txt as PDF") << score << 3 << "card.txt"
                                         << "card.PDF" << QByteArray("%PDF-");
        QTest::newRow("card.txt as CSV") << score << 4 << "card.txt"
                                         << "card.CSV" << QByteArray("ID,Color");
        QTest::newRow("card.png kept") << score << 0 << "card.png"
                                       << "card.png" << QByteArray("\x89PNG");
        QTest::newRow("split map as PNG") << split << 0 << "map"
                                          << "map.PNG" << QByteArray("\x89PNG");
        QTest::newRow("split map.txt as EMF") << split << 1 << "map.txt"
                                              << "map.EMF" << QByteArray(" EMF");
        QTest::newRow("split map as SVG") << split << 2 << "map.svg"
                                          << "map.svg" << QByteArray("<svg");
        QTest::newRow("split map as PDF") << split << 3 << "map"
                                          << "map.PDF" << QByteArray("%PDF-");
        QTest::newRow("split table.txt as CSV") << split << 4 << "table.txt"
                                                << "table.CSV" << QByteArray("ID,");
    }
    void exportNames()
    {
        QFETCH(int, mode);
        QFETCH(int, filter);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(QByteArray, mark);
        m_window->setScreenMode(static_cast<ScreenMode>(mode));
        QTemporaryDir out;
        m_dialogs->answerSave(out.filePath(chosen), filter);
        // The map asks for the resolution of a PNG; the card is drawn at its size.
        if (mode == static_cast<int>(ScreenMode::SplitScreen) && filter == 0)
            m_dialogs->answerDialog(QStringLiteral("pngScaleDialog"), QStringLiteral("OK"));
        trigger(*m_window, "userExportAction");
        QVERIFY(m_dialogs->allAnswered());
        // The folder must hold exactly the written name, so nothing is also saved under the chosen
        // name.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{written});
        QVERIFY(readAll(out.filePath(written)).contains(mark));
        // The window remembers the folder of the last export.
        QCOMPARE(m_window->exportDir(), out.path());
    }

    void exportsWhatTheScreensShow()
    {
        QTableView* view = card()->view();
        view->horizontalHeader()->sectionClicked(sc::TargetEffectsCol);
        QTemporaryDir out;
        m_dialogs->answerSave(out.filePath(QStringLiteral("card.csv")), 4);
        trigger(*m_window, "userExportAction");
        // The card's rows in the order shown, the hidden ID column included.
        const QList<QByteArray> lines =
            readAll(out.filePath(QStringLiteral("card.csv"))).split('\n');
        QVERIFY(lines.value(1).startsWith("3,,Barrier,-----"));
        // The split screen writes the action table the table's own export writes.
        m_window->setScreenMode(ScreenMode::SplitScreen);
        m_dialogs->answerSave(out.filePath(QStringLiteral("table.csv")), 4);
        trigger(*m_window, "userExportAction");
        // The split screen's CSV must equal the action grid's own CSV bytes.
        QCOMPARE(readAll(out.filePath(QStringLiteral("table.csv"))),
                 QByteArray::fromStdString(m_window->pathwaysPage()->actionGrid()->csvBytes()));
        // Every screen's next dialog opens in the folder of the last export.
        m_window->setScreenMode(ScreenMode::FullScreenGraph);
        // No save answer is queued, so the dialog returns as cancelled; only its requested folder
        // is checked.
        trigger(*m_window, "userExportAction"); // cancelled
        QCOMPARE(m_dialogs->requests().back().directory, out.path());
    }

    void splitExportAsksBeforeReplacingTheFinalName()
    {
        m_window->setScreenMode(ScreenMode::SplitScreen);
        QTemporaryDir out;
        QFile existing(out.filePath(QStringLiteral("table.CSV")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("keep");
        existing.close();
        // The chosen table.txt becomes table.CSV, which already exists. Answering No to the
        // overwrite question must leave its contents as they were.
        m_dialogs->answerSave(out.filePath(QStringLiteral("table.txt")), 4);
        m_dialogs->answerQuestion(QMessageBox::No);
        trigger(*m_window, "userExportAction");
        QVERIFY(m_dialogs->allAnswered());
        QCOMPARE(readAll(out.filePath(QStringLiteral("table.CSV"))), QByteArray("keep"));
    }

private:
    ScoreCardFrame* card() const { return m_window->scoreCardFrame(); }

    /// Starts a new window on another project, on the scorecard screen.
    bool reopen(Project& project)
    {
        // The old window is destroyed before the new one is built on the same dialogs, so only one
        // window uses them at a time. The new project is saved beside the first fixture under
        // another name.
        m_window.reset();
        m_window = std::make_unique<MainWindow>(m_dialogs.get());
        const QString file = saveFixture(project, *m_dir, QStringLiteral("other.pathway"));
        if (!startWindow(*m_window, file))
            return false;
        m_window->setScreenMode(ScreenMode::ScoreScreen);
        return true;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<MainWindow> m_window;
    // Path of the saved fixture the window was opened on in init.
    QString m_file;
};

VANTREL_GUI_TEST_MAIN(ScoreCardTest)
#include "scorecard_test.moc"
