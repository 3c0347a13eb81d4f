// SPDX-License-Identifier: GPL-3.0-or-later
// Autosave and recovery: the recovery file written after a change, what removes it, and what the
// next start offers from it.
#include "editsession.h"
#include "guitest.h"
#include "project/project.h"
#include "shell/aboutform.h"
#include "shell/autosave.h"
#include "shell/mainwindow.h"
#include "shell/recoverystore.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace vantrel;
using namespace vantrel::test;
using namespace std::chrono_literals;

namespace {

// The file is opened with truncation so it ends up holding exactly the given bytes. QVERIFY fails
// the running test and returns from this helper if opening fails, which is why the helper returns
// void.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Serialises the window's current project as a save would, so recovery files and saved files can
// be compared byte for byte with the in-memory state.
QByteArray bytesOf(const MainWindow& window)
{
    return QByteArray::fromStdString(window.project()->toFileBytes());
}

// Finds the action by its object name among the window's children and fires it as a menu click
// would. The name must match an existing action.
void trigger(MainWindow& window, const char* action)
{
    window.findChild<QAction*>(QString::fromLatin1(action))->trigger();
}

/// What a window left behind when it went without being closed.
struct Left {
    // Path of the recovery file the vanished window wrote. It is empty when crashAfterEdit could
    // not start, edit or write.
    QString recoveryFile;
    // Project bytes at the moment of that write: what a later Restore must reproduce.
    QByteArray bytes;
};

} // namespace

// Qt Test runs each private slot as a test, with init before and cleanup after each one. A slot
// ending in _data supplies rows to the test of the same name.
class AutosaveTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { pinEnvironment(); }

    void init()
    {
        // Every test starts with no recovery folder and a freshly saved project in its own
        // temporary directory, so work left by one test is never offered to the next.
        const QString folder = RecoveryStore::defaultFolder();
        // The folder path is removed as a plain file first, because
        // failedWriteIsReportedInTheStatusBar puts a file where the folder belongs;
        // removeRecursively only handles the folder case.
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        m_dir = std::make_unique<QTemporaryDir>();
        auto project = Project::newProject(PathwayType::ConditionBased, 2020);
        // The path is resolved to its canonical form because tests compare it for equality with
        // the path the window reports and search for it in prompt texts.
        m_file = QFileInfo(saveFixture(*project, *m_dir, QStringLiteral("coast.pathway")))
                     .canonicalFilePath();
        // These are the bytes on disk after the save, the baseline that autosave must never alter.
        m_saved = readAll(m_file);
    }
    // Deleting the temporary directory also removes the project and anything written beside it.
    void cleanup() { m_dir.reset(); }

    void writesOneIntervalAfterAChangeNeverBesideTheProject()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        window.setAutosaveInterval(20ms);
        QVERIFY(startWindow(window, m_file));
        Autosave* autosave = window.autosave();
        // False here because nothing has changed yet, so there is nothing to write.
        QVERIFY(!autosave->writeNow());
        QVERIFY(makeEdit(window, "Typed"));
        // The 20 ms timer does the writing, so the test polls for it (QTRY waits up to five
        // seconds by default).
        QTRY_VERIFY(!autosave->recoveryFilePath().isEmpty());
        const QString recovery = autosave->recoveryFilePath();
        // This also polls, since the path can be known before the content matches the current
        // project.
        QTRY_COMPARE(readAll(recovery), bytesOf(window));
        // The trailing slash stops a sibling folder whose name merely begins the same way from
        // passing.
        QVERIFY(recovery.startsWith(RecoveryStore::defaultFolder() + QLatin1Char('/')));
        // The next change reaches the same file one interval later.
        QVERIFY(makeEdit(window, "Typed again"));
        QTRY_COMPARE(readAll(recovery), bytesOf(window));
        QCOMPARE(autosave->recoveryFilePath(), recovery);
        QCOMPARE(readAll(m_file), m_saved);
        // Hidden files are listed too, so a dot-named temporary file left beside the project would
        // also fail the check.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("coast.pathway")});
    }

    // Each row names how an edited session ends and whether its recovery file should still exist
    // afterwards.
    void recoveryFileGoesOnlyWithTheChanges_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("kept");
        QTest::newRow("saved") << "save" << false;
        QTest::newRow("undone back to the saved state") << "undo" << false;
        QTest::newRow("Exit without save") << "exit" << false;
        QTest::newRow("Cancel exit") << "cancel" << true;
        QTest::newRow("window gone without closing, as in a crash") << "crash" << true;
    }
    void recoveryFileGoesOnlyWithTheChanges()
    {
        QFETCH(QString, ending);
        QFETCH(bool, kept);
        FakeDialogs dialogs;
        auto window = std::make_unique<MainWindow>(&dialogs);
        QVERIFY(startWindow(*window, m_file));
        QVERIFY(makeEdit(*window, "Changed"));
        // Writing on demand and waiting gives a recovery file without depending on the timer.
        QVERIFY(window->autosave()->writeNow());
        window->autosave()->waitForWrites();
        const QString recovery = window->autosave()->recoveryFilePath();
        QVERIFY(QFile::exists(recovery));

        if (ending == QStringLiteral("save")) {
            trigger(*window, "saveAction");
        } else if (ending == QStringLiteral("undo")) {
            trigger(*window, "undoAction");
        } else if (ending == QStringLiteral("exit")) {
            // Answers are queued before close: the close form chooses Exit without save, then the
            // following question gets Ok.
            dialogs.answerDialog(QStringLiteral("closeForm"), QStringLiteral("Exit without save"));
            dialogs.answerQuestion(QMessageBox::Ok);
            QVERIFY(window->close());
        } else if (ending == QStringLiteral("cancel")) {
            dialogs.answerDialog(QStringLiteral("closeForm"), QStringLiteral("Cancel exit"));
            // The close is refused, so the window stays modified and its work must stay
            // recoverable.
            QVERIFY(!window->close());
        }
        // The crash row skips this wait and destroys the window straight away, as a stopped
        // process would.
        if (ending != QStringLiteral("crash"))
            window->autosave()->waitForWrites();
        // Destroying the window without closing it is how the crash row leaves. For the other rows
        // it comes after their ending.
        window.reset();
        // Every queued answer must have been used and no dialog may have appeared unasked; the
        // unexpected list goes into the failure text.
        QVERIFY2(dialogs.allAnswered(), qPrintable(dialogs.unexpected().join(", ")));
        QCOMPARE(QFile::exists(recovery), kept);
    }

    void nextStartOffersTheWork_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Restore") << "Restore";
        QTest::newRow("Discard") << "Discard";
        QTest::newRow("Later") << "Later";
    }
    void nextStartOffersTheWork()
    {
        QFETCH(QString, answer);
        // A crashed window on the same project left work whose first caption reads "Recovered".
        const Left left = crashAfterEdit(m_file, "Recovered");
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        // The answer is queued before startWindow, which is when the recovery prompt comes up.
        dialogs.answerChoice(answer);
        QVERIFY(startWindow(window, m_file));
        QVERIFY2(dialogs.allAnswered(), qPrintable(dialogs.unexpected().join(", ")));
        // The first message is the prompt, and it must name the project file.
        QVERIFY(dialogs.messages().first().contains(m_file));
        // Whatever the answer, the user's file is as it was saved.
        QCOMPARE(readAll(m_file), m_saved);
        QCOMPARE(window.pathwayFileName(), m_file);
        // The first element's caption tells the saved project ("Current Situation") apart from the
        // recovered one.
        const QString caption =
            QString::fromStdString(window.project()->elements().elements(0).caption());

        if (answer == QStringLiteral("Restore")) {
            QCOMPARE(bytesOf(window), left.bytes);
            QVERIFY(window.session()->isModified());
            QVERIFY(window.project()->isModified());
            // Restoring is not itself an undoable step, so the undo stack stays empty.
            QVERIFY(!window.session()->undoStack().canUndo());
            // The window goes on writing the same file until the work is saved.
            QCOMPARE(window.autosave()->recoveryFilePath(), left.recoveryFile);
            trigger(window, "saveAction");
            window.autosave()->waitForWrites();
            // Saving restored work must not ask anything.
            QVERIFY(dialogs.requests().empty());
            QVERIFY(!QFile::exists(left.recoveryFile));
            QCOMPARE(readAll(m_file), left.bytes);
        } else if (answer == QStringLiteral("Discard")) {
            QCOMPARE(caption, QStringLiteral("Current Situation"));
            QVERIFY(!window.session()->isModified());
            // Discard deletes the recovery file.
            QVERIFY(!QFile::exists(left.recoveryFile));
        } else {
            QCOMPARE(caption, QStringLiteral("Current Situation"));
            QVERIFY(!window.session()->isModified());
            // Kept, and never written over by this window's own autosaves.
            QVERIFY(makeEdit(window, "Other work"));
            QVERIFY(window.autosave()->writeNow());
            window.autosave()->waitForWrites();
            QVERIFY(window.autosave()->recoveryFilePath() != left.recoveryFile);
            QCOMPARE(readAll(left.recoveryFile), left.bytes);
        }
    }

    void startDialogOffersTheWorkOfAProjectNeverSaved_data()
    {
        QTest::addColumn<QString>("answer");
        // How many entries the start dialog lists when it comes back; -1 when it does not.
        QTest::addColumn<int>("listedAfter");
        QTest::newRow("Restore") << "Restore" << -1;
        QTest::newRow("Discard") << "Discard" << 0;
        QTest::newRow("Later") << "Later" << 1;
    }
    void startDialogOffersTheWorkOfAProjectNeverSaved()
    {
        QFETCH(QString, answer);
        QFETCH(int, listedAfter);
        // An empty path makes crashAfterEdit start from the start dialog with a new project that
        // never gets a file name.
        const Left left = crashAfterEdit({}, "Draft");
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        int listed = -1;
        // The first start dialog records how many recovery entries it shows (0 when the list is
        // hidden), selects the first one and presses Return to open it.
        dialogs.answerDialog(QStringLiteral("aboutForm"), [&](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>(QStringLiteral("recoveryList"));
            listed = list->isHidden() ? 0 : list->count();
            list->setCurrentRow(0);
            pressReturn(dialog, list);
        });
        // This answers the prompt that follows picking the entry.
        dialogs.answerChoice(answer);
        int listedLater = -1;
        // With Discard or Later the start dialog comes back. This handler counts again, then
        // starts an empty project so startUp can finish. Restore opens the work instead, so
        // listedLater stays -1: for example, Later expects 1 (kept) and Discard expects 0.
        if (listedAfter >= 0)
            dialogs.answerDialog(QStringLiteral("aboutForm"), [&](QDialog& dialog) {
                auto* list = dialog.findChild<QListWidget*>(QStringLiteral("recoveryList"));
                listedLater = list->isHidden() ? 0 : list->count();
                findButton(&dialog, QStringLiteral("Start with empty Pathway (Condition based)"))
                    ->click();
            });
        QVERIFY(window.startUp(QString()));
        QVERIFY2(dialogs.allAnswered(), qPrintable(dialogs.unexpected().join(", ")));
        QCOMPARE(listed, 1);
        QCOMPARE(listedLater, listedAfter);
        // Only Discard removes the file.
        QCOMPARE(QFile::exists(left.recoveryFile), answer != QStringLiteral("Discard"));
        if (answer == QStringLiteral("Restore")) {
            QCOMPARE(bytesOf(window), left.bytes);
            QVERIFY(window.session()->isModified());
            QVERIFY(window.pathwayFileName().isEmpty());
            // The asterisk marks unsaved changes, and there is no file name to show.
            QCOMPARE(shownTitle(window), QStringLiteral("Vantrel*"));
        } else {
            QVERIFY(!window.session()->isModified());
        }
    }

    void unreadableRecoveryFileIsReportedAndKept()
    {
        const Left left = crashAfterEdit(m_file, "Lost");
        // The recovery file is replaced by XML that breaks off with its elements still open.
        writeAll(left.recoveryFile, "<?xml version=\"1.0\"?><vorazoda><element>");
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        dialogs.answerChoice(QStringLiteral("Restore"));
        QVERIFY(startWindow(window, m_file));
        QVERIFY2(dialogs.allAnswered(), qPrintable(dialogs.unexpected().join(", ")));
        // The first message is the prompt and the second is the read error.
        QCOMPARE(dialogs.messages().size(), 2);
        QVERIFY(dialogs.messages().at(1).contains(QStringLiteral("cannot be read")));
        QVERIFY(dialogs.messages().at(1).contains(left.recoveryFile));
        // The unreadable file is kept rather than deleted.
        QVERIFY(QFile::exists(left.recoveryFile));
        // The saved project opens instead.
        QCOMPARE(window.pathwayFileName(), m_file);
        QVERIFY(!window.session()->isModified());
    }

    // The changed column says whether the prompt must mention that the file changed on disk.
    void keptWorkIsOfferedWhateverHappenedToTheFile_data()
    {
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("changed");
        QTest::newRow("nothing") << "nothing" << false;
        QTest::newRow("the file merely touched") << "touch" << true;
        QTest::newRow("another window saved the file") << "saved" << true;
        QTest::newRow("Later, then the saved project changed and saved") << "later" << true;
    }
    /// Work kept is offered every time its project opens, newer than the file or not; the
    /// prompt says when the file changed since the work began, and Restore opens it unsaved.
    void keptWorkIsOfferedWhateverHappenedToTheFile()
    {
        QFETCH(QString, after);
        QFETCH(bool, changed);
        const Left left = crashAfterEdit(m_file, "Kept");
        // The wait makes the project's modification time differ from the recovery file's.
        QTest::qWait(20); // a file time that differs from the recovery file's
        if (after == QStringLiteral("touch")) {
            QFile file(m_file);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Only the time moves, a minute ahead, with the content unchanged, yet the prompt must
            // still say it changed.
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                     QFileDevice::FileModificationTime));
        } else if (after == QStringLiteral("saved")) {
            // A different, time-based project is saved over the file.
            auto other = Project::newProject(PathwayType::TimeBased);
            other->save(QFile::encodeName(m_file).toStdString());
        } else if (after == QStringLiteral("later")) {
            // This inner window answers Later, edits, saves and is destroyed at the end of the
            // block, before the window under test starts.
            FakeDialogs dialogs;
            MainWindow window(&dialogs);
            dialogs.answerChoice(QStringLiteral("Later"));
            QVERIFY(startWindow(window, m_file));
            QVERIFY(makeEdit(window, "Saved since"));
            trigger(window, "saveAction");
            QVERIFY2(dialogs.allAnswered(), qPrintable(dialogs.unexpected().join(", ")));
        }
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        dialogs.answerChoice(QStringLiteral("Restore"));
        QVERIFY(startWindow(window, m_file));
        QVERIFY2(dialogs.allAnswered(), qPrintable(dialogs.unexpected().join(", ")));
        QCOMPARE(dialogs.messages().first().contains(QStringLiteral("changed on disk")), changed);
        // Restore brings back the kept work even though the file on disk is newer.
        QCOMPARE(bytesOf(window), left.bytes);
        QVERIFY(window.session()->isModified());
        QCOMPARE(window.pathwayFileName(), m_file);
    }

    void damagedRecoveryFileIsReportedAndNeverRestored_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("cut after the elements") << "truncate";
        QTest::newRow("one byte changed") << "corrupt";
    }
    void damagedRecoveryFileIsReportedAndNeverRestored()
    {
        QFETCH(QString, damage);
        const Left left = crashAfterEdit(m_file, "Lost");
        QByteArray bytes = readAll(left.recoveryFile);
        if (damage == QStringLiteral("truncate")) {
            // The cut falls just after the closing "</pathways>" tag, so the text still ends at a
            // closing tag, yet the test expects it to be reported as damaged.
            const qsizetype end = bytes.indexOf("</pathways>");
            QVERIFY(end > 0);
            bytes.truncate(end + qsizetype(qstrlen("</pathways>")));
        } else {
            // One letter of the caption is changed, so the file still parses but no longer matches
            // what was written.
            bytes[bytes.indexOf("Lost")] = 'M';
        }
        writeAll(left.recoveryFile, bytes);
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        dialogs.answerChoice(QStringLiteral("Restore"));
        QVERIFY(startWindow(window, m_file));
        QVERIFY2(dialogs.allAnswered(), qPrintable(dialogs.unexpected().join(", ")));
        QCOMPARE(dialogs.messages().size(), 2);
        QVERIFY(dialogs.messages().at(1).contains(QStringLiteral("damaged")));
        QVERIFY(dialogs.messages().at(1).contains(left.recoveryFile));
        // The message must name the recovery file and not quote the project file.
        QVERIFY(!dialogs.messages().at(1).contains(QStringLiteral("coast.pathway\"")));
        // Kept as it is; the saved project opens instead.
        QCOMPARE(readAll(left.recoveryFile), bytes);
        QCOMPARE(window.pathwayFileName(), m_file);
        // The saved project's bytes are loaded, not the damaged ones.
        QCOMPARE(bytesOf(window), m_saved);
        QVERIFY(!window.session()->isModified());
    }

    /// Temporary files of writes killed mid-way go: those of the recovery folder when the
    /// program starts, those of a project's folder when it is saved next. One still held by a
    /// write under way stays.
    void leftoverTemporaryFilesGo()
    {
        // Each leftover is 1 KiB and dated an hour back, so it is not a file that is still fresh.
        const auto leftover = [](const QString& folder, const QString& name) {
            const QString path = folder + QLatin1Char('/') + name;
            writeAll(path, QByteArray(1024, 'x'));
            QFile file(path);
            file.open(QIODevice::ReadWrite);
            file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                             QFileDevice::FileModificationTime);
            return path;
        };
        QDir().mkpath(RecoveryStore::defaultFolder());
        // This one has a random-looking suffix and the .partial ending inside the recovery folder,
        // so it must go when the program starts.
        const QString killed = leftover(RecoveryStore::defaultFolder(), ".vantrel-Ab12Cd.partial");
        const QString held = leftover(RecoveryStore::defaultFolder(), ".vantrel-Ef34Gh.partial");
        // Named as earlier versions named them: gone from the program's own folder only.
        const QString earlier = leftover(RecoveryStore::defaultFolder(), ".vantrel-Mn78Op");
        // Files of the user's own, however alike, stay.
        const QString other = leftover(RecoveryStore::defaultFolder(), ".vantrel-notours.partial");
        // These two sit in the project's folder. Only the one named like a partial write must go,
        // and only when the project is saved.
        const QString backup = leftover(m_dir->path(), ".vantrel-backup");
        const QString beside = leftover(m_dir->path(), ".vantrel-Ij56Kl.partial");
        // A write under way holds its file.
        const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY);
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX) == 0);

        FakeDialogs dialogs;
        // These checks come before startWindow, so constructing the window alone clears the
        // recovery folder.
        MainWindow window(&dialogs);
        QVERIFY(!QFile::exists(killed));
        QVERIFY(!QFile::exists(earlier));
        QVERIFY(QFile::exists(held));
        QVERIFY(QFile::exists(other));
        // The project folder is left alone until the next save.
        QVERIFY(QFile::exists(beside));
        QVERIFY(startWindow(window, m_file));
        QVERIFY(makeEdit(window));
        trigger(window, "saveAction");
        // The save removes the partial file beside the project but keeps the backup, whose name
        // lacks the pattern.
        QVERIFY(!QFile::exists(beside));
        QVERIFY(QFile::exists(backup));
        ::close(fd);
        // The cleanup ran only at start, so releasing the lock now does not remove the file.
        QVERIFY(QFile::exists(held));
    }

    void twoWindowsNeverWriteTheSameFile()
    {
        FakeDialogs dialogsA;
        FakeDialogs dialogsB;
        MainWindow a(&dialogsA);
        MainWindow b(&dialogsB);
        QVERIFY(startWindow(a, m_file));
        QVERIFY(startWindow(b, m_file));
        QVERIFY(makeEdit(a, "A"));
        QVERIFY(makeEdit(b, "B"));
        QVERIFY(a.autosave()->writeNow());
        QVERIFY(b.autosave()->writeNow());
        a.autosave()->waitForWrites();
        b.autosave()->waitForWrites();
        // Two windows on one project get distinct recovery files, each holding its own window's
        // bytes.
        QVERIFY(a.autosave()->recoveryFilePath() != b.autosave()->recoveryFilePath());
        QCOMPARE(readAll(a.autosave()->recoveryFilePath()), bytesOf(a));
        QCOMPARE(readAll(b.autosave()->recoveryFilePath()), bytesOf(b));
        // Work that a running window is writing is not offered to a third.
        FakeDialogs dialogsC;
        MainWindow c(&dialogsC);
        QVERIFY(startWindow(c, m_file));
        // No answers are queued for this window, so allAnswered passing means it was not prompted
        // about either running window's work.
        QVERIFY2(dialogsC.allAnswered(), qPrintable(dialogsC.unexpected().join(", ")));
    }

    void failedWriteIsReportedInTheStatusBar()
    {
        // A file where the folder should be.
        QDir().mkpath(QFileInfo(RecoveryStore::defaultFolder()).path());
        // A plain file in place of the recovery folder makes creating the folder fail.
        writeAll(RecoveryStore::defaultFolder(), "in the way");
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(startWindow(window, m_file));
        QVERIFY(makeEdit(window));
        QVERIFY(!window.autosave()->writeNow());
        QVERIFY(window.statusBar()->currentMessage().startsWith(QStringLiteral("Autosave failed")));
        // The failure is shown only in the status bar, never as a dialog.
        QVERIFY(dialogs.messages().isEmpty());
        // Once the way is clear, the next autosave works and the note goes.
        QFile::remove(RecoveryStore::defaultFolder());
        QVERIFY(makeEdit(window, "Again"));
        QVERIFY(window.autosave()->writeNow());
        window.autosave()->waitForWrites();
        // The note is cleared once a later write succeeds.
        QTRY_VERIFY(window.statusBar()->currentMessage().isEmpty());
    }

    void readOnlyRecoveryFolderIsNamedAsSuch()
    {
        if (::geteuid() == 0)
            QSKIP("The superuser writes into any folder.");
        QDir().mkpath(RecoveryStore::defaultFolder());
        // The owner can list the folder but not write into it.
        QFile::setPermissions(RecoveryStore::defaultFolder(), QFile::ReadOwner | QFile::ExeOwner);
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(startWindow(window, m_file));
        QVERIFY(makeEdit(window));
        QVERIFY(!window.autosave()->writeNow());
        const QString note = window.statusBar()->currentMessage();
        // Write permission is restored before the checks, because a failing QVERIFY returns at
        // once and would leave a folder that the next init cannot remove.
        QFile::setPermissions(RecoveryStore::defaultFolder(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(note.contains(QStringLiteral("Permission denied")), qPrintable(note));
        // The note must give the system's reason instead of a general message.
        QVERIFY(!note.contains(QStringLiteral("No free recovery file")));
    }

private:
    /// A window on `file` (a new project when empty) that changed the first caption, wrote its
    /// recovery file and went without closing; its lock is left as a killed process leaves it.
    Left crashAfterEdit(const QString& file, const std::string& caption)
    {
        // On any failure an empty Left is returned, with no recovery path and no bytes.
        Left left;
        FakeDialogs dialogs;
        auto window = std::make_unique<MainWindow>(&dialogs);
        // The button answers the start dialog that appears when file is empty. For a named file it
        // is not needed.
        if (!startWindow(*window, file,
                         QStringLiteral("Start with empty Pathway (Condition based)")) ||
            !makeEdit(*window, caption) || !window->autosave()->writeNow())
            return left;
        window->autosave()->waitForWrites();
        left.recoveryFile = window->autosave()->recoveryFilePath();
        left.bytes = bytesOf(*window);
        // The window is destroyed without being closed, so its recovery file stays.
        window.reset();
        // The lock of a process that is gone: process ID, program, host.
        const QString lock = left.recoveryFile.chopped(int(qstrlen(".pathway"))) + ".lock";
        writeAll(lock, "999999999\nvantrel\n\n");
        return left;
    }

    // The directory is owned here and deleted in cleanup, together with the project in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
    QByteArray m_saved;
};

VANTREL_GUI_TEST_MAIN(AutosaveTest)
#include "autosave_test.moc"
