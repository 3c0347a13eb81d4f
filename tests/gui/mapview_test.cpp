// SPDX-License-Identifier: GPL-3.0-or-later
// The map view on a real main window: clicks, both drag handles, the tweak buttons, the
// properties grid and the lists beside the map.
#include "editsession.h"
#include "guitest.h"
#include "mapfixtures.h"
#include "pages/pathways/draghandle.h"
#include "pages/pathways/graphicsframe.h"
#include "pages/pathways/mappicture.h"
#include "pages/pathways/pathwayspage.h"
#include "pages/pathways/propertiesgrid.h"
#include "project/project.h"
#include "qpaintersurface.h"
#include "shell/mainwindow.h"
#include "widgets/elementcombobox.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace vantrel;
using namespace vantrel::test;
namespace ep = vantrel::elementproperties;

namespace {

/// A main window started on a project, shown, with its map view at hand.
struct MapWindow {
    // Saves the fixture project into the temporary directory, then starts the window on that file.
    // The results go into started and exposed rather than failing here, so each test decides which
    // of them it needs.
    explicit MapWindow(std::unique_ptr<Project> project)
    {
        const QString file = saveFixture(*project, dir, QStringLiteral("map.pathway"));
        started = startWindow(window, file);
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
    }

    // Each accessor fetches its object from the window on every call, so it always reflects
    // whatever project the window currently holds.
    GraphicsFrame& frame() { return *window.pathwaysPage()->graphicsFrame(); }
    const ElementsList& list() { return window.project()->elements(); }
    QUndoStack& history() { return window.session()->undoStack(); }
    /// Where the end of an element's line lies in the series shown.
    int lineEnd(const Element& e)
    {
        const Project& project = *window.project();
        return project.graphics()
            .layoutMap(project.elements(), project.scenarios(), frame().seriesSelected())
            .xCoordEnd(project.elements().indexOf(&e));
    }
    // Linear search by caption that returns the first match. qFatal ends the run when nothing
    // matches, so callers may keep the returned reference without a null check.
    const Element& element(const char* caption)
    {
        for (int i = 0; i < list().count(); ++i)
            if (list().elements(i).caption() == caption)
                return list().elements(i);
        qFatal("no element %s", caption);
    }
    // Redraws right after selecting so that the handles, lists and properties grid reflect the new
    // selection before the test inspects them.
    void select(const char* caption)
    {
        test::select(window, &element(caption));
        frame().draw();
    }
    // Finds the list by object name anywhere under the frame and returns its item texts from top
    // to bottom. The order matters because tests compare whole QStringLists.
    QStringList listed(const char* listName)
    {
        QStringList captions;
        auto* list = frame().findChild<QListWidget*>(QString::fromLatin1(listName));
        for (int i = 0; i < list->count(); ++i)
            captions << list->item(i)->text();
        return captions;
    }
    // An empty QString stands for no selection, which lets data rows with an empty expected
    // caption compare directly.
    QString selectedCaption()
    {
        const Element* chosen = test::selected(window);
        return chosen ? QString::fromStdString(chosen->caption()) : QString();
    }

    // Declaration order matters: dir exists before the constructor body saves into it, and dialogs
    // is built before window takes its address. Destruction runs in reverse, so window is gone
    // before the fake dialogs and the directory.
    QTemporaryDir dir;
    FakeDialogs dialogs;
    MainWindow window{&dialogs};
    bool started = false;
    bool exposed = false;
};

// The event always names LeftButton as the button that changed, while buttons carries the held
// state. Releases therefore pass NoButton here. sendEvent delivers synchronously, so the handle
// has reacted before this returns.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint position, Qt::MouseButtons buttons)
{
    const QPointF local(position);
    QMouseEvent event(type, local, widget->mapToGlobal(local), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

/// Drags a handle from the point of the picture it rings to `target` (picture coordinates),
/// moving in `steps` steps.
void dragHandle(DragHandle* handle, QPoint from, QPoint target, int steps = 1)
{
    // Positions are given in the picture's coordinates and mapped into the handle, because the
    // handle is a child laid over the picture.
    sendMouse(handle, QEvent::MouseButtonPress, handle->mapFromParent(from), Qt::LeftButton);
    for (int i = 1; i <= steps; ++i) {
        // Each step is a fraction of the way that lands exactly on target at i == steps. Example:
        // from y 177 to 207 in 3 steps gives moves at 187, 197 and 207.
        const QPoint at = from + (target - from) * i / steps;
        sendMouse(handle, QEvent::MouseMove, handle->mapFromParent(at), Qt::LeftButton);
    }
    // The release happens at the target, so the final position equals the last move.
    sendMouse(handle, QEvent::MouseButtonRelease, handle->mapFromParent(target), Qt::NoButton);
}

/// Opens the editor of a value cell by clicking it, types `text` and presses Return.
void editCell(PropertiesGrid* grid, int row, const QString& text)
{
    // Column 1 holds the values; column 0 presumably holds the names and is never edited here.
    // Scrolling first keeps the cell's rectangle inside the viewport so the click lands on it.
    QTableWidgetItem* item = grid->item(row, 1);
    grid->scrollToItem(item);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(item).center());
    // The click opens the editor and gives it focus. For a spin box, focus sits on its inner line
    // edit, so the code steps up to the QSpinBox and then finds the line edit inside it.
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor);
    if (auto* spin = qobject_cast<QSpinBox*>(editor->parentWidget()))
        editor = spin;
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        line = editor->findChild<QLineEdit*>();
    QVERIFY(line);
    // Selecting all makes the typed text replace the old value rather than append to it.
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    // The grid takes the entry once control returns to the event loop.
    QCoreApplication::processEvents();
    // Closed editors are removed through deferred deletion, which processEvents alone does not
    // carry out. Without this step the next findChild could still see the old editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class MapViewTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { pinEnvironment(); }

    void clickSelects_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("candidates");
        // Every row starts from Current Situation selected. That way the clearing rows prove a
        // click on empty space actually drops an existing selection.
        QTest::newRow("caption") << QPoint(50, 177) << "Dikes" << QStringList{"Dikes"};
        QTest::newRow("line") << QPoint(400, 343) << "Barrier" << QStringList{"Barrier"};
        QTest::newRow("pathway line")
            << QPoint(700, 348) << "Dikes + Barrier" << QStringList{"Dikes + Barrier"};
        // Where two lines meet, every element under the point is listed, in list order, and the
        // later one becomes the selection.
        QTest::newRow("overlapping lines pick the later")
            << QPoint(600, 345) << "Dikes + Barrier" << QStringList{"Barrier", "Dikes + Barrier"};
        QTest::newRow("empty space clears") << QPoint(600, 480) << QString() << QStringList{};
        QTest::newRow("titles band between rows clears")
            << QPoint(50, 260) << QString() << QStringList{};
    }
    void clickSelects()
    {
        QFETCH(QPoint, point);
        QFETCH(QString, selected);
        QFETCH(QStringList, candidates);
        MapWindow map(conditionProject());
        QVERIFY(map.started);
        map.select("Current Situation");
        // Click coordinates are in the picture widget's own frame, not the frame or the window.
        QTest::mouseClick(map.frame().picture(), Qt::LeftButton, {}, point);
        QCOMPARE(map.selectedCaption(), selected);
        QCOMPARE(map.listed("subSelectionListBox"), candidates);
        // The row handle exists only for a selected element, so it must hide whenever the click
        // clears the selection.
        QCOMPARE(map.frame().rowHandle()->isVisible(), !selected.isEmpty());
    }

    void candidateListPicksAnother()
    {
        MapWindow map(conditionProject());
        // No prior selection is needed: the click at the overlap both selects the later element
        // and fills the candidate list with both.
        QTest::mouseClick(map.frame().picture(), Qt::LeftButton, {}, QPoint(600, 345));
        auto* candidates =
            map.frame().findChild<QListWidget*>(QStringLiteral("subSelectionListBox"));
        // Item 0 is Barrier because candidates follow list order, as the overlapping row of
        // clickSelects shows.
        QListWidgetItem* barrier = candidates->item(0);
        QTest::mouseClick(candidates->viewport(), Qt::LeftButton, {},
                          candidates->visualItemRect(barrier).center());
        QCOMPARE(map.selectedCaption(), QStringLiteral("Barrier"));
        // Choosing from the candidate list keeps the list as it was instead of rebuilding it
        // around the new selection.
        QCOMPARE(candidates->count(), 2);
    }

    void parentsAndDependents()
    {
        MapWindow map(conditionProject());
        map.select("Dikes + Barrier");
        // Parents appear in the order the combination names them, and an element that nothing
        // depends on has an empty dependents list.
        QCOMPARE(map.listed("parentsListBox"), (QStringList{"Dikes", "Barrier"}));
        QCOMPARE(map.listed("dependentsListBox"), QStringList{});
        map.select("Barrier");
        QCOMPARE(map.listed("dependentsListBox"), QStringList{"Dikes + Barrier"});

        auto* dependents = map.frame().findChild<QListWidget*>(QStringLiteral("dependentsListBox"));
        // Clicking a dependent navigates to it. The candidate list is then rebuilt around that
        // element alone, unlike a pick from the candidate list itself.
        QTest::mouseClick(dependents->viewport(), Qt::LeftButton, {},
                          dependents->visualItemRect(dependents->item(0)).center());
        QCOMPARE(map.selectedCaption(), QStringLiteral("Dikes + Barrier"));
        QCOMPARE(map.listed("subSelectionListBox"), QStringList{"Dikes + Barrier"});
    }

    void dragRowHandle_data()
    {
        QTest::addColumn<int>("targetY");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("tweak");
        // Each row gives the drop point, the row the element should end on, and the expected
        // tweakY. The tweak grows by the same amount as the row moves from 177, e.g. 207 gives 30.
        QTest::newRow("30 down") << 207 << 207 << 30;
        // A drop above the map stops the row at 15, so the tweak is 15 - 177 = -162.
        QTest::newRow("held 15 from the top") << 3 << 15 << 15 - 177;
        // A drop below the map stops the row at 585, so the tweak is 585 - 177 = 408.
        QTest::newRow("held 15 from the bottom") << 700 << 585 << 585 - 177;
    }
    void dragRowHandle()
    {
        QFETCH(int, targetY);
        QFETCH(int, row);
        QFETCH(int, tweak);
        MapWindow map(conditionProject());
        map.select("Dikes");
        // Dragging in three steps exercises the intermediate moves as well as the release.
        dragHandle(map.frame().rowHandle(), QPoint(284, 177), QPoint(284, targetY), 3);
        QCOMPARE(map.element("Dikes").yCoord(), row);
        QCOMPARE(map.element("Dikes").tweakY(), tweak);
        PropertiesGrid* grid = map.frame().propertiesGrid();
        // The grid must show the new row after a drag, not only the model.
        QCOMPARE(grid->item(grid->rowOf(ep::Kind::YCoord), 1)->text(), QString::number(row));
        QVERIFY(map.list().isDirty());
        // However many moves the drag had, it adds exactly one undo step.
        QCOMPARE(map.history().count(), 1);
        // The handle follows the element.
        QCOMPARE(map.frame().rowHandle()->geometry().center().y(), row);
    }

    // While a handle is dragged, frames paint the moving elements over a kept picture of the
    // rest; the frame after the release is the whole map, pixel for pixel.
    void dragFramesUseAKeptPictureAndEndWithTheWholeMap_data()
    {
        QTest::addColumn<bool>("row");
        QTest::newRow("row handle") << true;
        QTest::newRow("tipping handle") << false;
    }
    void dragFramesUseAKeptPictureAndEndWithTheWholeMap()
    {
        QFETCH(bool, row);
        MapWindow map(conditionProject());
        map.select("Dikes");
        const Element& dikes = map.element("Dikes");
        // The row handle is grabbed on the element's row at x 284. The tipping handle is grabbed
        // at the end of the element's line.
        DragHandle* handle = row ? map.frame().rowHandle() : map.frame().tippingHandle();
        const QPoint from =
            row ? QPoint(284, dikes.yCoord()) : QPoint(map.lineEnd(dikes), dikes.yCoord());
        // Row drags move 12 pixels down per step and tipping drags move 15 pixels right, five
        // steps each.
        const QPoint step = row ? QPoint(0, 12) : QPoint(15, 0);
        MapPicture* picture = map.frame().picture();
        sendMouse(handle, QEvent::MouseButtonPress, handle->mapFromParent(from), Qt::LeftButton);
        for (int i = 1; i <= 5; ++i) {
            sendMouse(handle, QEvent::MouseMove, handle->mapFromParent(from + step * i),
                      Qt::LeftButton);
            // drawIfStale followed by grab forces a real paint after every move. Without them, the
            // moves could fold into one paint and layeredPaints would not grow.
            map.frame().drawIfStale();
            picture->grab();
        }
        // At least 4 of the 5 moves must be painted as layers over the kept picture.
        QVERIFY(map.frame().layeredPaints() >= 4);
        sendMouse(handle, QEvent::MouseButtonRelease, handle->mapFromParent(from + step * 5),
                  Qt::NoButton);
        // The release makes the picture stale again, and this draw produces the frame under test.
        map.frame().drawIfStale();
        // The picture alone, without the handles over it.
        QImage shown(picture->size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::white);
        // Leaving DrawChildren out of the render flags paints the picture widget alone. The handle
        // widgets laid over it are therefore left out of the image.
        picture->render(&shown, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        QImage whole(picture->size(), QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::white);
        {
            QPainter painter(&whole);
            QPainterSurface surface(painter);
            const Project& project = *map.window.project();
            // Draws the map directly onto a plain image for series 0, with Dikes as the
            // highlighted element. This is the reference the shown picture must equal.
            project.graphics().drawPathwayOnCanvas(surface, project.elements(), project.scenarios(),
                                                   0, project.elements().indexOf(&dikes));
        }
        QCOMPARE(shown, whole);
        // Proves the drag really changed something, so the pixel comparison is not trivially
        // between two untouched maps.
        QVERIFY(row ? dikes.yCoord() != from.y() : dikes.tippingPointValue() > 0);
    }

    void dragTippingHandle_data()
    {
        QTest::addColumn<bool>("timeBased");
        QTest::addColumn<double>("value");
        // Condition-based: Dikes ends at 516; 80 pixels right the line ends at x 596.
        QTest::newRow("condition value, unrounded") << false << (596.0 - 10 - 210) / 7.4;
        // Time-based, column "Dry": Dikes ends at 664; 40 pixels right (694 - 210) / 7.4 = 65.4.
        QTest::newRow("whole year in the shown column") << true << 65.0;
    }
    void dragTippingHandle()
    {
        QFETCH(bool, timeBased);
        QFETCH(double, value);
        MapWindow map(timeBased ? timeProject() : conditionProject());
        if (timeBased) {
            // Series 1 is shown before selecting, so lineEnd and the handle use that column's line
            // end.
            map.frame().setSeriesSelected(1);
            map.frame().draw();
        }
        map.select("Dikes");
        const Element& dikes = map.element("Dikes");
        const QPoint end(map.lineEnd(dikes), dikes.yCoord());
        dragHandle(map.frame().tippingHandle(), end, end + QPoint(timeBased ? 40 : 80, 0));
        if (timeBased) {
            // Only the shown column changes. Column 0 keeps its value of 50.
            QCOMPARE(dikes.tippingTimeValue(1), static_cast<int>(value));
            QCOMPARE(dikes.tippingTimeValue(0), 50);
        } else {
            // An exact double comparison: the stored value must come from the same arithmetic as
            // the data row, without rounding.
            QCOMPARE(dikes.tippingPointValue(), value);
        }
        // Afterwards the handle is centred horizontally on the new line end, half its short side
        // to the left of it.
        QCOMPARE(map.frame().tippingHandle()->x(), map.lineEnd(dikes) - DragHandle::ShortSide / 2);
    }

    void rowDragIsOneStep_data()
    {
        QTest::addColumn<QList<int>>("moves");
        QTest::addColumn<int>("steps");
        QList<int> down;
        // One hundred single-pixel moves down from row 177, ending at 277.
        for (int i = 1; i <= 100; ++i)
            down << 177 + i;
        QTest::newRow("100 moves") << down << 1;
        QTest::newRow("press and release without a move") << QList<int>{} << 0;
        // Ending back on 177 leaves a net move of zero. The test expects no undo step and no
        // modified flag in that case.
        QTest::newRow("there and back") << (down + QList<int>{177}) << 0;
    }
    void rowDragIsOneStep()
    {
        QFETCH(QList<int>, moves);
        QFETCH(int, steps);
        MapWindow map(conditionProject());
        map.select("Dikes");
        const Element& dikes = map.element("Dikes");
        // The tweak is recorded before the drag so that undo and redo can be checked against it.
        const int tweak = dikes.tweakY();
        DragHandle* handle = map.frame().rowHandle();
        const QPoint start(284, 177);
        sendMouse(handle, QEvent::MouseButtonPress, handle->mapFromParent(start), Qt::LeftButton);
        QPoint at = start;
        for (int y : moves) {
            at = QPoint(284, y);
            sendMouse(handle, QEvent::MouseMove, handle->mapFromParent(at), Qt::LeftButton);
        }
        // The release happens at the last position reached, which is the start when there were no
        // moves.
        sendMouse(handle, QEvent::MouseButtonRelease, handle->mapFromParent(at), Qt::NoButton);
        QCOMPARE(map.history().count(), steps);
        // The session's modified flag must follow the undo stack: it is set only when a step was
        // recorded.
        QCOMPARE(map.window.session()->isModified(), steps > 0);
        if (steps == 0) {
            QCOMPARE(dikes.yCoord(), 177);
            QCOMPARE(dikes.tweakY(), tweak);
            return;
        }
        QCOMPARE(map.history().undoText(), QStringLiteral("Move Dikes"));
        QCOMPARE(dikes.yCoord(), 277);
        // Undo restores row, tweak and handle position together, and brings the session back to
        // unmodified.
        map.history().undo();
        QCOMPARE(dikes.yCoord(), 177);
        QCOMPARE(dikes.tweakY(), tweak);
        QVERIFY(!map.window.session()->isModified());
        QCOMPARE(map.frame().rowHandle()->geometry().center().y(), 177);
        map.history().redo();
        QCOMPARE(dikes.yCoord(), 277);
        // Redo reapplies the whole 100-pixel drag as one step, so the tweak grows by 100.
        QCOMPARE(dikes.tweakY(), tweak + 100);
    }

    void oneStepRepaintsTheMapOnce_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("rename") << "rename";
        QTest::newRow("row drag of 100 moves") << "drag";
        QTest::newRow("undo") << "undo";
    }
    void oneStepRepaintsTheMapOnce()
    {
        QFETCH(QString, step);
        MapWindow map(conditionProject());
        QVERIFY(map.exposed);
        map.select("Dikes");
        // For the undo row, the edit is made before counting, so only the undo itself is measured.
        if (step == QStringLiteral("undo"))
            QVERIFY(makeEdit(map.window));
        // Flushes paints still pending from the setup, so before counts a settled frame.
        QApplication::processEvents();
        const int before = map.frame().paintCount();
        if (step == QStringLiteral("rename")) {
            QVERIFY(makeEdit(map.window));
        } else if (step == QStringLiteral("drag")) {
            // A hundred moves, each of which would change the map, are sent before the event loop
            // runs again.
            dragHandle(map.frame().rowHandle(), QPoint(284, 177), QPoint(284, 277), 100);
            QCOMPARE(map.element("Dikes").yCoord(), 277);
        } else {
            map.history().undo();
        }
        // Painting waits for the next frame, however many changes came before it.
        QCOMPARE(map.frame().paintCount(), before);
        QApplication::processEvents();
        // One pass of the event loop yields exactly one paint. The second pass below shows that no
        // further paint was queued.
        QCOMPARE(map.frame().paintCount(), before + 1);
        QApplication::processEvents();
        QCOMPARE(map.frame().paintCount(), before + 1);
    }

    void undoAndRedoKeys_data()
    {
        QTest::addColumn<QKeySequence>("redo");
        QTest::newRow("Ctrl+Shift+Z") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        QTest::newRow("Ctrl+Y") << QKeySequence(Qt::CTRL | Qt::Key_Y);
    }
    void undoAndRedoKeys()
    {
        QFETCH(QKeySequence, redo);
        MapWindow map(conditionProject());
        // The window must be active for the key sequences below to reach its shortcuts.
        map.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&map.window));
        map.select("Dikes");
        // Tweaking up moves Dikes from row 177 to 176 and records one undo step.
        map.frame().findChild<QToolButton*>(QStringLiteral("tweakUpActionButton"))->click();
        QCOMPARE(map.element("Dikes").yCoord(), 176);
        auto* undo = map.window.findChild<QAction*>(QStringLiteral("undoAction"));
        auto* redoAction = map.window.findChild<QAction*>(QStringLiteral("redoAction"));
        QVERIFY(undo->toolTip().startsWith(QStringLiteral("Undo ")));
        // The tooltip joins the step's text with the action's shortcut in the platform's native
        // spelling, inside parentheses.
        QCOMPARE(undo->toolTip(), QStringLiteral("Undo Move Dikes (%1)")
                                      .arg(undo->shortcut().toString(QKeySequence::NativeText)));

        // Undo is sent as the platform's standard key sequence. Redo uses each data row's
        // sequence, so both redo bindings get tested.
        QTest::keySequence(&map.window, QKeySequence(QKeySequence::Undo));
        QCOMPARE(map.element("Dikes").yCoord(), 177);
        QVERIFY(!map.window.session()->isModified());
        // With the only step undone, the stack is empty and the undo action turns off.
        QVERIFY(!undo->isEnabled());
        QVERIFY(redoAction->toolTip().startsWith(QStringLiteral("Redo Move Dikes")));

        QTest::keySequence(&map.window, redo);
        QCOMPARE(map.element("Dikes").yCoord(), 176);
        QVERIFY(map.window.session()->isModified());
    }

    void tweakButtons_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        // Up and down change the row by one for both actions and pathways. Left and right change
        // tweakX, and only for a pathway; for an action or the current situation those buttons are
        // disabled.
        QTest::newRow("up, action") << "Dikes"
                                    << "tweakUpActionButton" << true << 0 << -1;
        QTest::newRow("down, pathway") << "Dikes + Barrier"
                                       << "tweakDownActionButton" << true << 0 << 1;
        QTest::newRow("left, action") << "Dikes"
                                      << "tweakLeftActionButton" << false << 0 << 0;
        QTest::newRow("right, current situation") << "Current Situation"
                                                  << "tweakRightActionButton" << false << 0 << 0;
        QTest::newRow("left, pathway") << "Dikes + Barrier"
                                       << "tweakLeftActionButton" << true << -1 << 0;
        QTest::newRow("right, pathway") << "Dikes + Barrier"
                                        << "tweakRightActionButton" << true << 1 << 0;
    }
    void tweakButtons()
    {
        QFETCH(QString, element);
        QFETCH(QString, button);
        QFETCH(bool, enabled);
        QFETCH(int, dx);
        QFETCH(int, dy);
        MapWindow map(conditionProject());
        const QByteArray caption = element.toUtf8();
        map.select(caption.constData());
        const Element& e = map.element(caption.constData());
        const int row = e.yCoord();
        const int tweakX = e.tweakX();
        auto* tool = map.frame().findChild<QToolButton*>(button);
        QCOMPARE(tool->isEnabled(), enabled);
        // Every button has a tooltip, including disabled ones.
        QVERIFY(!tool->toolTip().isEmpty());
        // Clicking a disabled button must change nothing: the row stays, the tweak stays, there is
        // no undo step and the list stays clean.
        QTest::mouseClick(tool, Qt::LeftButton);
        QCOMPARE(e.yCoord(), row + dy);
        QCOMPARE(e.tweakX(), tweakX + dx);
        QCOMPARE(map.history().count(), enabled ? 1 : 0);
        QCOMPARE(map.list().isDirty(), enabled);
    }

    void propertyEdit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("shown");
        const int caption = static_cast<int>(ep::Kind::Caption);
        const int row = static_cast<int>(ep::Kind::YCoord);
        const int condition = static_cast<int>(ep::Kind::Condition);
        // Each row gives the typed text, whether the element changes, and what the cell shows
        // afterwards. Conditions are shown with two decimals.
        QTest::newRow("caption") << caption << "Raised dikes" << true << "Raised dikes";
        QTest::newRow("caption unchanged") << caption << "Dikes" << false << "Dikes";
        QTest::newRow("row") << row << "250" << true << "250";
        QTest::newRow("row unchanged") << row << "177" << false << "177";
        QTest::newRow("condition") << condition << "35.5" << true << "35.50";
        // With "," grouping thousands, "1,035.5" reads as 1035.5.
        QTest::newRow("condition with thousands grouped")
            << condition << "1,035.5" << true << "1035.50";
        // Typing the current value, 40, counts as no change and brings no message.
        QTest::newRow("condition unchanged") << condition << "40" << false << "40.00";
        QTest::newRow("condition not a number") << condition << "abc" << false << "40.00";
        // Where "," groups thousands, "35,5" is neither 35.5 nor 355.
        QTest::newRow("condition with a comma that fits no rule")
            << condition << "35,5" << false << "40.00";
    }
    void propertyEdit()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(bool, changed);
        QFETCH(QString, shown);
        MapWindow map(conditionProject());
        map.select("Dikes");
        PropertiesGrid* grid = map.frame().propertiesGrid();
        const int row = grid->rowOf(static_cast<ep::Kind>(kind));
        editCell(grid, row, text);
        // The refusal is shown once the editor has closed.
        QCoreApplication::processEvents();
        // A refusal message is expected exactly when the cell stays at 40.00 and the text was not
        // the current value. That means the "abc" and "35,5" rows.
        QCOMPARE(map.dialogs.messages().size(), shown == QStringLiteral("40.00") &&
                                                        changed == false &&
                                                        text != QStringLiteral("40")
                                                    ? 1
                                                    : 0);
        if (!map.dialogs.messages().isEmpty())
            QVERIFY(map.dialogs.messages().first().startsWith(QLatin1Char('\'') + text +
                                                              QLatin1Char('\'')));
        QCOMPARE(map.history().count(), changed ? 1 : 0);
        QCOMPARE(map.list().isDirty(), changed);
        QCOMPARE(grid->item(row, 1)->text(), shown);
        // A rename also reaches the window's selection combo box. The entry at index 2 is where
        // this fixture's Dikes is expected to appear.
        if (changed && kind == static_cast<int>(ep::Kind::Caption))
            QCOMPARE(map.window.selectionComboBox()->itemText(2), shown);
    }

    void rowSpinButtonsMoveTheElementAtOnce()
    {
        MapWindow map(conditionProject());
        map.select("Dikes");
        PropertiesGrid* grid = map.frame().propertiesGrid();
        QTableWidgetItem* row = grid->item(grid->rowOf(ep::Kind::YCoord), 1);
        // Clicking the row cell opens a spin box editor named propertyEditor.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(row).center());
        auto* spin = grid->findChild<QSpinBox*>(QStringLiteral("propertyEditor"));
        QVERIFY(spin);
        // QPointer turns null if the editor is deleted, which is how the test detects that the
        // editor closed.
        const QPointer<QSpinBox> editor(spin);
        // Each Up key commits at once: the row moves by one, one undo step is added and the handle
        // follows, all while the editor is still open.
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(map.element("Dikes").yCoord(), 178);
        QCOMPARE(map.history().count(), 1);
        QCOMPARE(map.frame().rowHandle()->geometry().center().y(), 178);
        // The editor stays open for the next step.
        QVERIFY(editor && editor->isVisible());
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(map.element("Dikes").yCoord(), 179);
    }

    void rowBeyondTheSpinRangeIsKeptWhenLeftAlone()
    {
        auto project = conditionProject();
        // Index 1 of the fixture's elements is Dikes, as the checks below rely on. Row 2500 lies
        // outside what the spin box would otherwise offer.
        project->elements().elements(1).setYCoord(2500);
        MapWindow map(std::move(project));
        map.select("Dikes");
        PropertiesGrid* grid = map.frame().propertiesGrid();
        QTableWidgetItem* row = grid->item(grid->rowOf(ep::Kind::YCoord), 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(row).center());
        auto* spin = grid->findChild<QSpinBox*>(QStringLiteral("propertyEditor"));
        QVERIFY(spin);
        QCOMPARE(spin->value(), 2500);
        // Committing without touching the editor keeps 2500 and records no undo step, so opening
        // the cell alone does not clamp the row.
        grid->commitOpenEditor();
        QCOMPARE(map.element("Dikes").yCoord(), 2500);
        QCOMPARE(map.history().count(), 0);
    }

    void typeChoice()
    {
        MapWindow map(conditionProject());
        map.select("Dikes + Barrier");
        PropertiesGrid* grid = map.frame().propertiesGrid();
        QTableWidgetItem* type = grid->item(grid->rowOf(ep::Kind::Type), 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(type).center());
        auto* list = grid->findChild<QComboBox*>(QStringLiteral("propertyEditor"));
        QVERIFY(list);
        // One Down key in the type combo box commits the next type, Sequence, immediately. Both
        // the model and the cell text update.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(map.element("Dikes + Barrier").combinationType(), CombinationType::Sequence);
        QCOMPARE(type->text(), QStringLiteral("Sequence"));
    }

    void dimmedCheckBox()
    {
        MapWindow map(conditionProject());
        map.select("Barrier");
        PropertiesGrid* grid = map.frame().propertiesGrid();
        // Setting the check state on the item directly, without a click, still goes through an
        // undoable step named after the element.
        grid->item(grid->rowOf(ep::Kind::Dimmed), 1)->setCheckState(Qt::Checked);
        QVERIFY(map.element("Barrier").dimmed());
        QCOMPARE(map.history().count(), 1);
        QCOMPARE(map.history().undoText(), QStringLiteral("Dim Barrier"));
    }

    void colorRow_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("recoloured");
        QTest::newRow("action") << "Dikes" << true;
        QTest::newRow("pathway element") << "Dikes + Barrier" << false;
    }
    void colorRow()
    {
        QFETCH(QString, element);
        QFETCH(bool, recoloured);
        MapWindow map(conditionProject());
        const QByteArray caption = element.toUtf8();
        map.select(caption.constData());
        const Color before = map.element(caption.constData()).myColor();
        // The fake dialogs hand back this colour to the next colour request. Actions take it,
        // while pathway elements keep their colour.
        map.dialogs.answerColor(QColor(10, 20, 30));
        PropertiesGrid* grid = map.frame().propertiesGrid();
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {},
            grid->visualItemRect(grid->item(grid->rowOf(ep::Kind::Color), 1)).center());
        QCOMPARE(map.element(caption.constData()).myColor(), recoloured ? rgb(10, 20, 30) : before);
    }

    void doubleClickOpensSettings_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("opens");
        // A double click in the axis band opens the settings form, which is answered with Cancel.
        // A double click in the graph band opens nothing.
        QTest::newRow("axis band") << QPoint(500, 560) << true;
        QTest::newRow("graph band") << QPoint(500, 400) << false;
    }
    void doubleClickOpensSettings()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, opens);
        MapWindow map(conditionProject());
        if (opens)
            map.dialogs.answerDialog(QStringLiteral("settingsForm"), QStringLiteral("Cancel"));
        QTest::mouseDClick(map.frame().picture(), Qt::LeftButton, {}, point);
        // allAnswered checks that every queued answer was used. On failure, the message lists any
        // dialogs that appeared without an answer.
        QVERIFY2(map.dialogs.allAnswered(), qPrintable(map.dialogs.unexpected().join(", ")));
        // Neither the cancelled form nor a double click on the graph band records an undo step.
        QCOMPARE(map.history().count(), 0);
    }

private:
};

VANTREL_GUI_TEST_MAIN(MapViewTest)
#include "mapview_test.moc"
