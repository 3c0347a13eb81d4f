// SPDX-License-Identifier: GPL-3.0-or-later
// Moving between projects in one run: New, Open and Save As, Save to the project's own file, the
// question before another program's changes are overwritten, the recent files and dropped files.
#include "editsession.h"
#include "guitest.h"
#include "project/project.h"
#include "shell/aboutform.h"
#include "shell/mainwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Finds the action by its object name among the window's children and fires it as a menu pick
// would, so each test goes through the same handler a user reaches.
void trigger(MainWindow& window, const char* action)
{
    window.findChild<QAction*>(QString::fromLatin1(action))->trigger();
}

// Opens the file afresh from disk, so the caption is what was last saved there and not what the
// window holds; encodeName gives the local file-name bytes, so names that are not UTF-8 still
// open.
std::string firstCaption(const QString& path)
{
    return Project::open(QFile::encodeName(path).toStdString())->elements().elements(0).caption();
}

// The caption the window holds in memory, to compare with what firstCaption(path) finds on disk.
std::string firstCaption(const MainWindow& window)
{
    return window.project()->elements().elements(0).caption();
}

/// The drag of a file onto the window, entered and dropped; returns whether the window took it.
bool dropFile(MainWindow& window, const QUrl& url)
{
    QMimeData data;
    data.setUrls({url});
    // The enter event comes first because the window decides on it whether it takes the drag at
    // all.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    // A refused enter ends the drag, as it would for a user, so no drop is sent.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    // The file opens once the drag has ended.
    QCoreApplication::processEvents();
    // A drop the window takes reports accepted even when the project it names is not opened, as
    // the Cancel case in droppedProjectFileOpens shows.
    return drop.isAccepted();
}

} // namespace

// Each test function, and each data row, gets its own temporary folder, two fixture projects, fake
// dialogs and window from init, and loses them in cleanup.
class ProjectFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { pinEnvironment(); }

    // Clearing the settings first keeps recent files and geometry from one test out of the next;
    // m_dir must exist before fixture, which saves into it, and the dialogs before the window that
    // is given them.
    void init()
    {
        userSettings()->clear();
        m_dir = std::make_unique<QTemporaryDir>();
        m_file = fixture(QStringLiteral("coast.pathway"), PathwayType::ConditionBased);
        m_other = fixture(QStringLiteral("delta.pathway"), PathwayType::TimeBased);
        m_dialogs = std::make_unique<FakeDialogs>();
        m_window = std::make_unique<MainWindow>(m_dialogs.get());
    }
    // The window goes first because it was given a pointer to the dialogs; the folder goes last,
    // after nothing can write to it.
    void cleanup()
    {
        m_window.reset();
        m_dialogs.reset();
        m_dir.reset();
    }

    void saveWritesTheOwnFileWithoutAsking()
    {
        QVERIFY(startWindow(*m_window, m_file));
        QVERIFY(makeEdit(*m_window, "Direct"));
        trigger(*m_window, "saveAction");
        // Neither a file dialog nor a message: the project already has its own file.
        QVERIFY(m_dialogs->requests().empty());
        QVERIFY(m_dialogs->messages().isEmpty());
        QCOMPARE(firstCaption(m_file), std::string("Direct"));
        QCOMPARE(m_window->statusBar()->currentMessage(), m_file + QStringLiteral(" saved"));
        QVERIFY(!m_window->session()->isModified());
        // Its own save does not count as someone else's change.
        QVERIFY(makeEdit(*m_window, "Again"));
        trigger(*m_window, "saveAction");
        // The second save finds no answers queued, so any question about a changed file would show
        // up as unexpected.
        QVERIFY2(m_dialogs->allAnswered(), qPrintable(m_dialogs->unexpected().join(", ")));
        QCOMPARE(firstCaption(m_file), std::string("Again"));
    }

    // Two rows: a file name to answer the save dialog with, or an empty string, for which no
    // answer is queued and the dialog is called off.
    void saveAsWritesTheChosenFileAndTakesItsName_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::newRow("chosen") << "copy.pathway";
        QTest::newRow("cancelled") << QString();
    }
    void saveAsWritesTheChosenFileAndTakesItsName()
    {
        QFETCH(QString, chosen);
        QVERIFY(startWindow(*m_window, m_file));
        QVERIFY(makeEdit(*m_window, "Copied"));
        const QString copy = chosen.isEmpty() ? QString() : m_dir->filePath(chosen);
        if (!copy.isEmpty())
            m_dialogs->answerSave(copy);
        trigger(*m_window, "saveAsAction");
        // In both rows the save dialog opens on the project's current file.
        QCOMPARE(m_dialogs->requests().at(0).selectedFile, m_file);
        // The original keeps the new project's first caption either way.
        QCOMPARE(firstCaption(m_file), std::string("Current Situation"));
        if (copy.isEmpty()) {
            QVERIFY(m_window->session()->isModified());
            QCOMPARE(m_window->pathwayFileName(), m_file);
            return;
        }
        QCOMPARE(firstCaption(copy), std::string("Copied"));
        QCOMPARE(m_window->pathwayFileName(), copy);
        QVERIFY(!m_window->session()->isModified());
        QCOMPARE(m_window->statusBar()->currentMessage(), copy + QStringLiteral(" saved"));
        // Recent files are kept as encoded bytes, so the copy is compared in that form, at the
        // head of the list.
        QCOMPARE(m_window->recentFiles().paths().first(), QFile::encodeName(copy));
    }

    // Each of the five cases below runs for both "new" and "open", ten rows in all.
    void newAndOpenAskAboutUnsavedChanges_data()
    {
        QTest::addColumn<QString>("command");
        // The buttons clicked in the close dialog; the last one ends it.
        QTest::addColumn<QStringList>("clicks");
        // The answer to "continue without save?", when it is asked.
        QTest::addColumn<int>("confirm");
        QTest::addColumn<bool>("replaced");
        // What the project's file holds afterwards.
        QTest::addColumn<QString>("fileHolds");
        const QString save = QStringLiteral("Save Pathway File");
        const QString cancel = QStringLiteral("Cancel");
        const QString discard = QStringLiteral("Continue without save");
        // Answers are kept as ints for the data column; NoButton marks a row in which the question
        // is not asked.
        const int none = QMessageBox::NoButton;
        const int ok = QMessageBox::Ok;
        for (const QString& command : {QStringLiteral("new"), QStringLiteral("open")}) {
            // Names each row after the command and the case, and puts the command in the first
            // column.
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(
                           qPrintable(command + QStringLiteral(", ") + QString::fromLatin1(name)))
                       << command;
            };
            // Saving writes the edit to the project's file before the project is replaced.
            row("Save Pathway File") << QStringList{save} << none << true << "Edited";
            // Save As writes the edit elsewhere, so the project's own file keeps its first
            // caption.
            row("Save Pathway As...") << QStringList{QStringLiteral("Save Pathway As...")} << none
                                      << true << "Current Situation";
            row("Cancel") << QStringList{cancel} << none << false << "Current Situation";
            // Continuing without save asks again, and Ok lets the project go unsaved.
            row("Continue without save")
                << QStringList{discard} << ok << true << "Current Situation";
            // Cancel at the second question returns to the close dialog, whose Cancel then keeps
            // the edited project.
            row("Continue without save, then Cancel")
                << QStringList{discard, cancel} << int(QMessageBox::Cancel) << false
                << "Current Situation";
        }
    }
    void newAndOpenAskAboutUnsavedChanges()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, clicks);
        QFETCH(int, confirm);
        QFETCH(bool, replaced);
        QFETCH(QString, fileHolds);
        QVERIFY(startWindow(*m_window, m_file));
        QVERIFY(makeEdit(*m_window, "Edited"));
        const QString saveAs = m_dir->filePath(QStringLiteral("saved-as.pathway"));
        // The Save As dialog is answered only in the row that clicks Save As.
        if (clicks.contains(QStringLiteral("Save Pathway As...")))
            m_dialogs->answerSave(saveAs);
        if (confirm != QMessageBox::NoButton)
            m_dialogs->answerQuestion(static_cast<QMessageBox::StandardButton>(confirm));
        // Clicks stop once a button has accepted the dialog, so the later clicks in a row only
        // come after a button that left it open.
        m_dialogs->answerDialog(QStringLiteral("closeForm"), [clicks](QDialog& dialog) {
            for (const QString& button : clicks)
                if (dialog.result() != QDialog::Accepted)
                    findButton(&dialog, button)->click();
        });
        // "New" then asks for the pathway type and "open" for a file; these answers are queued
        // only when the project is to be replaced, so a kept project leaves no answer unused.
        if (replaced) {
            if (command == QStringLiteral("new"))
                m_dialogs->answerChoice(QStringLiteral("Time based"));
            else
                m_dialogs->answerOpen(m_other);
        }
        trigger(*m_window, command == QStringLiteral("new") ? "newAction" : "openAction");
        QVERIFY2(m_dialogs->allAnswered(), qPrintable(m_dialogs->unexpected().join(", ")));
        QCOMPARE(QString::fromStdString(firstCaption(m_file)), fileHolds);
        if (clicks.contains(QStringLiteral("Save Pathway As...")))
            QCOMPARE(firstCaption(saveAs), std::string("Edited"));
        if (!replaced) {
            QCOMPARE(firstCaption(*m_window), std::string("Edited"));
            QVERIFY(m_window->session()->isModified());
            QCOMPARE(m_window->pathwayFileName(), m_file);
            return;
        }
        QVERIFY(!m_window->session()->isModified());
        // Both ways end in a time-based project, Time based for new and the delta fixture for
        // open, unlike the condition-based project that was edited.
        QCOMPARE(m_window->project()->elements().pathwayType(), PathwayType::TimeBased);
        if (command == QStringLiteral("new")) {
            QVERIFY(m_window->pathwayFileName().isEmpty());
            // A new project has no file, so the title is the bare program name.
            QCOMPARE(shownTitle(*m_window), QStringLiteral("Vantrel"));
        } else {
            QCOMPARE(m_window->pathwayFileName(), m_other);
            QVERIFY(m_window->windowTitle().contains(QStringLiteral("delta.pathway")));
        }
    }

    // Without an edit no close dialog comes; only the type choice and the file to open are queued.
    void newAndOpenWithoutChangesDoNotAsk()
    {
        QVERIFY(startWindow(*m_window, m_file));
        m_dialogs->answerChoice(QStringLiteral("Condition based"));
        trigger(*m_window, "newAction");
        QCOMPARE(m_window->project()->elements().pathwayType(), PathwayType::ConditionBased);
        QVERIFY(m_window->pathwayFileName().isEmpty());
        m_dialogs->answerOpen(m_other);
        trigger(*m_window, "openAction");
        QCOMPARE(m_window->pathwayFileName(), m_other);
        // Cancelling the open dialog keeps the project.
        trigger(*m_window, "openAction");
        QCOMPARE(m_window->pathwayFileName(), m_other);
        QVERIFY2(m_dialogs->allAnswered(), qPrintable(m_dialogs->unexpected().join(", ")));
    }

    // Three answers to the changed-on-disk question, each after a plain save and after Save
    // Pathway File in the close dialog: six rows.
    void fileChangedOnDiskIsNotOverwrittenUnasked_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("fromCloseDialog");
        for (const bool close : {false, true})
            for (const char* answer : {"Overwrite", "Save As...", "Cancel"})
                QTest::newRow(qPrintable(QString::fromLatin1(answer) +
                                         (close ? QStringLiteral(", closing") : QString())))
                    << QString::fromLatin1(answer) << close;
    }
    void fileChangedOnDiskIsNotOverwrittenUnasked()
    {
        QFETCH(QString, answer);
        QFETCH(bool, fromCloseDialog);
        QVERIFY(startWindow(*m_window, m_file));
        QVERIFY(makeEdit(*m_window, "Mine"));
        // Another program saves the file meanwhile.
        auto theirs = Project::newProject(PathwayType::ConditionBased, 2020);
        theirs->elements().elements(0).setCaption("Theirs");
        theirs->save(QFile::encodeName(m_file).toStdString());
        // The answer to the changed-on-disk question, which both ways of saving lead to.
        m_dialogs->answerChoice(answer);
        const QString other = m_dir->filePath(QStringLiteral("mine.pathway"));
        if (answer == QStringLiteral("Save As..."))
            m_dialogs->answerSave(other);
        bool closed = false;
        if (fromCloseDialog) {
            m_dialogs->answerDialog(QStringLiteral("closeForm"), [](QDialog& dialog) {
                findButton(&dialog, QStringLiteral("Save Pathway File"))->click();
                // A save called off leaves the dialog open; going back ends it.
                if (dialog.result() != QDialog::Accepted)
                    findButton(&dialog, QStringLiteral("Cancel exit"))->click();
            });
            // close() reports whether the window went; it should only go when the save went
            // through.
            closed = m_window->close();
        } else {
            trigger(*m_window, "saveAction");
        }
        QVERIFY2(m_dialogs->allAnswered(), qPrintable(m_dialogs->unexpected().join(", ")));
        QVERIFY(m_dialogs->messages().first().contains(QStringLiteral("changed on disk")));
        // Overwrite and Save As both save the edit; only Cancel leaves the project modified.
        const bool saved = answer != QStringLiteral("Cancel");
        QCOMPARE(closed, fromCloseDialog && saved);
        QCOMPARE(m_window->session()->isModified(), !saved);
        // Only Overwrite replaces the other program's file; Save As writes the edit to a new file.
        QCOMPARE(firstCaption(m_file),
                 std::string(answer == QStringLiteral("Overwrite") ? "Mine" : "Theirs"));
        if (answer == QStringLiteral("Save As...")) {
            QCOMPARE(firstCaption(other), std::string("Mine"));
            // After Save As the window follows the new file.
            QCOMPARE(m_window->pathwayFileName(), other);
        }
    }

    void recentFilesInTheStartDialog()
    {
        const QString gone = fixture(QStringLiteral("gone.pathway"), PathwayType::TimeBased);
        // Opened in turn, each window puts its file at the head of the recent list, leaving coast
        // first and gone last.
        for (const QString& path : {gone, m_other, m_file}) {
            FakeDialogs dialogs;
            MainWindow window(&dialogs);
            QVERIFY(startWindow(window, path));
        }
        // The removed file stays listed, greyed, until it is chosen.
        QVERIFY(QFile::remove(gone));
        QStringList listed;
        bool goneGrey = false;
        int countAfterChoosingGone = -1;
        m_dialogs->answerDialog(QStringLiteral("aboutForm"), [&](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>(QStringLiteral("recentList"));
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
            QListWidgetItem* last = list->item(list->count() - 1);
            // Greyed means drawn in the palette's disabled text colour.
            goneGrey = last->foreground().color() ==
                       dialog.palette().color(QPalette::Disabled, QPalette::Text);
            // Choosing the missing file gives a message naming it and takes it off the list, three
            // entries down to two.
            emit list->itemActivated(last);
            countAfterChoosingGone = list->count();
            // With gone removed, row 1 is delta, which Return opens.
            list->setCurrentRow(1);
            pressReturn(dialog, list);
        });
        // An empty path brings up the start dialog with its recent list.
        QVERIFY(m_window->startUp(QString()));
        QVERIFY2(m_dialogs->allAnswered(), qPrintable(m_dialogs->unexpected().join(", ")));
        const QString folder = QDir::toNativeSeparators(QFileInfo(m_file).absolutePath());
        // Each entry is the file name, a dash and the folder in native separators.
        QCOMPARE(listed, (QStringList{QStringLiteral("coast.pathway \u2014 ") + folder,
                                      QStringLiteral("delta.pathway \u2014 ") + folder,
                                      QStringLiteral("gone.pathway \u2014 ") + folder}));
        QVERIFY(goneGrey);
        QCOMPARE(countAfterChoosingGone, 2);
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY(m_dialogs->messages().first().contains(QStringLiteral("gone.pathway")));
        QCOMPARE(m_window->pathwayFileName(), m_other);
        // Delta moves to the head and gone is dropped from the stored list.
        QCOMPARE(m_window->recentFiles().paths(),
                 (QList<QByteArray>{QFile::encodeName(m_other), QFile::encodeName(m_file)}));
    }

    void recentFilesOnTheOpenButton()
    {
        {
            FakeDialogs dialogs;
            MainWindow window(&dialogs);
            QVERIFY(startWindow(window, m_other));
        }
        QVERIFY(startWindow(*m_window, m_file));
        QVERIFY(makeEdit(*m_window, "Edited"));
        auto* menu = m_window->findChild<QMenu*>(QStringLiteral("recentMenu"));
        // The menu fills itself only when it is about to show.
        emit menu->aboutToShow();
        QCOMPARE(menu->actions().size(), 2);
        QVERIFY(menu->actions().at(1)->text().startsWith(QStringLiteral("delta.pathway")));
        // The edit is saved before the recent file replaces the project.
        m_dialogs->answerDialog(QStringLiteral("closeForm"), QStringLiteral("Save Pathway File"));
        menu->actions().at(1)->trigger();
        QVERIFY2(m_dialogs->allAnswered(), qPrintable(m_dialogs->unexpected().join(", ")));
        QCOMPARE(m_window->pathwayFileName(), m_other);
        QCOMPARE(firstCaption(m_file), std::string("Edited"));
    }

    void droppedProjectFileOpens()
    {
        QVERIFY(startWindow(*m_window, m_file));
        // A file that is not a project is refused at enter.
        QVERIFY(
            !dropFile(*m_window, QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("a.png")))));
        QVERIFY(makeEdit(*m_window, "Edited"));
        // Cancel in the close dialog keeps the edited project although the drop was taken.
        m_dialogs->answerDialog(QStringLiteral("closeForm"), QStringLiteral("Cancel"));
        QVERIFY(dropFile(*m_window, QUrl::fromLocalFile(m_other)));
        QCOMPARE(m_window->pathwayFileName(), m_file);
        m_dialogs->answerDialog(QStringLiteral("closeForm"), QStringLiteral("Save Pathway File"));
        QVERIFY(dropFile(*m_window, QUrl::fromLocalFile(m_other)));
        QCOMPARE(m_window->pathwayFileName(), m_other);
        // A name that is not UTF-8 arrives as its own bytes.
        const QByteArray odd = QFile::encodeName(m_dir->path()) + "/caf\xe9.pathway";
        Project::newProject(PathwayType::TimeBased)->save(odd.toStdString());
        // Slashes stay as they are and every other byte is percent-encoded, so the URL carries the
        // name's raw bytes.
        QVERIFY(dropFile(*m_window, QUrl::fromEncoded("file://" + odd.toPercentEncoding("/"))));
        QVERIFY(
            QFileInfo(m_window->pathwayFileName()).fileName().startsWith(QStringLiteral("caf")));
        QVERIFY(makeEdit(*m_window, "Odd"));
        // Save writes back to the same byte-named file, read again below by its bytes.
        trigger(*m_window, "saveAction");
        QCOMPARE(Project::open(odd.toStdString())->elements().elements(0).caption(),
                 std::string("Odd"));
        QVERIFY2(m_dialogs->allAnswered(), qPrintable(m_dialogs->unexpected().join(", ")));
    }

    void splittersAndGeometryAreKeptBetweenRuns()
    {
        QVERIFY(startWindow(*m_window, m_file));
        m_window->resize(1000, 700);
        m_window->show();
        auto* graph = m_window->findChild<QSplitter*>(QStringLiteral("graphSplitter"));
        graph->setSizes({600, 380});
        // The sizes are read back because the splitter may adjust the ones asked for to its space.
        const QList<int> sizes = graph->sizes();
        // Closing must succeed for the next window to find the geometry and splitter sizes.
        QVERIFY(m_window->close());

        // The next window reads the same settings, since they are cleared only in init.
        FakeDialogs dialogs;
        MainWindow next(&dialogs);
        QVERIFY(startWindow(next, m_file));
        // Restores the size saved at close, 1000 by 700.
        next.showWithSavedGeometry();
        QCOMPARE(next.size(), QSize(1000, 700));
        QCOMPARE(next.findChild<QSplitter*>(QStringLiteral("graphSplitter"))->sizes(), sizes);
    }

private:
    // A new project of the given type from 2020, saved in the test's folder; the canonical path
    // lets it compare equal with the file name the window keeps.
    QString fixture(const QString& name, PathwayType type)
    {
        auto project = Project::newProject(type, 2020);
        return QFileInfo(saveFixture(*project, *m_dir, name)).canonicalFilePath();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    // The condition-based project most tests open and edit.
    QString m_file;
    // The time-based project that open, drops and recent files switch to.
    QString m_other;
    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

VANTREL_GUI_TEST_MAIN(ProjectFilesTest)
#include "projectfiles_test.moc"
