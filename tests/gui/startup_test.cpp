// SPDX-License-Identifier: GPL-3.0-or-later
// The start dialog and what the window looks like after each of its choices.
#include "editsession.h"
#include "guitest.h"
#include "pages/pathways/graphicsframe.h"
#include "project/project.h"
#include "shell/aboutform.h"
#include "shell/mainwindow.h"
#include "widgets/elementcombobox.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace vantrel;
using namespace vantrel::test;

// Tests the start dialog, both on its own and as shown by MainWindow::startUp, and the window
// state after each choice. The fixtures made once in initTestCase are shared by all the tests: a
// valid project file and a broken one in a temporary folder. Each window test queues its answers
// on FakeDialogs before startUp or startWindow runs, and then checks the answers used, the
// messages and the resulting project.
class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    // One valid condition-based project is saved as coast.pathway. Next to it goes broken.pathway,
    // whose XML is left unclosed, so that opening it fails.
    void initTestCase()
    {
        pinEnvironment();
        QVERIFY(m_dir.isValid());
        auto project = Project::newProject(PathwayType::ConditionBased, 2020);
        // saveFixture returns the path of the saved file, and the tests compare that path against
        // pathwayFileName.
        m_file = saveFixture(*project, m_dir, QStringLiteral("coast.pathway"));
        m_broken = m_dir.filePath(QStringLiteral("broken.pathway"));
        QFile broken(m_broken);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("<?xml version=\"1.0\"?><vorazoda><element>");
    }

    // Without a file, the open button reads "Open" and is disabled. With a file, its caption
    // carries the file's name alone, for example "Open coast.pathway". The path in this row is not
    // one the fixtures create, so only the name is used here.
    void openButtonOffersCommandLineFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no file") << QString() << "Open" << false;
        QTest::newRow("file") << "/data/coast.pathway"
                              << "Open coast.pathway" << true;
    }
    void openButtonOffersCommandLineFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        FakeDialogs dialogs;
        AboutForm form(dialogs);
        // The path is turned into local 8-bit bytes with QFile::encodeName, because
        // setCommandLineFile takes bytes.
        form.setCommandLineFile(QFile::encodeName(file));
        auto* open = form.findChild<QPushButton*>(QStringLiteral("openButton"));
        QCOMPARE(open->text(), caption);
        QCOMPARE(open->isEnabled(), enabled);
        // With a file, Return opens it.
        QCOMPARE(open->isDefault(), enabled);
        // Only the label's fixed prefix is compared, since the date after it varies from build to
        // build.
        QVERIFY(form.findChild<QLabel*>(QStringLiteral("compileDateLabel"))
                    ->text()
                    .startsWith(QStringLiteral("Compile date ")));
    }

    // With a command-line file offered, pressing Return on the start dialog must open that file,
    // so the window's file name becomes m_file.
    void returnOpensCommandLineFile()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        dialogs.answerDialog(QStringLiteral("aboutForm"),
                             [](QDialog& dialog) { pressReturn(dialog); });
        QVERIFY(window.startUp(m_file));
        QVERIFY(dialogs.allAnswered());
        QCOMPARE(window.pathwayFileName(), m_file);
    }

    // An empty file column means no command-line file, and an empty button means the dialog is
    // answered with Return. seriesShown is true only for the time-based project. titleHasFile is
    // true only when a file was opened.
    void startChoice_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("typeLabel");
        QTest::addColumn<bool>("seriesShown");
        QTest::addColumn<bool>("titleHasFile");
        QTest::newRow("close") << QString() << "Close application" << false << QString() << false
                               << false;
        QTest::newRow("condition based")
            << QString() << "Start with empty Pathway (Condition based)" << true
            << "Condition Based" << false << false;
        QTest::newRow("time based") << QString() << "Start with empty Pathway (Time based)" << true
                                    << "Time Based" << true << false;
        QTest::newRow("command-line file")
            << "coast.pathway" << QString() << true << "Condition Based" << false << true;
    }
    void startChoice()
    {
        QFETCH(QString, file);
        QFETCH(QString, button);
        QFETCH(bool, started);
        QFETCH(QString, typeLabel);
        QFETCH(bool, seriesShown);
        QFETCH(bool, titleHasFile);
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        // A file name in the data is resolved inside the temporary fixture folder.
        const QString path = file.isEmpty() ? QString() : m_dir.filePath(file);
        QCOMPARE(startWindow(window, path, button), started);
        // Choosing "Close application" must leave no project and no visible window.
        if (!started) {
            QVERIFY(!window.project());
            QVERIFY(!window.isVisible());
            return;
        }
        // The window is shown first, because isVisible is false for any child of a hidden window,
        // and the scenario combo box check depends on that.
        window.show();
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("projectTypeLabel"))->text(), typeLabel);
        QCOMPARE(window.screenMode(), ScreenMode::FullScreenGraph);
        QVERIFY(
            window.findChild<QPushButton*>(QStringLiteral("pathwaysScreenButton"))->isChecked());
        QVERIFY(!selected(window));
        QCOMPARE(window.selectionComboBox()->count(), 2); // "[none]" and the current situation
        QCOMPARE(
            window.findChild<QComboBox*>(QStringLiteral("scenarioSelectionComboBox"))->isVisible(),
            seriesShown);
        QCOMPARE(window.windowTitle().contains(QStringLiteral("coast.pathway")), titleHasFile);
        QVERIFY(!window.session()->isModified());
        QVERIFY(!window.project()->isModified());
        // The export folder is the opened file's folder, or empty when the project did not come
        // from a file.
        QCOMPARE(window.exportDir(), titleHasFile ? m_dir.path() : QString());
    }

    // Every tool button that carries an action must have an icon and a tooltip. The main actions
    // must have their expected shortcuts, and the tooltips must show the keys in the platform's
    // native text.
    void iconButtonsExplainThemselves()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(startWindow(window, {}, QStringLiteral("Start with empty Pathway (Time based)")));
        QList<QToolButton*> buttons;
        // The command buttons; a tab bar's own scroll arrows are no concern here.
        for (QToolButton* button : window.findChildren<QToolButton*>())
            if (button->defaultAction())
                buttons << button;
        // New, open, import, save, save as, export, undo, redo; add, delete, up, down, the
        // screens and settings; timeframe, add, delete, import and edit scenario; score up,
        // score down, sort and unsort; the four tweak buttons.
        QCOMPARE(buttons.size(), 27);
        for (const QToolButton* button : buttons) {
            // The object name in each failure message points to the button that lacks an icon or a
            // tooltip.
            QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
            QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
        }
        // Actions are found by object name; each name used below must exist, as the result is
        // dereferenced.
        const auto shortcut = [&](const char* action) {
            return window.findChild<QAction*>(QString::fromLatin1(action))->shortcut();
        };
        QCOMPARE(shortcut("saveAction"), QKeySequence(QKeySequence::Save));
        QCOMPARE(shortcut("newAction"), QKeySequence(Qt::CTRL | Qt::Key_N));
        QCOMPARE(shortcut("openAction"), QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(shortcut("saveAsAction"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
        // Export and redo only need some shortcut here, not a particular key sequence.
        QVERIFY(!shortcut("userExportAction").isEmpty());
        QCOMPARE(shortcut("undoAction"), QKeySequence(QKeySequence::Undo));
        QVERIFY(!shortcut("redoAction").isEmpty());
        QCOMPARE(shortcut("addAction"), QKeySequence(Qt::Key_Insert));
        QCOMPARE(shortcut("deleteAction"), QKeySequence(Qt::Key_Delete));
        QCOMPARE(shortcut("upAction"), QKeySequence(Qt::ALT | Qt::Key_Up));
        QCOMPARE(shortcut("downAction"), QKeySequence(Qt::ALT | Qt::Key_Down));
        QCOMPARE(shortcut("addOneAction"), QKeySequence(Qt::Key_Plus));
        QCOMPARE(shortcut("subtractOneAction"), QKeySequence(Qt::Key_Minus));
        // Tooltips name the keys.
        QVERIFY(window.findChild<QAction*>(QStringLiteral("addAction"))
                    ->toolTip()
                    .contains(QKeySequence(Qt::Key_Insert).toString(QKeySequence::NativeText)));
    }

    // The Open click must not close the start dialog when the file dialog is cancelled. This is
    // seen through the dialog's finished signal while that button is clicked. Time based is then
    // chosen from the same dialog, and exactly one request must have been recorded by the fake.
    void cancelledFileDialogKeepsStartDialogOpen()
    {
        FakeDialogs dialogs; // no answer queued: the file dialog is cancelled
        MainWindow window(&dialogs);
        bool stayedOpen = false;
        dialogs.answerDialog(QStringLiteral("aboutForm"), [&stayedOpen](QDialog& dialog) {
            bool ended = false;
            const auto watch =
                QObject::connect(&dialog, &QDialog::finished, [&ended] { ended = true; });
            findButton(&dialog, QStringLiteral("Open existing Pathway file"))->click();
            // The watch is removed before the second click, so the dialog closing through the Time
            // based button does not count as having ended early.
            QObject::disconnect(watch);
            stayedOpen = !ended;
            findButton(&dialog, QStringLiteral("Start with empty Pathway (Time based)"))->click();
        });
        QVERIFY(window.startUp(QString()));
        QVERIFY(dialogs.allAnswered());
        QVERIFY(stayedOpen);
        QCOMPARE(dialogs.requests().size(), std::size_t{1});
        QCOMPARE(window.project()->elements().pathwayType(), PathwayType::TimeBased);
    }

    // The open answer is queued before the window exists. The "Open existing Pathway file" button
    // must then load m_file, which holds the one element of a freshly made project.
    void chosenFileIsOpened()
    {
        FakeDialogs dialogs;
        dialogs.answerOpen(m_file);
        MainWindow window(&dialogs);
        QVERIFY(startWindow(window, {}, QStringLiteral("Open existing Pathway file")));
        QCOMPARE(window.pathwayFileName(), m_file);
        QCOMPARE(window.project()->elements().count(), 1);
    }

    // Here Return targets the focused Time based button, not the default open button. The offered
    // file must therefore stay unopened, and the new project must be time-based.
    void returnPressesTheFocusedButtonAlsoWithAFileOffered()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        dialogs.answerDialog(QStringLiteral("aboutForm"), [](QDialog& dialog) {
            pressReturn(dialog, findButton(&dialog, QStringLiteral(
                                                        "Start with empty Pathway (Time based)")));
        });
        QVERIFY(window.startUp(m_file));
        QVERIFY2(dialogs.allAnswered(), qPrintable(dialogs.unexpected().join(", ")));
        QVERIFY(window.pathwayFileName().isEmpty());
        QCOMPARE(window.project()->elements().pathwayType(), PathwayType::TimeBased);
    }

    // The first showing of the dialog tries the broken file. That must raise one message naming
    // the file, after which the start dialog comes back. The second showing checks that the open
    // button is no longer the default, then starts an empty condition-based project.
    void failedOpenReturnsToStartDialog()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        bool stillDefault = true;
        dialogs.answerDialog(QStringLiteral("aboutForm"), QStringLiteral("Open broken.pathway"));
        // Answers queued under the same dialog name serve the dialog's showings in order, so this
        // second answer handles the dialog shown after the failed open.
        dialogs.answerDialog(QStringLiteral("aboutForm"), [&stillDefault](QDialog& dialog) {
            // Return must not repeat the same error.
            stillDefault = static_cast<QPushButton*>(
                               findButton(&dialog, QStringLiteral("Open broken.pathway")))
                               ->isDefault();
            findButton(&dialog, QStringLiteral("Start with empty Pathway (Condition based)"))
                ->click();
        });
        QVERIFY(window.startUp(m_broken));
        QVERIFY(dialogs.allAnswered());
        QVERIFY(!stillDefault);
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().first().contains(QStringLiteral("broken.pathway")));
        // Nothing of the broken file is kept: a fresh project without a file name.
        QCOMPARE(shownTitle(window), QStringLiteral("Vantrel"));
        QVERIFY(window.pathwayFileName().isEmpty());
        // A fresh project holds one element, the same count as the fixture saved from a new
        // project.
        QCOMPARE(window.project()->elements().count(), 1);
    }

    // The file name ends in a lone 0xE9 byte, which is not valid UTF-8. Opening, saving and
    // saving-as must all keep using those exact bytes.
    void fileNameThatIsNotUtf8OpensAndSavesBackToItself()
    {
        const QByteArray path = QFile::encodeName(m_dir.path()) + "/caf\xe9.pathway";
        // The fixture is written through Project::save with the raw byte path, bypassing any
        // QString conversion.
        Project::newProject(PathwayType::ConditionBased, 2020)->save(path.toStdString());
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        dialogs.answerDialog(QStringLiteral("aboutForm"),
                             [](QDialog& dialog) { pressReturn(dialog); });
        QVERIFY(window.startUp(path));
        // makeEdit gives the project an unsaved change, so the save below has something to write.
        QVERIFY(makeEdit(window, "Edited"));
        // Saved straight to its own file.
        window.findChild<QAction*>(QStringLiteral("saveAction"))->trigger();
        QVERIFY(dialogs.allAnswered());
        // Saving must ask for no file name and report no message, because the project already has
        // a file to save to.
        QVERIFY(dialogs.requests().empty());
        QVERIFY(dialogs.messages().isEmpty());
        QVERIFY(window.statusBar()->currentMessage().endsWith(QStringLiteral(" saved")));
        QVERIFY(!window.session()->isModified());
        QCOMPARE(Project::open(path.toStdString())->elements().elements(0).caption(),
                 std::string("Edited"));
        // The folder holds the same count of files after Save and after Save As. So neither one
        // wrote a file under a differently encoded name.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).size(), 2);

        // Save As from the same name keeps the name's bytes too.
        QVERIFY(makeEdit(window, "Again"));
        // The Save As answer is the window's own file name, so the name's bytes must survive the
        // trip through the save dialog path.
        dialogs.answerSave(window.pathwayFileName());
        window.findChild<QAction*>(QStringLiteral("saveAsAction"))->trigger();
        QVERIFY(dialogs.allAnswered());
        QCOMPARE(Project::open(path.toStdString())->elements().elements(0).caption(),
                 std::string("Again"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).size(), 2);
    }

private:
    // A QTemporaryDir removes itself and its files when the test object is destroyed; isValid is
    // checked in initTestCase.
    QTemporaryDir m_dir;
    // Holds the path of the valid fixture as returned by saveFixture.
    QString m_file;
    // Holds the path of the unclosed-XML fixture inside m_dir.
    QString m_broken;
};

VANTREL_GUI_TEST_MAIN(StartUpTest)
#include "startup_test.moc"
