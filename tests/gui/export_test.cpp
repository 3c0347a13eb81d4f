// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting the map from the main window's export command: PNG at the size of the screen or
// larger for print, EMF, SVG and PDF.
#include "guitest.h"
#include "mapcommands.h"
#include "mapfixtures.h"
#include "pages/pathways/graphicsframe.h"
#include "pages/pathways/mappicture.h"
#include "pages/pathways/pathwayspage.h"
#include "pages/pathways/pngscaledialog.h"
#include "picturewriter.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace vantrel;
using namespace vantrel::test;

namespace {

void triggerExport(MainWindow& window)
{
    window.findChild<QAction*>(QStringLiteral("userExportAction"))->trigger();
}

/// The next PNG resolution question is answered with `scale`, confirmed by Return.
void answerScale(FakeDialogs& dialogs, int scale)
{
    // Queues a handler for the next dialog named pngScaleDialog. FakeDialogs::exec runs it in
    // place of a modal loop: it sets the scale and presses Return, and exec returns whatever
    // result Return leaves on the dialog.
    dialogs.answerDialog(QStringLiteral("pngScaleDialog"), [scale](QDialog& dialog) {
        auto* spin = dialog.findChild<QSpinBox*>(QStringLiteral("scaleSpinBox"));
        spin->setValue(scale);
        pressReturn(dialog, spin);
    });
}

} // namespace

// Every test starts from a fresh main window with the coast fixture open from its own temporary
// folder, so exported files and the remembered export folder never carry over from one test to the
// next.
class ExportTest : public QObject {
    Q_OBJECT
private slots:
    // Fixes the default locale to C once for the run, so any locale-dependent formatting is the
    // same on every machine.
    void initTestCase() { pinEnvironment(); }

    // The dialogs must exist before the window that is given them. The fixture is saved into
    // m_dir, so the first export's starting folder can be checked against m_dir's path.
    // startWindow opens that file by answering the start-up dialog.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_dialogs = std::make_unique<FakeDialogs>();
        m_window = std::make_unique<MainWindow>(m_dialogs.get());
        auto project = conditionProject();
        const QString file = saveFixture(*project, *m_dir, QStringLiteral("coast.pathway"));
        QVERIFY(startWindow(*m_window, file));
    }
    // Tears down in the reverse order of init. The window goes first because it refers to the
    // dialogs, and the folder goes last, after everything that used its files.
    void cleanup()
    {
        m_window.reset();
        m_dialogs.reset();
        m_dir.reset();
    }

    // Each row gives the filter index picked in the save dialog (0 PNG, 1 EMF, 2 SVG, 3 PDF, 4 web
    // page, as in the filter list checked below), the name typed, and the name the file is written
    // under. It also gives a mark that must appear at markOffset, or anywhere in the file when
    // markOffset is -1.
    void exportsEachFormat_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("markOffset");
        QTest::addColumn<QByteArray>("mark");
        /// The PNG scale answered; 0 where the resolution is not asked.
        QTest::addColumn<int>("scale");
        QTest::newRow("PNG") << 0 << "map.png"
                             << "map.png" << 0 << QByteArray("\x89PNG") << 1;
        // A name without an extension gains the chosen filter's extension in capitals, so "map" is
        // written as "map.PNG".
        QTest::newRow("PNG, no extension") << 0 << "map"
                                           << "map.PNG" << 0 << QByteArray("\x89PNG") << 1;
        // Scale 3 must give an image three times the drawing area in each direction.
        QTest::newRow("PNG for print") << 0 << "print.png"
                                       << "print.png" << 0 << QByteArray("\x89PNG") << 3;
        // An extension outside the filter list is replaced rather than kept, so "map.txt" with the
        // EMF filter becomes "map.EMF".
        QTest::newRow("EMF over a .txt name") << 1 << "map.txt"
                                              << "map.EMF" << 40 << QByteArray(" EMF") << 0;
        // A typed extension of a known format wins over the selected PNG filter.
        QTest::newRow("typed .svg picks SVG") << 0 << "mymap.svg"
                                              << "mymap.svg" << -1 << QByteArray("<svg") << 0;
        // The extension is recognised in any case and kept as typed.
        QTest::newRow("SVG in other case") << 2 << "map.Svg"
                                           << "map.Svg" << -1 << QByteArray("<svg") << 0;
        QTest::newRow("PDF") << 3 << "report"
                             << "report.PDF" << 0 << QByteArray("%PDF-") << 0;
        QTest::newRow("typed .pdf picks PDF") << 0 << "map.pdf"
                                              << "map.pdf" << 0 << QByteArray("%PDF-") << 0;
        // The web page is headed by the name it is saved under.
        QTest::newRow("Web page") << 4 << "share"
                                  << "share.HTML" << -1 << QByteArray("<h1>share</h1>") << 0;
        QTest::newRow("typed .html picks the web page")
            << 0 << "town.html"
            << "town.html" << 0 << QByteArray("<!DOCTYPE html>") << 0;
    }
    void exportsEachFormat()
    {
        QFETCH(int, filter);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(int, markOffset);
        QFETCH(QByteArray, mark);
        QFETCH(int, scale);
        QTemporaryDir out;
        m_dialogs->answerSave(out.filePath(chosen), filter);
        // Only PNG rows queue a scale answer. Any other format that showed the dialog would find
        // nothing queued, and exec would reject it and list it as unexpected.
        if (scale > 0)
            answerScale(*m_dialogs, scale);
        triggerExport(*m_window);
        QVERIFY(m_dialogs->allAnswered());

        // The last file dialog request is the one the export made, so its caption, folder and
        // filters describe the export dialog.
        const FileDialogOptions& asked = m_dialogs->requests().back();
        QCOMPARE(asked.caption, QStringLiteral("Export Pathways graphics"));
        QCOMPARE(asked.directory, m_dir->path());
        QCOMPARE(qtFilters(asked.filters),
                 (QStringList{"PNG Image (*.png)", "EMF Image (*.emf)", "SVG Image (*.svg)",
                              "PDF document (*.pdf)", "Web page (interactive map) (*.html)"}));
        const QByteArray bytes = readAll(out.filePath(written));
        QVERIFY(!bytes.isEmpty());
        if (markOffset >= 0)
            QCOMPARE(bytes.mid(markOffset, mark.size()), mark);
        else
            QVERIFY(bytes.contains(mark));
        if (scale > 0) {
            const PathwayGraphics& g = m_window->project()->graphics();
            // For example, a W x H drawing area at scale 3 must decode to a 3W x 3H image.
            QCOMPARE(QImage::fromData(bytes).size(),
                     QSize(g.drawingAreaWidth(), g.drawingAreaHeight()) * scale);
        }
        // After a successful write, the window remembers the written file's folder for the next
        // export.
        QCOMPARE(m_window->exportDir(), out.path());
    }

    // The first export at scale 2 should make the second resolution question open at 2.
    void pngResolutionOffersTheLastScaleAndCancelWritesNothing()
    {
        QTemporaryDir out;
        m_dialogs->answerSave(out.filePath(QStringLiteral("first.png")), 0);
        answerScale(*m_dialogs, 2);
        triggerExport(*m_window);

        m_dialogs->answerSave(out.filePath(QStringLiteral("second.png")), 0);
        int offered = 0;
        QString size;
        // The handler reads the offered scale, moves to 4 and reads the label before pressing
        // Escape, so the label is checked at a scale that is never written.
        m_dialogs->answerDialog(QStringLiteral("pngScaleDialog"), [&](QDialog& dialog) {
            auto* spin = dialog.findChild<QSpinBox*>(QStringLiteral("scaleSpinBox"));
            offered = spin->value();
            spin->setValue(4);
            size = dialog.findChild<QLabel*>(QStringLiteral("sizeLabel"))->text();
            // Shown so Escape reaches the dialog as a real key press. Escape rejects the dialog,
            // so the second export is dropped even though its file name was already chosen.
            dialog.show();
            QTest::keyClick(spin, Qt::Key_Escape);
            dialog.hide();
        });
        triggerExport(*m_window);
        QVERIFY(m_dialogs->allAnswered());
        QCOMPARE(offered, 2);
        const PathwayGraphics& g = m_window->project()->graphics();
        // The DPI follows the scale at 96 per step: scale 4 gives 384 DPI, and the setUp test
        // below gives 192 at scale 2.
        QCOMPARE(size, QStringLiteral("%1 x %2 pixels at 384 DPI")
                           .arg(4 * g.drawingAreaWidth())
                           .arg(4 * g.drawingAreaHeight()));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("first.png")});
    }

    // A map beyond the largest PDF page: the user chooses one page, drawn smaller, or pages
    // at its size; Cancel writes nothing. A map that fits is not asked about.
    void pdfOfAMapBeyondAPageAsksForOnePageOrTiles_data()
    {
        // answer is the button text the user picks. pages is how many page objects the written PDF
        // must hold, and 0 for Cancel, where no file exists and readAll returns nothing.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("pages");
        QTest::newRow("one page") << "One page" << 1;
        QTest::newRow("at its size") << "2 pages" << 2;
        QTest::newRow("cancel") << "Cancel" << 0;
    }
    void pdfOfAMapBeyondAPageAsksForOnePageOrTiles()
    {
        QFETCH(QString, answer);
        QFETCH(int, pages);
        EditSession& session = *m_window->session();
        MapSettings wide = m_window->project()->graphics().mapSettings();
        // A drawing area 24000 wide is beyond the largest PDF page. The change is pushed through
        // the session so that undo can restore the original width later.
        wide.drawingAreaWidth = 24000;
        session.push(SetMapSettingsCommand::create(session, wide));
        QTemporaryDir out;
        m_dialogs->answerSave(out.filePath(QStringLiteral("wide.pdf")), 3);
        m_dialogs->answerChoice(answer);
        triggerExport(*m_window);
        QVERIFY(m_dialogs->allAnswered());
        // Whatever the answer, the question must offer the map at its size on 2 pages.
        QVERIFY(m_dialogs->messages().last().contains(QLatin1String("at its size on 2 pages?")));
        const QByteArray bytes = readAll(out.filePath(QStringLiteral("wide.pdf")));
        // The trailing " /" keeps this count to page objects, because "/Type /Pages" also begins
        // with "/Type /Page".
        QCOMPARE(bytes.count("/Type /Page /"), pages);

        m_dialogs->answerSave(out.filePath(QStringLiteral("narrow.pdf")), 3);
        // After undo the map fits on one page. No choice is queued this time, so asking anyway
        // would leave allAnswered false.
        session.undoStack().undo();
        triggerExport(*m_window);
        QVERIFY(m_dialogs->allAnswered());
        QCOMPARE(readAll(out.filePath(QStringLiteral("narrow.pdf"))).count("/Type /Page /"), 1);
    }

    void pngResolutionStopsWithinTheImageLimits()
    {
        // The dialog is tested alone, with its own fake dialogs and no main window.
        FakeDialogs dialogs;
        PngScaleDialog dialog(dialogs);
        // A 4000 x 3000 area asked at scale 8 must come back at scale 2, with the spin box capped
        // at largestPngScale for that size. The label then reads 4000 x 2 by 3000 x 2 pixels at
        // 192 DPI.
        dialog.setUp({4000, 3000}, 8);
        auto* spin = dialog.findChild<QSpinBox*>(QStringLiteral("scaleSpinBox"));
        QCOMPARE(spin->maximum(), largestPngScale({4000, 3000}));
        QCOMPARE(dialog.scale(), 2);
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("sizeLabel"))->text(),
                 QStringLiteral("8000 x 6000 pixels at 192 DPI"));
    }

    void pngShowsWhatTheViewShows()
    {
        const ElementsList& list = m_window->project()->elements();
        // Selecting element 3 and drawing first makes the view show a selection, so the comparison
        // also covers how a selection is drawn.
        select(*m_window, &list.elements(3));
        m_window->pathwaysPage()->graphicsFrame()->draw();
        QTemporaryDir out;
        m_dialogs->answerSave(out.filePath(QStringLiteral("map.png")), 0);
        answerScale(*m_dialogs, 1);
        triggerExport(*m_window);
        const QImage exported(out.filePath(QStringLiteral("map.png")));
        MapPicture* picture = m_window->pathwaysPage()->graphicsFrame()->picture();
        // Hide the handles: they lie over the picture, not in it.
        m_window->pathwaysPage()
            ->graphicsFrame()
            ->findChild<QWidget*>(QStringLiteral("rowDragHandle"))
            ->hide();
        m_window->pathwaysPage()
            ->graphicsFrame()
            ->findChild<QWidget*>(QStringLiteral("tippingDragHandle"))
            ->hide();
        // Converted to the exported image's format so that only the pixels are compared, not the
        // layout of the grab.
        const QImage shown = picture->grab().toImage().convertToFormat(exported.format());
        QCOMPARE(exported.size(), shown.size());
        QCOMPARE(exported, shown);
    }

    void cancelChangesNothing()
    {
        const QString before = m_window->exportDir();
        // With no save answer queued, the fake save dialog returns no choice, which the window
        // takes as Cancel.
        triggerExport(*m_window); // no answer queued: cancelled
        QCOMPARE(m_window->exportDir(), before);
        // Nothing is written into the project folder, which still holds only the fixture.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("coast.pathway")});
    }

    void otherFileWithTheNewExtensionIsNotReplacedUnasked()
    {
        QTemporaryDir out;
        const QString existing = out.filePath(QStringLiteral("map.PNG"));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep");
        file.close();
        // Typing "map" with the PNG filter resolves to the existing map.PNG. The window must ask
        // before replacing it, and the queued No must leave its bytes untouched.
        m_dialogs->answerSave(out.filePath(QStringLiteral("map")), 0);
        m_dialogs->answerQuestion(QMessageBox::No);
        triggerExport(*m_window);
        QVERIFY(m_dialogs->allAnswered());
        QCOMPARE(
            m_dialogs->messages(),
            QStringList{QStringLiteral("map.PNG already exists.\nDo you want to replace it?")});
        QCOMPARE(readAll(existing), QByteArray("keep"));
    }

    void writeFailureIsReported()
    {
        // The folder "missing" does not exist, so the write fails after the scale has been
        // answered.
        m_dialogs->answerSave(m_dir->filePath(QStringLiteral("missing/map.png")), 0);
        answerScale(*m_dialogs, 1);
        triggerExport(*m_window);
        QVERIFY(m_dialogs->allAnswered());
        // Exactly one message reports the failure, it names the file, and the window is left
        // enabled.
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY(m_dialogs->messages().first().contains(QStringLiteral("map.png")));
        QVERIFY(m_window->isEnabled());
    }

private:
    // Holds the fixture project, and is the folder the first export starts in.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

VANTREL_GUI_TEST_MAIN(ExportTest)
#include "export_test.moc"
