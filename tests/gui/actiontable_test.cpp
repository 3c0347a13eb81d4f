// SPDX-License-Identifier: GPL-3.0-or-later
// The action table in the main window: its model, editing in place, adding, deleting and moving
// elements through the window's commands, the screens that show it, and its copy and export.
#include "editsession.h"
#include "edittext.h"
#include "elementcommands.h"
#include "guitest.h"
#include "map/palette.h"
#include "model/elementedits.h"
#include "pages/pathways/actiongridframe.h"
#include "pages/pathways/actiontablemodel.h"
#include "pages/pathways/graphicsframe.h"
#include "pages/pathways/pathwayspage.h"
#include "project/project.h"
#include "qpaintersurface.h"
#include "shell/mainwindow.h"
#include "widgets/elementcombobox.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

using namespace vantrel;
using namespace vantrel::test;
namespace at = vantrel::actiontable;

namespace {

// The background the table gives to the parts of a selected pathway, compared exactly in isPink.
const QColor Pink(255, 240, 245);

// Example files come from a directory fixed at build time through VANTREL_EXAMPLES_DIR.
QString examplePath(const QString& name)
{
    return QStringLiteral(VANTREL_EXAMPLES_DIR "/") + name;
}

/// The first column of a kind; -1 when the table has none.
int columnOf(const ActionTableModel& model, at::Column kind)
{
    // Scans the layout left to right, so where a kind appears more than once the leftmost wins.
    const at::Layout& layout = model.layout();
    for (int c = 0; c < layout.columnCount(); ++c)
        if (layout.column(c).kind == kind)
            return c;
    return -1;
}

/// The column of an element's own tipping point: the condition or the first tipping year.
int tippingColumn(const ActionTableModel& model)
{
    const int condition = columnOf(model, at::Column::TippingCondition);
    // Condition-based tables have a tipping condition column and time-based ones don't, so the
    // first time column is taken instead.
    return condition >= 0 ? condition : columnOf(model, at::Column::TimeColumn);
}

/// Every role of every cell and header, so that a table left stale by a change shows up.
void readEveryCell(const ActionTableModel& model, const ElementsList& list)
{
    // EditorRole joins the standard roles, so the table's own role is read for every cell too.
    const int roles[] = {Qt::DisplayRole,    Qt::EditRole,          Qt::BackgroundRole,
                         Qt::ForegroundRole, Qt::TextAlignmentRole, ActionTableModel::EditorRole};
    for (int c = 0; c < model.columnCount(); ++c) {
        // Every header must have text, checked per column before its cells.
        QVERIFY(!model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().isEmpty());
        for (int r = 0; r < model.rowCount(); ++r) {
            const QModelIndex index = model.index(r, c);
            for (int role : roles)
                (void)model.data(index, role);
            QVERIFY(model.flags(index) & Qt::ItemIsEnabled);
        }
    }
    // The row count, and the id at the end of each first-column text, must match the list. This
    // proves that row order follows list order after every change.
    QCOMPARE(model.rowCount(), list.count());
    for (int r = 0; r < model.rowCount(); ++r)
        QVERIFY(model.data(model.index(r, 0), Qt::DisplayRole)
                    .toString()
                    .endsWith(QString::number(list.elements(r).id())));
}

bool isPink(const ActionTableModel& model, int row, int column)
{
    // A cell with no background, or one of another colour, counts as not pink.
    const QVariant background = model.data(model.index(row, column), Qt::BackgroundRole);
    return background.canConvert<QBrush>() && qvariant_cast<QBrush>(background).color() == Pink;
}

/// Whether some dataChanged signal of the spy covered the row.
bool reported(const QSignalSpy& spy, int row)
{
    // Each recorded signal holds the top-left and bottom-right index as its first two arguments;
    // only their rows are compared.
    for (const QList<QVariant>& signal : spy) {
        const auto top = signal.at(0).value<QModelIndex>();
        const auto bottom = signal.at(1).value<QModelIndex>();
        if (top.row() <= row && row <= bottom.row())
            return true;
    }
    return false;
}

} // namespace

// Each test gets a fresh window and a fresh set of scripted dialogs. A test queues the dialog
// answers it needs before it triggers an action, and cleanup fails if any queued answer was left
// unused.
class ActionTableTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { pinEnvironment(); }

    void init()
    {
        m_dialogs = std::make_unique<FakeDialogs>();
        // The window keeps the raw dialogs pointer, which is why cleanup destroys the window
        // before the dialogs.
        m_window = std::make_unique<MainWindow>(m_dialogs.get());
    }
    void cleanup()
    {
        // Checked before teardown, so leftover answers fail the test that queued them.
        QVERIFY2(m_dialogs->allAnswered(), qPrintable(m_dialogs->unexpected().join(", ")));
        m_window.reset();
        m_dialogs.reset();
    }

    void modelPassesTheModelTesterThroughEveryKindOfChange_data() { examples(); }
    // Runs one edit of each kind, an add, a delete and a move on both example files, with the
    // model tester watching every signal. Undoing all of it must give back exactly what the
    // command line exports for the untouched file.
    void modelPassesTheModelTesterThroughEveryKindOfChange()
    {
        QFETCH(QString, file);
        QVERIFY(startWindow(*m_window, examplePath(file)));
        ActionTableModel& m = model();
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        readEveryCell(m, elements());

        const int caption = columnOf(m, at::Column::Caption);
        QVERIFY(m.setData(m.index(1, caption), QStringLiteral("Renamed"), Qt::EditRole));
        // "2090" is valid both as a tipping condition and as a tipping year, so the same step
        // works for both examples.
        QVERIFY(m.setData(m.index(2, tippingColumn(m)), QStringLiteral("2090"), Qt::EditRole));
        readEveryCell(m, elements());

        addActionThroughDialogs(QStringLiteral("Pumps"));
        readEveryCell(m, elements());
        // The newly added element is selected and must not sit at row 0.
        const int added = m.rowOfId(session().selection().id());
        QVERIFY(added > 0);

        select(added);
        // The answer is queued first because deleting asks before it acts.
        m_dialogs->answerQuestion(QMessageBox::Ok);
        trigger("deleteAction");
        readEveryCell(m, elements());

        select(1);
        trigger("downAction");
        readEveryCell(m, elements());
        // Moving down carries the selection with the element, from row 1 to row 2.
        QCOMPARE(m.rowOfId(session().selection().id()), 2);

        // Undoes every step on the stack, checking the table after each.
        while (session().undoStack().canUndo()) {
            trigger("undoAction");
            readEveryCell(m, elements());
        }
        QCOMPARE(csv(), cliBytes(examplePath(file)));
    }

    void editingACellIsOneStep_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text"); // none: the text the cell holds already
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("message");
        const auto caption = static_cast<int>(at::Column::Caption);
        const auto condition = static_cast<int>(at::Column::TippingCondition);
        const auto costs = static_cast<int>(at::Column::InitialCosts);
        QTest::newRow("new caption") << caption << "Sea wall" << 1 << QString();
        QTest::newRow("new tipping point") << condition << "0.45" << 1 << QString();
        // Typed numbers follow the one rule of every editor: "," groups thousands here.
        QTest::newRow("thousands grouped") << costs << "25,000" << 1 << QString();
        QTest::newRow("thousands and decimals") << costs << "1,234.56" << 1 << QString();
        // "12,5" fits neither a decimal nor a three-digit group here, so it is refused with this
        // exact message.
        QTest::newRow("comma that fits no rule")
            << costs << "12,5" << 0
            << "'12,5' is not a number as written here: the decimal point is \".\", and "
               "thousands may be grouped as in 1,234.5.";
        QTest::newRow("same caption") << caption << QString() << 0 << QString();
        QTest::newRow("same number") << condition << QString() << 0 << QString();
        QTest::newRow("letters in a number") << condition << "abc" << 0 << "'abc' is not a number.";
        QTest::newRow("letters in costs") << costs << "12x" << 0 << "'12x' is not a number.";
    }
    void editingACellIsOneStep()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, steps);
        QFETCH(QString, message);
        startCoastal();
        ActionTableModel& m = model();
        const QModelIndex cell = m.index(2, columnOf(m, static_cast<at::Column>(kind)));
        const QString shownBefore = cell.data().toString();
        const QByteArray before = csv();
        // A null text stands for the cell's current edit text, which makes the edit a no-op.
        if (text.isNull())
            text = cell.data(Qt::EditRole).toString();

        // setData is called directly, without an editor, so this covers the model's own checks.
        const bool taken = m.setData(cell, text, Qt::EditRole);
        QCoreApplication::processEvents(); // the refusal shows once the editor has closed
        // The edit is accepted exactly when no message is expected.
        QCOMPARE(taken, message.isEmpty());
        QCOMPARE(session().undoStack().count(), steps);
        QCOMPARE(m_dialogs->messages(), message.isEmpty() ? QStringList() : QStringList{message});
        // A refused or unchanged edit leaves the table bytes and the modified flag as they were.
        if (steps == 0) {
            QCOMPARE(csv(), before);
            QVERIFY(!session().isModified());
            return;
        }
        // An accepted edit changes what the cell shows, and one undo brings back both the shown
        // text and the table bytes.
        QVERIFY(cell.data().toString() != shownBefore);
        trigger("undoAction");
        QCOMPARE(cell.data().toString(), shownBefore);
        QCOMPARE(csv(), before);
    }

    void typingInACellGoesThroughTheSameRules_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("message");
        QTest::newRow("caption") << static_cast<int>(at::Column::Caption) << "Sea wall" << 1
                                 << QString();
        QTest::newRow("letters in a number") << static_cast<int>(at::Column::TippingCondition)
                                             << "abc" << 0 << "'abc' is not a number.";
    }
    void typingInACellGoesThroughTheSameRules()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(int, steps);
        QFETCH(QString, message);
        startCoastal();
        m_window->setScreenMode(ScreenMode::FullScreenGrid);
        const QModelIndex cell = model().index(2, columnOf(model(), static_cast<at::Column>(kind)));
        const QString before = cell.data().toString();
        QTableView* view = m_window->pathwaysPage()->actionGrid()->view();
        view->setCurrentIndex(cell);
        view->edit(cell);
        // The editor is found by its object name; without it the test can't go on.
        auto* editor = view->findChild<QLineEdit*>(QStringLiteral("actionCellEditor"));
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // Return doesn't commit at once: the grid still reports editing until the queued events
        // run.
        QVERIFY(m_window->pathwaysPage()->actionGrid()->isEditing());
        QCoreApplication::processEvents(); // the editor commits and closes
        QVERIFY(!m_window->pathwaysPage()->actionGrid()->isEditing());
        QCoreApplication::processEvents(); // then a refusal shows
        QCOMPARE(session().undoStack().count(), steps);
        // The cell's text changes exactly when an undo step was made.
        QCOMPARE(cell.data().toString() != before, steps > 0);
        QCOMPARE(m_dialogs->messages(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    void editsUndoAndRedoKeepTheUsersPlace_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("caption") << 9 << static_cast<int>(at::Column::Caption) << "Sea wall";
        QTest::newRow("recurrent costs")
            << 3 << static_cast<int>(at::Column::RecurrentCosts) << "25000";
        QTest::newRow("kind of pathway") << 9 << static_cast<int>(at::Column::Type) << "Combine";
    }
    void editsUndoAndRedoKeepTheUsersPlace()
    {
        QFETCH(int, row);
        QFETCH(int, kind);
        QFETCH(QString, text);
        startCoastal();
        // Cost analysis is turned on before the columns are looked up.
        m_window->setCostsAnalysisVisible(true);
        m_window->setScreenMode(ScreenMode::FullScreenGrid);
        ActionTableModel& m = model();
        QTableView* view = m_window->pathwaysPage()->actionGrid()->view();
        const int caption = columnOf(m, at::Column::Caption);
        // An unusual width, so that a table rebuilt from scratch would show by losing it.
        view->setColumnWidth(caption, 321);
        const QModelIndex cell = m.index(row, columnOf(m, static_cast<at::Column>(kind)));
        view->setCurrentIndex(cell);
        const ElementId chosen = session().selection().id();
        // Undo and redo must update cells in place. A model reset would lose the current cell, the
        // selection and the column width checked below.
        QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
        QVERIFY(m.setData(cell, text, Qt::EditRole));
        QCOMPARE(session().undoStack().count(), 1);
        // Undo, redo, undo: after each one, the current cell, the selected element and the width
        // must be as they were before the edit.
        for (const char* step : {"undoAction", "redoAction", "undoAction"}) {
            trigger(step);
            QCOMPARE(reset.count(), 0);
            QCOMPARE(view->currentIndex(), cell);
            QCOMPARE(session().selection().id(), chosen);
            QCOMPARE(view->columnWidth(caption), 321);
        }
    }

    void pinkMarksFollowTheSelection()
    {
        startCoastal();
        ActionTableModel& m = model();
        const ElementsList& list = elements();
        // Finds the first element that has both a predecessor and a second element, a pathway made
        // of two others.
        const Element* pathway = nullptr;
        for (int i = 0; i < list.count() && !pathway; ++i)
            if (list.elements(i).predecessorElement() &&
                list.elements(i).combinationSecondElement())
                pathway = &list.elements(i);
        QVERIFY(pathway);
        const int first = list.indexOf(pathway->predecessorElement());
        const int second = list.indexOf(pathway->combinationSecondElement());
        const int caption = columnOf(m, at::Column::Caption);

        // Records which rows the model reports as changed when the selection moves.
        QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
        session().selection().setId(idOf(*pathway));
        // Selecting the pathway must report both parts' rows, so that views repaint them.
        QVERIFY(reported(changed, first) && reported(changed, second));
        // Only the two parts' caption cells are pink; every other row stays plain.
        for (int r = 0; r < m.rowCount(); ++r)
            QCOMPARE(isPink(m, r, caption), r == first || r == second);
        // The mark is on the caption, not on the id column.
        QVERIFY(!isPink(m, first, columnOf(m, at::Column::Id)));

        changed.clear();
        // Selecting row 0 removes the marks and again reports both rows.
        select(0);
        QVERIFY(reported(changed, first) && reported(changed, second));
        for (int r = 0; r < m.rowCount(); ++r)
            QVERIFY(!isPink(m, r, caption));
    }

    void addingAnActionIsOneStep()
    {
        startCoastal();
        const int count = elements().count();
        // A tipping value of 0.9 is set in the dialog instead of the one it offers.
        addActionThroughDialogs(QStringLiteral("Pumps"), 0.9);
        QCOMPARE(session().undoStack().count(), 1);
        QCOMPARE(elements().count(), count + 1);
        const Element* added = selected(*m_window);
        QVERIFY(added);
        QCOMPARE(added->caption(), std::string("Pumps"));
        QCOMPARE(added->tippingPointValue(), 0.9);
        // The new action follows the list's current element.
        QCOMPARE(added->predecessorId(), elements().currentElementId());
        // The grid's current row moves to the added action.
        QCOMPARE(gridRow(), model().rowOfId(idOf(*added)));

        trigger("undoAction");
        QCOMPARE(elements().count(), count);
        // Undo also drops the selection and returns the project to unmodified.
        QVERIFY(!selected(*m_window));
        QVERIFY(!session().isModified());
    }

    void aTypedTippingPointIsKeptAndOneBelowThePredecessorsRefused()
    {
        startCoastal();
        bool stayedOpen = false;
        QString shownAfterChoosing;
        // The chooser picks "Add action" and the form is scripted: type 0.3, choose a predecessor
        // that tips higher and press OK, then choose one that tips lower and press OK again.
        m_dialogs->answerDialog(QStringLiteral("addActionChoiceForm"),
                                QStringLiteral("Add action"));
        m_dialogs->answerDialog(QStringLiteral("addActionForm"), [&](QDialog& dialog) {
            auto* field =
                dialog.findChild<QDoubleSpinBox*>(QStringLiteral("tippingPointValueEdit"));
            auto* typed = field->findChild<QLineEdit*>();
            auto* predecessor =
                dialog.findChild<ElementComboBox*>(QStringLiteral("predecessorComboBox"));
            typed->selectAll();
            QTest::keyClicks(typed, QStringLiteral("0.3"));
            // "Raise dikes 0.5 m" tips at 0.5: the typed 0.3 stays and OK refuses it.
            predecessor->setCurrentIndex(predecessor->itemOf(2));
            // Choosing a predecessor must not replace the typed value with one proposed from it.
            shownAfterChoosing = typed->text();
            findButton(&dialog, QStringLiteral("OK"))->click();
            // The dialog is still open when OK was refused.
            stayedOpen = dialog.result() != QDialog::Accepted;
            // "Beach nourishment" tips at 0.25, below it.
            predecessor->setCurrentIndex(predecessor->itemOf(1));
            findButton(&dialog, QStringLiteral("OK"))->click();
        });
        trigger("addAction");
        QCOMPARE(shownAfterChoosing, QStringLiteral("0.3"));
        QVERIFY(stayedOpen);
        // The one refusal names both the typed value and the predecessor's.
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY2(m_dialogs->messages().first().contains(QStringLiteral("0.3")) &&
                     m_dialogs->messages().first().contains(QStringLiteral("0.5")),
                 qPrintable(m_dialogs->messages().first()));
        const Element* added = selected(*m_window);
        QVERIFY(added);
        QCOMPARE(added->tippingPointValue(), 0.3);
        // The accepted action keeps 0.3 and the predecessor chosen second, the element at list
        // position 1.
        QCOMPARE(added->predecessorId(), elements().elements(1).id());
    }

    void theInsertChooserOpensOnAddActionEveryTime()
    {
        startCoastal();
        // Return presses whatever has the focus as the chooser opens.
        const auto returnOnFocus = [](QDialog& dialog) {
            dialog.show();
            QWidget* focused = dialog.focusWidget();
            QTest::keyClick(focused ? focused : &dialog, Qt::Key_Return);
            dialog.hide();
        };
        // The first time Cancel holds the focus, so Return cancels and no form opens.
        m_dialogs->answerDialog(QStringLiteral("addActionChoiceForm"), [](QDialog& dialog) {
            dialog.show();
            QWidget* cancel = findButton(&dialog, QStringLiteral("Cancel"));
            cancel->setFocus();
            QTest::keyClick(cancel, Qt::Key_Return);
            dialog.hide();
        });
        trigger("addAction");
        // The second time, Return on the default focus must lead to the add-action form, which is
        // then cancelled. allAnswered proves both dialogs were seen.
        m_dialogs->answerDialog(QStringLiteral("addActionChoiceForm"), returnOnFocus);
        m_dialogs->answerDialog(QStringLiteral("addActionForm"), QStringLiteral("Cancel"));
        trigger("addAction");
        QVERIFY2(m_dialogs->allAnswered(), qPrintable(m_dialogs->unexpected().join(", ")));
    }

    void aProposalWithMoreDecimalsThanShownIsTakenExactly()
    {
        // A predecessor's tipping point with more decimals than the box shows: proposed as it is,
        // the rounded text in the box must neither be refused nor stored.
        startCoastal();
        const Element& predecessor = elements().elements(1);
        // The literal has more digits than a double keeps. It is rounded once to a double, and
        // that double is what must come back.
        const double exact = 0.1234567890123454321;
        const std::vector<FieldEdit> edits{FieldEdit{{ElementField::TippingPointValue, -1}, exact}};
        // Sets the predecessor's tipping point through an undoable command, as an edit in the
        // table would.
        session().push(SetElementFieldsCommand::create(session(), idOf(predecessor), edits,
                                                       editText(predecessor, edits)));
        m_dialogs->answerDialog(QStringLiteral("addActionChoiceForm"),
                                QStringLiteral("Add action"));
        m_dialogs->answerDialog(QStringLiteral("addActionForm"), [&](QDialog& dialog) {
            auto* list = dialog.findChild<ElementComboBox*>(QStringLiteral("predecessorComboBox"));
            // Only the predecessor is chosen, so the form keeps the value it proposes from it.
            list->setCurrentIndex(list->itemOf(1));
            findButton(&dialog, QStringLiteral("OK"))->click();
        });
        trigger("addAction");
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join('\n')));
        const Element* added = selected(*m_window);
        QVERIFY(added);
        QCOMPARE(added->predecessorId(), predecessor.id());
        // Exactly: a fuzzy comparison would pass the rounding.
        QVERIFY2(added->tippingPointValue() == exact,
                 qPrintable(QString::number(added->tippingPointValue(), 'g', 17)));
    }

    void addingAPathwayIsOneStep()
    {
        startCoastal();
        const ElementsList& list = elements();
        const int count = list.count();
        const std::int32_t firstId = list.elements(1).id();
        const std::int32_t secondId = list.elements(2).id();
        // Picks elements 1 and 2 with arrangement 1, which gives a sequence.
        QVERIFY(addPathwayThroughDialogs(1, 2, 1));
        QCOMPARE(session().undoStack().count(), 1);
        QCOMPARE(list.count(), count + 1);
        const Element* added = selected(*m_window);
        QVERIFY(added);
        QCOMPARE(added->predecessorId(), firstId);
        QCOMPARE(added->combinationSecondId(), secondId);
        QCOMPARE(added->combinationType(), CombinationType::Sequence);
        // The caption joins both parts' captions with " + ".
        QCOMPARE(added->caption(), list.elements(1).caption() + " + " + list.elements(2).caption());
        const std::int32_t addedId = added->id();
        // The grid follows the added pathway.
        QCOMPARE(gridRow(), model().rowOfId(elementId(addedId)));

        trigger("undoAction");
        QCOMPARE(list.count(), count);
        QVERIFY(!list.findElement(addedId));
    }

    void deleteAsksFirst()
    {
        startCoastal();
        const ElementsList& list = elements();
        int position = -1;
        // Searches from the end for an element nothing depends on, never taking position 0.
        for (int i = list.count() - 1; i > 0 && position < 0; --i)
            if (list.elements(i).dependencyCount() == 0)
                position = i;
        QVERIFY(position > 0);
        const ElementData data = elementData(list.elements(position));
        const QByteArray before = csv();
        select(position);
        const QString question =
            QStringLiteral("Delete %1?").arg(QString::fromStdString(data.caption));

        // Cancelled: the question is asked once, but the element, the selection and the undo stack
        // stay as they were.
        m_dialogs->answerQuestion(QMessageBox::Cancel);
        trigger("deleteAction");
        QCOMPARE(m_dialogs->messages(), QStringList{question});
        QCOMPARE(list.findIndex(data.id), position);
        QCOMPARE(session().selection().id(), elementId(data.id));
        QCOMPARE(session().undoStack().count(), 0);

        // Confirmed: the element goes, the selection clears, one undo step is made, and delete is
        // disabled with nothing selected.
        m_dialogs->answerQuestion(QMessageBox::Ok);
        trigger("deleteAction");
        QCOMPARE(list.findIndex(data.id), -1);
        QCOMPARE(session().selection().id(), ElementId::None);
        QCOMPARE(session().undoStack().count(), 1);
        QVERIFY(!action("deleteAction")->isEnabled());

        trigger("undoAction");
        QCOMPARE(list.findIndex(data.id), position);
        // Undo puts the same data back at the same position, and the table bytes match the start.
        QVERIFY(elementData(list.elements(position)) == data);
        QCOMPARE(csv(), before);
    }

    void movingKeepsTheSelection()
    {
        startCoastal();
        const ElementsList& list = elements();
        const int last = list.count() - 1;
        const ElementId id = idOf(list.elements(2));
        select(2);
        // Alt+Down on the table moves the selected element from position 2 to 3, keeping it
        // selected and current in the grid.
        pressOnTable(Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(session().selection().id(), id);
        QCOMPARE(list.findIndex(id), 3);
        QCOMPARE(gridRow(), 3);
        // Two moves up take it to position 1; with the move down, that makes three undo steps.
        trigger("upAction");
        trigger("upAction");
        QCOMPARE(session().selection().id(), id);
        QCOMPARE(list.findIndex(id), 1);
        QCOMPARE(gridRow(), 1);
        QCOMPARE(session().undoStack().count(), 3);

        // At the first and last positions, the command that would go past the end is disabled.
        select(0);
        QVERIFY(!action("upAction")->isEnabled());
        QVERIFY(action("downAction")->isEnabled());
        select(last);
        QVERIFY(action("upAction")->isEnabled());
        QVERIFY(!action("downAction")->isEnabled());
        // Triggered anyway (a shortcut that arrives late), the ends stay where they are.
        const QByteArray before = csv();
        trigger("downAction");
        QCOMPARE(csv(), before);
    }

    void deleteIsDisabledWhereItWouldBreakThePathways()
    {
        startCoastal();
        const ElementsList& list = elements();
        // The list's current element can't be deleted.
        select(list.findIndex(list.currentElementId()));
        QVERIFY(!action("deleteAction")->isEnabled());
        int needed = -1;
        // Finds the first element after position 0 that others depend on.
        for (int i = 1; i < list.count() && needed < 0; ++i)
            if (list.elements(i).dependencyCount() > 0)
                needed = i;
        QVERIFY(needed > 0);
        select(needed);
        QVERIFY(!action("deleteAction")->isEnabled());
        // Not even the key gets past: the element stays and nothing is asked.
        trigger("deleteAction");
        // Nothing was removed, nothing was asked and nothing was pushed to the undo stack.
        QCOMPARE(list.count(), model().rowCount());
        QVERIFY(list.elements(needed).dependencyCount() > 0);
        QCOMPARE(session().undoStack().count(), 0);
    }

    void toggleCyclesTheScreensKeepingTheSelection()
    {
        startCoastal();
        m_window->setScreenMode(ScreenMode::FullScreenGrid);
        const ElementId id = idOf(elements().elements(3));
        select(3);
        // Each toggle steps from full grid to graph, to split, back to full grid. The selection
        // and the current grid row survive all three.
        for (ScreenMode next :
             {ScreenMode::FullScreenGraph, ScreenMode::SplitScreen, ScreenMode::FullScreenGrid}) {
            trigger("toggleSplitScreenAction");
            QCOMPARE(m_window->screenMode(), next);
            QCOMPARE(session().selection().id(), id);
            QCOMPARE(gridRow(), 3);
        }
        // The table alone again.
        QVERIFY(!m_window->pathwaysPage()->actionGrid()->isHidden());
        QVERIFY(m_window->pathwaysPage()->graphicsFrame()->isHidden());
    }

    void exportWritesWhatTheCommandLineWrites_data() { examples(); }
    // The window's export must match the command line byte for byte, and the table's own CSV text
    // too.
    void exportWritesWhatTheCommandLineWrites()
    {
        QFETCH(QString, file);
        QVERIFY(startWindow(*m_window, examplePath(file)));
        m_window->setScreenMode(ScreenMode::FullScreenGrid);
        select(1); // the selection colours cells, never their text
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("table.csv"));
        // The save dialog is answered with a path in a temporary directory; its caption is checked
        // afterwards.
        m_dialogs->answerSave(path);
        trigger("userExportAction");
        QCOMPARE(m_dialogs->requests().back().caption, QStringLiteral("Export grid as csv file"));
        const QByteArray written = readAll(path);
        QVERIFY(written.startsWith("\xEF\xBB\xBFID,")); // marked UTF-8 for spreadsheets
        QCOMPARE(written, cliBytes(examplePath(file)));
        QCOMPARE(written, csv());
    }

    // An editor is left open with uncommitted text when the export starts.
    void exportTakesAValueStillBeingTyped()
    {
        startCoastal();
        m_window->setScreenMode(ScreenMode::FullScreenGrid);
        QTableView* view = m_window->pathwaysPage()->actionGrid()->view();
        const QModelIndex cell = model().index(2, columnOf(model(), at::Column::Caption));
        view->setCurrentIndex(cell);
        view->edit(cell);
        auto* editor = view->findChild<QLineEdit*>(QStringLiteral("actionCellEditor"));
        QVERIFY(editor);
        editor->setText(QStringLiteral("Typed caption"));
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("table.csv"));
        m_dialogs->answerSave(path);
        trigger("userExportAction");
        // The export commits the typed caption first, and that commit is one undo step.
        QVERIFY(readAll(path).contains("Typed caption"));
        QCOMPARE(session().undoStack().count(), 1);
    }

    void copyEntireGridPutsTabbedText()
    {
        startCoastal();
        auto* copy = m_window->pathwaysPage()->actionGrid()->findChild<QAction*>(
            QStringLiteral("copyEntireGridAction"));
        QVERIFY(copy);
        // Cleared first, so text left by an earlier test can't pass.
        QGuiApplication::clipboard()->clear();
        copy->trigger();
        const QString text = QGuiApplication::clipboard()->text();
        // Columns are separated by tabs, and the first line holds the headers.
        QVERIFY2(text.startsWith(QStringLiteral("ID\tColor\tAction or Pathway")), qPrintable(text));
        // One line for the header and one per element, each ending in a newline.
        QCOMPARE(text.count(QLatin1Char('\n')), elements().count() + 1);
    }

    void addDialogsWorkOnANewProject()
    {
        // Starts from the empty condition-based project, which holds one element.
        QVERIFY(startWindow(*m_window, {},
                            QStringLiteral("Start with empty Pathway (Condition based)")));
        QCOMPARE(elements().count(), 1);
        // With the current situation alone every pair is refused.
        QVERIFY(!addPathwayThroughDialogs(0, 0, 0));
        addActionThroughDialogs(QStringLiteral("Pumps"), 15);
        QCOMPARE(elements().count(), 2);
        // The table grows with the list.
        QCOMPARE(model().rowCount(), 2);
        QCOMPARE(selected(*m_window)->caption(), std::string("Pumps"));
        QVERIFY(!addPathwayThroughDialogs(0, 1, 0));
        QVERIFY(!addPathwayThroughDialogs(1, 0, 0));
        QVERIFY(!addPathwayThroughDialogs(1, 1, 0));
        QCOMPARE(elements().count(), 2);
        // Only the added action made a step.
        QCOMPARE(session().undoStack().count(), 1);
    }

    void newActionsAreOfferedThePaletteInOrder()
    {
        QVERIFY(startWindow(*m_window, {},
                            QStringLiteral("Start with empty Pathway (Condition based)")));
        // Each new action gets the next palette colour, in order.
        for (const PaletteColor& expected : ColorBlindSafePalette) {
            addActionThroughDialogs(QString::fromLatin1(expected.name));
            QCOMPARE(selected(*m_window)->myColor(), expected.color);
        }
        // All taken: the ninth still gets a colour, the user's to change.
        addActionThroughDialogs(QStringLiteral("Ninth"));
        // The starting element, one action per palette entry and the ninth make ten.
        QCOMPARE(elements().count(), 10);
    }

    void colourDialogOffersThePaletteOnceAsCustomColours()
    {
        const QColor mine(1, 2, 3);
        // Slots 0 and 8 hold the user's own colour. The palette must take over the slots it fills
        // and leave slot 8 as it is.
        QColorDialog::setCustomColor(0, mine);
        QColorDialog::setCustomColor(8, mine);
        // Reads the custom colours while the desktop's dialog is open, then cancels it.
        QList<QColor> shown;
        const auto look = [&shown] {
            // A zero timer fires once the modal colour dialog runs its own event loop. It reads
            // the custom colours, then rejects the dialog.
            QTimer::singleShot(0, [&shown] {
                for (int i = 0; i < QColorDialog::customCount(); ++i)
                    shown << QColorDialog::customColor(i);
                if (QWidget* dialog = QApplication::activeModalWidget())
                    qobject_cast<QDialog*>(dialog)->reject();
            });
        };
        // The desktop dialog itself, not the scripted one.
        StandardDialogs dialogs;
        look();
        // A rejected dialog gives no colour.
        QCOMPARE(dialogs.chooseColor(nullptr, Qt::red), std::nullopt);
        QCOMPARE(shown.size(), QColorDialog::customCount());
        for (std::size_t i = 0; i < ColorBlindSafePalette.size(); ++i)
            QCOMPARE(shown.at(static_cast<int>(i)), toQColor(ColorBlindSafePalette[i].color));
        // The other custom colours stay the user's, and so do those changed later.
        QCOMPARE(shown.at(8), mine);
        // After the user changes slot 0, opening the dialog again through the same object keeps
        // that colour, so the palette isn't written over it.
        QColorDialog::setCustomColor(0, mine);
        shown.clear();
        look();
        QCOMPARE(dialogs.chooseColor(nullptr, Qt::red), std::nullopt);
        QCOMPARE(shown.value(0), mine);
    }

private:
    void examples()
    {
        QTest::addColumn<QString>("file");
        // One condition-based and one time-based example, so the data-driven tests run on both
        // kinds.
        QTest::newRow("condition based") << "coastal-town.pathway";
        QTest::newRow("time based") << "river-delta-timebased.pathway";
    }

    void startCoastal()
    {
        // The row numbers used throughout the tests refer to this example.
        QVERIFY(startWindow(*m_window, examplePath(QStringLiteral("coastal-town.pathway"))));
    }

    EditSession& session() { return *m_window->session(); }
    const ElementsList& elements() { return m_window->project()->elements(); }
    ActionTableModel& model() { return *m_window->pathwaysPage()->actionGrid()->model(); }
    QByteArray csv()
    {
        // The CSV text the grid would export, as bytes for comparison.
        return QByteArray::fromStdString(m_window->pathwaysPage()->actionGrid()->csvBytes());
    }
    // The row of the view's current index; -1 when there is none.
    int gridRow() { return m_window->pathwaysPage()->actionGrid()->view()->currentIndex().row(); }

    QAction* action(const char* name)
    {
        auto* found = m_window->findChild<QAction*>(QString::fromLatin1(name));
        // A wrong action name stops the run at once, instead of a null pointer being triggered.
        if (!found)
            qFatal("no action %s", name);
        return found;
    }
    void trigger(const char* name) { action(name)->trigger(); }

    /// A key as the user presses it on the table, the window active.
    void pressOnTable(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The window is shown and made active so the key reaches the focused view as a user's
        // would.
        m_window->setScreenMode(ScreenMode::FullScreenGrid);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        QTableView* view = m_window->pathwaysPage()->actionGrid()->view();
        view->setFocus();
        QTest::keyClick(view, key, modifiers);
    }
    // Selects through the session, by the id of the element at that list position.
    void select(int position) { session().selection().setId(idOf(elements().elements(position))); }

    /// Adds an action through the choice and the "Add Action" dialog; a tipping value below zero
    /// keeps the one the dialog offers.
    void addActionThroughDialogs(const QString& caption, double tippingValue = -1)
    {
        m_dialogs->answerDialog(QStringLiteral("addActionChoiceForm"),
                                QStringLiteral("Add action"));
        m_dialogs->answerDialog(QStringLiteral("addActionForm"), [=](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("captionEdit"))->setText(caption);
            // The spin box is only set for a non-negative value.
            if (tippingValue >= 0)
                dialog.findChild<QDoubleSpinBox*>(QStringLiteral("tippingPointValueEdit"))
                    ->setValue(tippingValue);
            findButton(&dialog, QStringLiteral("OK"))->click();
        });
        trigger("addAction");
    }

    /// Adds a pathway of the elements at two list positions through the choice and the "Define
    /// pathway" dialog; returns whether its OK button could be clicked (Cancel otherwise).
    bool addPathwayThroughDialogs(int first, int next, int arrangement)
    {
        // Set inside the scripted dialog, which runs during trigger, and read after it.
        bool allowed = false;
        m_dialogs->answerDialog(QStringLiteral("addActionChoiceForm"),
                                QStringLiteral("Add pathway"));
        m_dialogs->answerDialog(QStringLiteral("addCombinationForm"), [&](QDialog& dialog) {
            auto* firstList =
                dialog.findChild<ElementComboBox*>(QStringLiteral("firstActionComboBox"));
            auto* nextList =
                dialog.findChild<ElementComboBox*>(QStringLiteral("nextActionComboBox"));
            firstList->setCurrentIndex(firstList->itemOf(first));
            nextList->setCurrentIndex(nextList->itemOf(next));
            dialog.findChild<QComboBox*>(QStringLiteral("arrangementComboBox"))
                ->setCurrentIndex(arrangement);
            // Whether OK is enabled is recorded before clicking; a disabled OK is never clicked,
            // Cancel is.
            allowed = findButton(&dialog, QStringLiteral("OK"))->isEnabled();
            findButton(&dialog, allowed ? QStringLiteral("OK") : QStringLiteral("Cancel"))->click();
        });
        trigger("addAction");
        return allowed;
    }

    /// What `vantrel-cli export table` writes for a file.
    static QByteArray cliBytes(const QString& file)
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("cli.csv"));
        QProcess cli;
        cli.start(QStringLiteral(VANTREL_CLI), {QStringLiteral("export"), QStringLiteral("table"),
                                                file, QStringLiteral("--out"), out});
        // Waits up to a minute. On failure the error text is returned instead, so the comparison
        // fails and shows why.
        if (!cli.waitForFinished(60000) || cli.exitCode() != 0)
            return "vantrel-cli failed: " + cli.readAllStandardError();
        return readAll(out);
    }

    // Declared before the window, so it is also destroyed after it.
    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

VANTREL_GUI_TEST_MAIN(ActionTableTest)
#include "actiontable_test.moc"
