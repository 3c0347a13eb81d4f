// SPDX-License-Identifier: GPL-3.0-or-later
// The save command, the window title and the question asked when the window closes.
#include "editsession.h"
#include "guitest.h"
#include "pages/pathways/graphicsframe.h"
#include "pages/pathways/pathwayspage.h"
#include "pages/pathways/propertiesgrid.h"
#include "project/project.h"
#include "shell/closeform.h"
#include "shell/mainwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Finds the action by its object name and triggers it as a menu click would; findChild returns
// null when no action has that name, so the name must match the window's action.
void triggerSave(MainWindow& window)
{
    window.findChild<QAction*>(QStringLiteral("saveAction"))->trigger();
}

void triggerUndo(MainWindow& window)
{
    // Same lookup as triggerSave; each trigger steps the window's history back once.
    window.findChild<QAction*>(QStringLiteral("undoAction"))->trigger();
}

/// Any edit: one step on the window's history.
void edit(MainWindow& window, const std::string& caption = "Now")
{
    // QVERIFY inside a void helper only returns from this helper on failure, so the calling test
    // keeps running, though it is already marked failed. The default caption "Now" is what the
    // reopen checks in the tests below expect to find on disk.
    QVERIFY(makeEdit(window, caption));
}

} // namespace

// Each test slot works on a fresh window wired to m_dialogs. Answers are queued on m_dialogs
// before the call that raises a dialog, and the tests then check allAnswered() to confirm every
// queued answer was used.
class SaveCloseTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test function.
    void initTestCase() { pinEnvironment(); }

    void init()
    {
        // QtTest calls init before every test function and before every data row of closeQuery, so
        // no row sees files or history from an earlier one. The window is built last because it
        // keeps a pointer to m_dialogs.
        m_dir = std::make_unique<QTemporaryDir>();
        m_dialogs = std::make_unique<FakeDialogs>();
        m_window = std::make_unique<MainWindow>(m_dialogs.get());
    }
    void cleanup()
    {
        // Torn down in reverse order of init: the window goes first, while the dialogs it points
        // at still exist. Resetting the QTemporaryDir deletes the saved files with it, since
        // removal on destruction is its default.
        m_window.reset();
        m_dialogs.reset();
        m_dir.reset();
    }

    // The first save has no file, so it asks for a name (plan.pathway). The second save, after the
    // "Later" edit, writes to the same path without asking. That is why exactly one request is
    // recorded and the file reopened from disk holds "Later", not "Now".
    void saveAsksOnlyForAProjectWithoutFileAndNotesItInTheStatusBar()
    {
        QVERIFY(
            startWindow(*m_window, {}, QStringLiteral("Start with empty Pathway (Time based)")));
        edit(*m_window);
        const QString path = m_dir->filePath(QStringLiteral("plan.pathway"));
        m_dialogs->answerSave(path);
        triggerSave(*m_window);
        edit(*m_window, "Later");
        triggerSave(*m_window);
        QVERIFY(m_dialogs->allAnswered());
        QCOMPARE(m_dialogs->requests().size(), std::size_t{1});
        // A project never saved starts with an empty name.
        QCOMPARE(m_dialogs->requests().at(0).selectedFile, QString());
        QCOMPARE(m_dialogs->requests().at(0).defaultSuffix, QStringLiteral("pathway"));
        QVERIFY(m_dialogs->messages().isEmpty());
        // The status bar shows the full path followed by " saved", and no message box is raised on
        // success.
        QCOMPARE(m_window->statusBar()->currentMessage(), path + QStringLiteral(" saved"));
        QCOMPARE(
            Project::open(QFile::encodeName(path).toStdString())->elements().elements(0).caption(),
            std::string("Later"));
        QVERIFY(!m_window->session()->isModified());
        QVERIFY(!m_window->project()->isModified());
        QCOMPARE(shownTitle(*m_window), QStringLiteral("Vantrel [%1]").arg(path));
    }

    // No save answer is queued, and the test expects the save to count as cancelled: still
    // modified, nothing in the status bar, and a title without a path but with the unsaved mark.
    void saveCancelledChangesNothing()
    {
        QVERIFY(
            startWindow(*m_window, {}, QStringLiteral("Start with empty Pathway (Time based)")));
        edit(*m_window);
        triggerSave(*m_window);
        QVERIFY(m_window->session()->isModified());
        QVERIFY(m_dialogs->messages().isEmpty());
        QVERIFY(m_window->statusBar()->currentMessage().isEmpty());
        QCOMPARE(shownTitle(*m_window), QStringLiteral("Vantrel*"));
    }

    // The fresh temporary directory has no "missing" subfolder, so writing fails. The test expects
    // one message starting "Cannot create file", the edit still unsaved and no file name taken
    // over from the failed attempt.
    void failedSaveKeepsChanges()
    {
        QVERIFY(
            startWindow(*m_window, {}, QStringLiteral("Start with empty Pathway (Time based)")));
        edit(*m_window);
        m_dialogs->answerSave(m_dir->filePath(QStringLiteral("missing/plan.pathway")));
        triggerSave(*m_window);
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY(m_dialogs->messages().first().startsWith(QStringLiteral("Cannot create file")));
        QVERIFY(m_window->session()->isModified());
        QVERIFY(m_window->pathwayFileName().isEmpty());
        QCOMPARE(shownTitle(*m_window), QStringLiteral("Vantrel*"));
    }

    // The caption is typed into the grid's open line editor but never confirmed with Return.
    // Closing must still carry it into the project before deciding whether to ask. Answering
    // "Cancel exit" makes close() return false, and the reason label names the project as new
    // because it has no file.
    void captionBeingTypedIsNotLostOnClosing()
    {
        QVERIFY(startWindow(*m_window, {},
                            QStringLiteral("Start with empty Pathway (Condition based)")));
        m_window->show();
        select(*m_window, &m_window->project()->elements().elements(0));
        // The properties grid is only filled once the frame has drawn with the element selected,
        // so draw() comes before the editor is opened.
        m_window->pathwaysPage()->graphicsFrame()->draw();
        PropertiesGrid* grid = m_window->pathwaysPage()->graphicsFrame()->propertiesGrid();
        grid->editItem(grid->item(grid->rowOf(elementproperties::Kind::Caption), 1));
        auto* editor = grid->findChild<QLineEdit*>(QStringLiteral("propertyEditor"));
        QVERIFY(editor);
        editor->setText(QStringLiteral("Typed, not confirmed"));
        m_dialogs->answerDialog(QStringLiteral("closeForm"), QStringLiteral("Cancel exit"));
        QVERIFY(!m_window->close());
        QVERIFY(m_dialogs->allAnswered());
        QCOMPARE(m_window->project()->elements().elements(0).caption(),
                 std::string("Typed, not confirmed"));
        QCOMPARE(m_window->closeForm()->findChild<QLabel*>(QStringLiteral("reasonLabel"))->text(),
                 QStringLiteral("This new project has unsaved changes."));
    }

    void undoBackToTheSavedStateLeavesNothingToSave()
    {
        // The fixture is saved to disk first so the window starts from a file. Two edits followed
        // by two undos return exactly to that saved state.
        auto project = Project::newProject(PathwayType::ConditionBased, 2020);
        QVERIFY(startWindow(*m_window,
                            saveFixture(*project, *m_dir, QStringLiteral("project.pathway"))));
        edit(*m_window);
        edit(*m_window, "Later");
        QVERIFY(m_window->session()->isModified());
        triggerUndo(*m_window);
        triggerUndo(*m_window);
        QVERIFY(!m_window->session()->isModified());
        QVERIFY(!m_window->project()->isModified());
        // No answer queued: the close dialog must not come up.
        QVERIFY(m_window->close());
        QVERIFY2(m_dialogs->allAnswered(), qPrintable(m_dialogs->unexpected().join(", ")));
    }

    // Saving marks the current history step as saved, so undoing past it counts as a change again
    // even though the file is untouched. Redo returns to the saved step and clears the mark.
    void undoAfterSavingMakesTheProjectModifiedAgain()
    {
        QVERIFY(startWindow(*m_window, {},
                            QStringLiteral("Start with empty Pathway (Condition based)")));
        const std::string original = m_window->project()->elements().elements(0).caption();
        edit(*m_window);
        const QString path = m_dir->filePath(QStringLiteral("plan.pathway"));
        m_dialogs->answerSave(path);
        triggerSave(*m_window);
        QVERIFY(!m_window->session()->isModified());
        QCOMPARE(shownTitle(*m_window), QStringLiteral("Vantrel [%1]").arg(path));

        triggerUndo(*m_window);
        QCOMPARE(m_window->project()->elements().elements(0).caption(), original);
        QVERIFY(m_window->session()->isModified());
        // The title marks unsaved changes.
        QCOMPARE(shownTitle(*m_window), QStringLiteral("Vantrel [%1]*").arg(path));
        QVERIFY(m_window->project()->isModified());
        // The file on disk still holds "Now", the caption from before the undo.
        QCOMPARE(
            Project::open(QFile::encodeName(path).toStdString())->elements().elements(0).caption(),
            std::string("Now"));
        m_dialogs->answerDialog(QStringLiteral("closeForm"), QStringLiteral("Cancel exit"));
        QVERIFY(!m_window->close());
        // Ctrl+Q quits through the same question.
        m_window->show();
        m_window->activateWindow();
        // The shortcut only reaches the window when it is the active window. Without this wait,
        // the key click could go nowhere and the queued answer would stay unused.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_dialogs->answerDialog(QStringLiteral("closeForm"), QStringLiteral("Cancel exit"));
        QTest::keyClick(m_window.get(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY2(m_dialogs->allAnswered(), qPrintable(m_dialogs->unexpected().join(", ")));
        // "Cancel exit" keeps the application running, so the window stays visible after Ctrl+Q.
        QVERIFY(m_window->isVisible());

        // Redo comes back to what the file holds.
        m_window->findChild<QAction*>(QStringLiteral("redoAction"))->trigger();
        QVERIFY(!m_window->session()->isModified());
        QCOMPARE(shownTitle(*m_window), QStringLiteral("Vantrel [%1]").arg(path));
        // Back at the saved step, close() succeeds with no answer queued.
        QVERIFY(m_window->close());
        QVERIFY2(m_dialogs->allAnswered(), qPrintable(m_dialogs->unexpected().join(", ")));
    }

    // The path is wider than MainWindow::TitlePathWidth, so the title shortens it in the middle.
    // It keeps the leading "/" and the file name and puts "..." between them.
    void titleShortensLongPaths()
    {
        const QString path = QStringLiteral("/home/planner/projects/regional/coast/2024/"
                                            "variants/final/reviewed/coastal-defence.pathway");
        m_window->setPathwayFileName(QFile::encodeName(path));
        const QString title = shownTitle(*m_window);
        QVERIFY(title.startsWith(QStringLiteral("Vantrel [/...")));
        QVERIFY(title.endsWith(QStringLiteral("/coastal-defence.pathway]")));
        // "Vantrel [" is 9 characters and "]" is 1, so mid(9, size - 10) leaves only the shown
        // path for the width check.
        const QString shown = title.mid(9, title.size() - 10);
        QVERIFY(QFontMetrics(m_window->font()).horizontalAdvance(shown) <=
                MainWindow::TitlePathWidth);
    }

    // In each row, clicks are pressed in order in one run of the close dialog. savedTo names the
    // file that must hold the edit afterwards, and messages is the count of entries m_dialogs
    // records. The rows that answer the exit question expect one, as does the failed save.
    void closeQuery_data()
    {
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<bool>("edited");
        // The buttons clicked in one run of the close dialog; none when it must not come up.
        QTest::addColumn<QStringList>("clicks");
        // The answer to "continue to exit?", when it is asked.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveAs");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("savedTo");
        QTest::addColumn<int>("messages");
        const QString cancel = QStringLiteral("Cancel exit");
        const QString exit = QStringLiteral("Exit without save");
        const QString saveAs = QStringLiteral("Save Pathway As...");
        // NoButton is the answer column's value for "no question is asked", so closeQuery queues
        // no answer for it.
        const int none = QMessageBox::NoButton;
        QTest::newRow("unchanged closes without asking")
            << true << false << QStringList{} << none << QString() << true << QString() << 0;
        QTest::newRow("Cancel exit")
            << true << true << QStringList{cancel} << none << QString() << false << QString() << 0;
        QTest::newRow("Exit without save, confirmed")
            << false << true << QStringList{exit} << int(QMessageBox::Ok) << QString() << true
            << QString() << 1;
        QTest::newRow("Exit without save, then Cancel keeps asking")
            << false << true << QStringList{exit, cancel} << int(QMessageBox::Cancel) << QString()
            << false << QString() << 1;
        // Only this row uses the Save Pathway File button; the close dialog enables it just when
        // the project already has a file.
        QTest::newRow("Save Pathway File") << true << true << QStringList{"Save Pathway File"}
                                           << none << QString() << true << "project.pathway" << 0;
        QTest::newRow("Save Pathway As...") << false << true << QStringList{saveAs} << none
                                            << "other.pathway" << true << "other.pathway" << 0;
        QTest::newRow("Save Pathway As... cancelled keeps asking")
            << false << true << QStringList{saveAs, cancel} << none << QString() << false
            << QString() << 0;
        // Saving into a folder that does not exist fails with one message. The close dialog then
        // stays open for the "Cancel exit" that follows.
        QTest::newRow("failed save keeps asking")
            << false << true << QStringList{saveAs, cancel} << none << "missing/other.pathway"
            << false << QString() << 1;
    }
    void closeQuery()
    {
        QFETCH(bool, hasFile);
        QFETCH(bool, edited);
        QFETCH(QStringList, clicks);
        QFETCH(int, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, closes);
        QFETCH(QString, savedTo);
        QFETCH(int, messages);
        const QString file = m_dir->filePath(QStringLiteral("project.pathway"));
        if (hasFile) {
            auto project = Project::newProject(PathwayType::ConditionBased, 2020);
            saveFixture(*project, *m_dir, QStringLiteral("project.pathway"));
            // The window opens the fixture file, so the project starts with a file name and the
            // close dialog's direct-save button is enabled.
            QVERIFY(startWindow(*m_window, file));
        } else {
            QVERIFY(startWindow(*m_window, {},
                                QStringLiteral("Start with empty Pathway (Condition based)")));
        }
        m_window->show();
        if (edited)
            edit(*m_window);
        if (!saveAs.isEmpty())
            m_dialogs->answerSave(m_dir->filePath(saveAs));
        if (answer != QMessageBox::NoButton)
            m_dialogs->answerQuestion(static_cast<QMessageBox::StandardButton>(answer));

        // Filled in by the dialog handler, which runs inside m_window->close() below. That is why
        // these locals are captured by reference and checked only after close returns.
        bool saveFileEnabled = false;
        // Every click but the last leaves the dialog open; the last one ends it.
        QStringList endedBy;
        if (!clicks.isEmpty())
            m_dialogs->answerDialog(QStringLiteral("closeForm"), [&](QDialog& dialog) {
                saveFileEnabled =
                    findButton(&dialog, QStringLiteral("Save Pathway File"))->isEnabled();
                for (const QString& button : clicks) {
                    // Each click gets its own connection to finished, capturing the button name by
                    // value. endedBy therefore records the click that closed the dialog, and
                    // disconnecting afterwards keeps later clicks from adding to it.
                    const auto watch = QObject::connect(&dialog, &QDialog::finished,
                                                        [&endedBy, button] { endedBy << button; });
                    findButton(&dialog, button)->click();
                    QObject::disconnect(watch);
                    // Once the dialog has finished, any remaining clicks are skipped. The check
                    // below then fails if it was not the last listed click that ended the dialog.
                    if (!endedBy.isEmpty())
                        break;
                }
            });
        // close() returns false when closing was refused, so this compares the dialog's outcome
        // for the row.
        QCOMPARE(m_window->close(), closes);
        QVERIFY2(m_dialogs->allAnswered(), qPrintable(m_dialogs->unexpected().join(", ")));
        QCOMPARE(m_dialogs->messages().size(), messages);
        if (!clicks.isEmpty()) {
            QCOMPARE(saveFileEnabled, hasFile);
            QCOMPARE(endedBy, QStringList{clicks.last()});
        }
        // The saved file is reopened from disk to prove the edit's "Now" caption was written, not
        // just held in memory.
        if (!savedTo.isEmpty()) {
            auto reopened =
                Project::open(QFile::encodeName(m_dir->filePath(savedTo)).toStdString());
            QCOMPARE(reopened->elements().elements(0).caption(), std::string("Now"));
            QVERIFY(!m_window->session()->isModified());
        }
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

VANTREL_GUI_TEST_MAIN(SaveCloseTest)
#include "saveclose_test.moc"
