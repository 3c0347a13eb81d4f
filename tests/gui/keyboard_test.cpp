// SPDX-License-Identifier: GPL-3.0-or-later
// The program without a mouse: Tab never traps the focus, every screen has its key.
#include "actions/actiontable.h"
#include "costs/benefitcurve.h"
#include "editsession.h"
#include "edittext.h"
#include "elementcommands.h"
#include "guitest.h"
#include "map/elementproperties.h"
#include "model/elementslist.h"
#include "pages/pathways/actiongridframe.h"
#include "pages/pathways/actiontablemodel.h"
#include "pages/pathways/graphicsframe.h"
#include "pages/pathways/pathwayspage.h"
#include "pages/pathways/propertiesgrid.h"
#include "pages/scorecard/scorecardframe.h"
#include "project/project.h"
#include "qpaintersurface.h"
#include "scenarios/scenariotable.h"
#include "shell/mainwindow.h"
#include "widgets/screenmode.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Joins the examples folder given at build time with a file name. For example,
// "coastal-town.pathway" gives that folder's coastal-town.pathway.
QString examplePath(const QString& name)
{
    return QStringLiteral(VANTREL_EXAMPLES_DIR "/") + name;
}

/// A window on the coastal-town example with the cost analysis on, shown and active, so that
/// keys reach the focused widget and shortcuts fire.
struct ActiveWindow {
    // Declared before the window: members are built in declaration order and destroyed in reverse,
    // so the window gets a constructed FakeDialogs and is gone before it.
    FakeDialogs dialogs;
    MainWindow window{&dialogs};

    // The cost analysis is turned on before start-up, so the cost screens exist from the first.
    // Returns false when the start dialog fails, or when the window is not reported active before
    // qWaitForWindowActive gives up.
    bool start()
    {
        window.setCostsAnalysisVisible(true);
        if (!startWindow(window, examplePath(QStringLiteral("coastal-town.pathway"))))
            return false;
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

// One row of data for the Tab test: the row's name, the screen to show, and the object name of the
// item view on it.
struct TableOnScreen {
    const char* name;
    ScreenMode mode;
    const char* view;
};

// Two rows share the scenario screen, as it shows both a values table and a parameters table.
const TableOnScreen Tables[] = {
    {"action table", ScreenMode::FullScreenGrid, "actionsGrid"},
    {"properties grid", ScreenMode::FullScreenGraph, "propertiesGrid"},
    {"scenario values", ScreenMode::ScenarioScreen, "scenariosStringGrid"},
    {"scenario parameters", ScreenMode::ScenarioScreen, "parametersStringGrid"},
    {"scorecard", ScreenMode::ScoreScreen, "scoreCardGrid"},
    {"cost benefit data", ScreenMode::CBDetailScreen, "detailedGrid"},
    {"benefit values", ScreenMode::BenefitsScreen, "benefitValuesGrid"},
};

/// The focusable, visible objects of the accessibility tree under `node` that a screen reader
/// would announce without a name: "class objectName" each.
void namelessFocusable(QAccessibleInterface* node, QStringList& found, int depth = 0)
{
    // The depth cap of 40 ends the walk on a tree that is very deep or loops back on itself.
    if (!node || depth > 40)
        return;
    const QAccessible::State state = node->state();
    // An object is listed only when it can take the focus, is not invisible, and has a name that
    // is empty or only blanks.
    if (state.focusable && !state.invisible && node->text(QAccessible::Name).trimmed().isEmpty()) {
        QObject* o = node->object();
        found << (o ? QString::fromLatin1(o->metaObject()->className()) + QLatin1Char(' ') +
                          o->objectName()
                    : QStringLiteral("role %1").arg(int(node->role())));
    }
    // Cells of tables are named by their contents; the table itself must be named.
    if (node->role() == QAccessible::Table)
        return;
    // Walks every child in turn, one level deeper each time.
    for (int i = 0; i < node->childCount(); ++i)
        namelessFocusable(node->child(i), found, depth + 1);
}

/// The tables under `node` whose columns a screen reader cannot name: "objectName column" for
/// each column whose header cell has no text of its own.
void unnamedColumns(QAccessibleInterface* node, QStringList& found, int depth = 0)
{
    // Invisible subtrees are skipped whole, so tables of hidden screens are not reported.
    if (!node || depth > 40 || node->state().invisible)
        return;
    // Only table nodes that offer a table interface are checked. Their cells are not walked
    // further.
    if (QAccessibleTableInterface* table =
            node->role() == QAccessible::Table ? node->tableInterface() : nullptr) {
        const QString name = node->object() ? node->object()->objectName() : QString();
        for (int c = 0; c < table->columnCount(); ++c) {
            // The header is found through the cell in row 0. A table with no cell there finds no
            // header, and every one of its columns counts as unnamed.
            QAccessibleInterface* cell = table->cellAt(0, c);
            QAccessibleTableCellInterface* asCell = cell ? cell->tableCellInterface() : nullptr;
            const QList<QAccessibleInterface*> headers =
                asCell ? asCell->columnHeaderCells() : QList<QAccessibleInterface*>();
            const QString header =
                headers.isEmpty() ? QString() : headers.first()->text(QAccessible::Name);
            // The header cells a cell names are made for the asker, who lets them go.
            for (QAccessibleInterface* made : headers)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
            // A header equal to c + 1 is also counted as unnamed, since that is the number a model
            // shows for a column it gives no label. For example, column 0 headed "1" is reported
            // as "grid 0 [1]".
            if (header.trimmed().isEmpty() || header == QString::number(c + 1))
                found << QStringLiteral("%1 %2 [%3]").arg(name).arg(c).arg(header);
        }
        return;
    }
    for (int i = 0; i < node->childCount(); ++i)
        unnamedColumns(node->child(i), found, depth + 1);
}

/// The cells of `view` whose number does not fit its column: "row,column text" each.
QStringList cutNumbers(const QTableView& view)
{
    // Matches text that is only an optional sign, then a digit, then digits, dots and commas. For
    // example, "12000000.00" and "-3,5" match, while "12 m" does not. Other cells are not
    // measured.
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9][0-9.,]*$"));
    QStringList cut;
    const QAbstractItemModel* model = view.model();
    const QFontMetrics metrics(view.font());
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            // Hidden columns are skipped: their width is not a width the user sees.
            if (view.isColumnHidden(c))
                continue;
            const QString text = model->index(r, c).data().toString();
            // A number counts as cut when its width in the view's font, plus 4 pixels of margin,
            // exceeds its column's width.
            if (number.match(text).hasMatch() &&
                metrics.horizontalAdvance(text) + 4 > view.columnWidth(c))
                cut << QStringLiteral("%1,%2 %3").arg(r).arg(c).arg(text);
        }
    return cut;
}

/// Works a dialog run by FakeDialogs with the keyboard alone: shows it active, then for each
/// step types the text, or presses the key, into whatever has the focus.
struct Keys {
    // A step types `text` when it is not empty; otherwise it presses `key` with `modifiers`.
    QString text;
    int key = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
/// Shows a dialog as the desktop does a modal one: it becomes the active window, with the focus
/// and the focus events that go with it; when it closes the window before it is active again.
struct ActiveDialog {
    QDialog& dialog;
    // Read in the member initialiser, before the constructor body shows the dialog, so it holds
    // the window that was active before.
    QWidget* before = QApplication::activeWindow();
    explicit ActiveDialog(QDialog& d) : dialog(d)
    {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
    }
    ~ActiveDialog()
    {
        dialog.hide();
        // The platform's own activation of the dialog may still be on its way: let it pass.
        QCoreApplication::processEvents();
        // The earlier window is made active again only when there was one and it is not the dialog
        // itself.
        if (before && before != &dialog)
            QApplication::setActiveWindow(before);
    }
    // Copying is deleted, since each copy's destructor would hide the dialog and move the
    // activation once more.
    ActiveDialog(const ActiveDialog&) = delete;
    ActiveDialog& operator=(const ActiveDialog&) = delete;
};

// The ActiveDialog lives for the whole function, so the dialog is hidden and the earlier window
// restored on every return.
bool byKeyboard(QDialog& dialog, const std::vector<Keys>& steps)
{
    const ActiveDialog active(dialog);
    for (const Keys& step : steps) {
        QWidget* focused = QApplication::focusWidget();
        // Fails as soon as the focus is outside the dialog, or the dialog has closed while steps
        // remain. So a Return that closes the dialog must be the last step.
        if (!focused || !dialog.isVisible() || !dialog.isAncestorOf(focused))
            return false;
        if (!step.text.isEmpty()) {
            // What a Tab into the field selects: the offscreen platform sends no focus events.
            if (auto* line = qobject_cast<QLineEdit*>(focused))
                line->selectAll();
            else if (auto* spin = qobject_cast<QAbstractSpinBox*>(focused))
                spin->selectAll();
            QTest::keyClicks(focused, step.text);
        } else {
            QTest::keyClick(focused, Qt::Key(step.key), step.modifiers);
        }
    }
    return true;
}

/// The shortest text that reads back as `value`, as a user would type it.
QString number(double value)
{
    // Gives the fewest digits that read back as the same double. For example, 0.1 gives "0.1"
    // rather than a long run of digits.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

/// Presses Tab until `wanted` holds for the focused widget of `root`'s window; out of a table
/// by Ctrl+Tab, as its cells would take the Tab.
bool tabUntil(QWidget* root, const std::function<bool(QWidget*)>& wanted)
{
    // At most 300 presses, so a focus cycle that never reaches the wanted widget ends with false
    // instead of looping.
    for (int i = 0; i < 300; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            return false;
        if (wanted(focused))
            return true;
        const auto* view = qobject_cast<QAbstractItemView*>(focused);
        // A view with Tab key navigation keeps Tab for moving from cell to cell, so Ctrl+Tab is
        // pressed to leave it.
        const bool inTable = view && view->tabKeyNavigation();
        QTest::keyClick(focused, Qt::Key_Tab, inTable ? Qt::ControlModifier : Qt::NoModifier);
        // Stops when a key has closed root's window, since the focus then belongs to another one.
        if (!root->isVisible())
            return false;
    }
    return false;
}

std::function<bool(QWidget*)> named(const QString& name)
{
    // Captures the name by value, so the predicate stays valid after the caller's string is gone.
    return [name](QWidget* w) {
        return w->objectName() == name;
    };
}

/// Types into whatever has the focus, key by key: the first key into a cell opens its editor,
/// and the rest go there.
void typeHere(const QString& text)
{
    // The focus is read again before every key. The first key may open a cell editor that takes
    // the focus, and a single keyClicks on the view would send the rest to the view instead.
    for (const QChar c : text)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

/// Tabs to the field named `name`, selects what it holds (as a Tab into it does) and types.
bool typeInto(QWidget* root, const QString& name, const QString& text)
{
    if (!tabUntil(root, named(name)))
        return false;
    QWidget* field = QApplication::focusWidget();
    // Selecting first makes the typed text replace what the field holds. For example, a spin box
    // holding 0 that is typed "4" then shows 4, not 40 or 04.
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
        spin->selectAll();
    QTest::keyClicks(field, text);
    return true;
}

/// Tabs to the list named `name` and moves it by arrow keys to entry `index`.
bool chooseByKeys(QWidget* root, const QString& name, int index)
{
    if (!tabUntil(root, named(name)))
        return false;
    auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
    // Presses Down or Up toward the entry. The guard of 1000 ends the loop when the keys stop
    // moving the list, for example when the index lies beyond its last entry, and the final check
    // then fails. It also fails when the focused widget is not a combo box.
    for (int guard = 0; list && list->currentIndex() != index && guard < 1000; ++guard)
        QTest::keyClick(list, list->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    return list && list->currentIndex() == index;
}

/// Moves the current cell of `view` by arrow keys to (row, column).
bool moveTo(QAbstractItemView* view, int row, int column)
{
    // Presses Home when there is no current cell. It then moves the row by Down and Up before the
    // column by Right and Left. For example, going from (0,0) to (2,1) takes Down, Down, Right.
    for (int guard = 0; guard < 10000; ++guard) {
        const QModelIndex at = view->currentIndex();
        if (at.isValid() && at.row() == row && at.column() == column)
            return true;
        Qt::Key key = Qt::Key_Down;
        if (!at.isValid())
            key = Qt::Key_Home;
        else if (at.row() != row)
            key = at.row() < row ? Qt::Key_Down : Qt::Key_Up;
        else
            key = at.column() < column ? Qt::Key_Right : Qt::Key_Left;
        const QModelIndex before = at;
        QTest::keyClick(view, key);
        // Gives up when a key did not move the current cell, for example when the target lies
        // beyond the last row or at column -1.
        if (view->currentIndex() == before && before.isValid())
            return false;
    }
    return false;
}

/// Edits the cell (row, column) of `view` by keys: there by arrows, F2, the text, Return.
bool editCell(QAbstractItemView* view, int row, int column, const QString& text)
{
    if (!moveTo(view, row, column))
        return false;
    QTest::keyClick(view, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    // F2 must have put the focus into an editor inside the view. Otherwise the cell cannot be
    // edited and the function fails.
    if (!editor || editor == view || !view->isAncestorOf(editor))
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor))
        spin->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over once the key is done with.
    QCoreApplication::processEvents();
    return true;
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { pinEnvironment(); }

    void tabLeavesEveryTableAfterItsLastCell_data()
    {
        // One data row per entry of Tables, carrying the entry's index.
        QTest::addColumn<int>("table");
        for (int t = 0; t < int(std::size(Tables)); ++t)
            QTest::newRow(Tables[t].name) << t;
    }
    void tabLeavesEveryTableAfterItsLastCell()
    {
        QFETCH(int, table);
        const TableOnScreen& t = Tables[table];
        ActiveWindow w;
        QVERIFY(w.start());
        // An element is selected first, so the properties grid has that element's rows to move
        // through.
        if (t.mode == ScreenMode::FullScreenGraph)
            select(w.window, &w.window.project()->elements().elements(1));
        w.window.setScreenMode(t.mode);
        auto* view = w.window.findChild<QAbstractItemView*>(QString::fromLatin1(t.view));
        QVERIFY(view);
        QVERIFY(view->isVisible());
        QAbstractItemModel* model = view->model();
        QVERIFY(model->rowCount() > 0);

        // Inside the table, Tab goes from cell to cell.
        view->setFocus();
        view->setCurrentIndex(model->index(0, 0));
        // Moving from cell to cell is only tried when the table has a second column.
        if (model->columnCount() > 1) {
            QTest::keyClick(view, Qt::Key_Tab);
            // On the next cell, or in its editor where moving to a cell opens one.
            QWidget* inside = QApplication::focusWidget();
            QVERIFY(inside == view || view->isAncestorOf(inside));
            // From an editor on the last cell, Tab leaves as well.
            view->setCurrentIndex(model->index(model->rowCount() - 1, model->columnCount() - 1));
            // This runs only when the focus went into an editor, for screens whose cells open one
            // on being reached.
            if (QWidget* editor = QApplication::focusWidget(); view->isAncestorOf(editor)) {
                QTest::keyClick(editor, Qt::Key_Tab);
                QVERIFY(!view->isAncestorOf(QApplication::focusWidget()));
            }
        }
        // After the last cell it leaves, and Shift+Tab comes back.
        view->setCurrentIndex(model->index(model->rowCount() - 1, model->columnCount() - 1));
        QTest::keyClick(view, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        QVERIFY(next && next != view && !view->isAncestorOf(next));
        // Ctrl+Tab leaves from any cell.
        view->setFocus();
        view->setCurrentIndex(model->index(0, 0));
        QTest::keyClick(view, Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(QApplication::focusWidget() != view);
        view->setFocus();
        view->setCurrentIndex(model->index(0, 0));
        QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget() != view);
    }

    void elementColourByKey_data()
    {
        // Both Space and F2 are tried, in the action table and in the properties grid alike.
        QTest::addColumn<bool>("inTable");
        QTest::addColumn<int>("key");
        QTest::newRow("action table, Space") << true << int(Qt::Key_Space);
        QTest::newRow("action table, F2") << true << int(Qt::Key_F2);
        QTest::newRow("properties, Space") << false << int(Qt::Key_Space);
        QTest::newRow("properties, F2") << false << int(Qt::Key_F2);
    }
    void elementColourByKey()
    {
        QFETCH(bool, inTable);
        QFETCH(int, key);
        ActiveWindow w;
        QVERIFY(w.start());
        // Element 1 is the first after the current situation. It is also row 1 of the action
        // table, as used below.
        const Element& action = w.window.project()->elements().elements(1);
        select(w.window, &action);
        QWidget* target = nullptr;
        if (inTable) {
            w.window.setScreenMode(ScreenMode::FullScreenGrid);
            ActionGridFrame* grid = w.window.pathwaysPage()->actionGrid();
            ActionTableModel& model = *grid->model();
            int column = 0;
            // Walks to the first column of the Color kind. This assumes the layout has one.
            while (model.layout().column(column).kind != actiontable::Column::Color)
                ++column;
            grid->view()->setCurrentIndex(model.index(1, column));
            target = grid->view();
        } else {
            w.window.setScreenMode(ScreenMode::FullScreenGraph);
            PropertiesGrid* grid = w.window.pathwaysPage()->graphicsFrame()->propertiesGrid();
            // Column 1 of the properties grid holds the values, beside their labels.
            grid->setCurrentCell(grid->rowOf(elementproperties::Kind::Color), 1);
            target = grid;
        }
        target->setFocus();
        // Queued before the key press. If the key does not open the colour dialog, the unused
        // answer makes allAnswered fail.
        w.dialogs.answerColor(QColor(10, 20, 30));
        QTest::keyClick(target, Qt::Key(key));
        QVERIFY2(w.dialogs.allAnswered(), qPrintable(w.dialogs.unexpected().join(", ")));
        QCOMPARE(w.window.project()->elements().elements(1).myColor(), rgb(10, 20, 30));
    }

    void scenarioEditAndScorecardSortByKey()
    {
        ActiveWindow w;
        QVERIFY(w.start());
        w.window.setScreenMode(ScreenMode::ScenarioScreen);
        bool opened = false;
        // F2 on the values table must open the add-scenario form already filled with that
        // scenario's name. The handler only records that and rejects the form, so the project
        // stays as it was.
        w.dialogs.answerDialog(QStringLiteral("addScenarioForm"), [&opened](QDialog& d) {
            opened = d.findChild<QLineEdit*>(QStringLiteral("scenarioNameEdit"))->text() ==
                     QStringLiteral("High-end rise");
            d.reject();
        });
        auto* values = w.window.findChild<QTableView*>(QStringLiteral("scenariosStringGrid"));
        values->setFocus();
        values->setCurrentIndex(values->model()->index(0, 2));
        QTest::keyClick(values, Qt::Key_F2);
        QVERIFY2(w.dialogs.allAnswered(), qPrintable(w.dialogs.unexpected().join(", ")));
        QVERIFY(opened);

        w.window.setScreenMode(ScreenMode::ScoreScreen);
        QTableView* card = w.window.findChild<ScoreCardFrame*>()->view();
        card->setFocus();
        card->setCurrentIndex(card->model()->index(0, 3));
        // Alt+S on column 3 must sort the scorecard by that column and show the sort indicator
        // there.
        QTest::keyClick(card, Qt::Key_S, Qt::AltModifier);
        QVERIFY(card->horizontalHeader()->isSortIndicatorShown());
        QCOMPARE(card->horizontalHeader()->sortIndicatorSection(), 3);
    }

    void everythingFitsASmallScreenWhateverTheCaptions_data()
    {
        QTest::addColumn<int>("captionLength");
        // Zero keeps the example's own captions; the other rows replace one caption with 300
        // characters or 100,000 characters.
        QTest::newRow("example's captions") << 0;
        QTest::newRow("a 300-character caption") << 300;
        QTest::newRow("a 100 kB caption") << 100000;
    }
    void everythingFitsASmallScreenWhateverTheCaptions()
    {
        QFETCH(int, captionLength);
        ActiveWindow w;
        QVERIFY(w.start());
        if (captionLength > 0) {
            // The long caption is the selected action's, shown in every list, chart and panel.
            const Element& action = w.window.project()->elements().elements(1);
            // The caption is the wide letter W repeated, changed through a command pushed on the
            // session as a view would. The field index of -1 is passed as the other views pass it.
            const std::vector<FieldEdit> edits{
                {{ElementField::Caption, -1}, std::string(std::size_t(captionLength), 'W')}};
            w.window.session()->push(SetElementFieldsCommand::create(
                *w.window.session(), idOf(action), edits, editText(action, edits)));
            select(w.window, &action);
        }
        const QSize small(1024, 640);
        w.window.resize(small);
        // FullScreenGraph comes again last, so the properties grid is on screen for the check
        // after the loop.
        const ScreenMode screens[] = {
            ScreenMode::FullScreenGraph, ScreenMode::FullScreenGrid, ScreenMode::SplitScreen,
            ScreenMode::ScenarioScreen,  ScreenMode::ScoreScreen,    ScreenMode::CostsScreen,
            ScreenMode::CBDetailScreen,  ScreenMode::BenefitsScreen, ScreenMode::FullScreenGraph};
        for (ScreenMode mode : screens) {
            w.window.setScreenMode(mode);
            QCoreApplication::processEvents();
            const QString screen = QString::number(int(mode));
            // No screen may make the window grow beyond 1024 by 640.
            QVERIFY2(w.window.size() == small, qPrintable(screen));
            const QRect inside = w.window.rect();
            // Every command and screen button lies whole within the window.
            for (QAbstractButton* button : w.window.findChildren<QAbstractButton*>()) {
                // Buttons that are hidden, or that belong to another window such as a dialog, are
                // skipped.
                if (!button->isVisible() || button->window() != &w.window)
                    continue;
                const QRect at(button->mapTo(&w.window, QPoint(0, 0)), button->size());
                QVERIFY2(inside.contains(at),
                         qPrintable(screen + QLatin1Char(' ') + button->objectName()));
            }
        }
        // The properties' values can be read.
        PropertiesGrid* grid = w.window.pathwaysPage()->graphicsFrame()->propertiesGrid();
        QVERIFY(grid->isVisible());
        // The left edge of the value column in window coordinates. At least 40 pixels must remain
        // to the right of it.
        const int valueLeft =
            grid->viewport()->mapTo(&w.window, QPoint(grid->columnViewportPosition(1), 0)).x();
        QVERIFY(valueLeft + 40 <= w.window.width());
    }

    void theGuidesExampleWithTheKeyboardAlone()
    {
        // The example is the table of what to type: every element, scenario and score of it,
        // entered by keys alone, must give the example's file byte for byte.
        const auto example =
            Project::open(examplePath(QStringLiteral("coastal-town.pathway")).toStdString());
        const ElementsList& want = example->elements();
        const ScenarioTable& wantScenarios = example->scenarios();

        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        // The start dialog: Tab to the condition-based project, Return.
        dialogs.answerDialog(QStringLiteral("aboutForm"), [](QDialog& d) {
            d.show();
            d.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            QVERIFY(tabUntil(&d, [](QWidget* w) {
                auto* button = qobject_cast<QPushButton*>(w);
                return button && button->text() ==
                                     QStringLiteral("Start with empty Pathway (Condition based)");
            }));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            d.hide();
        });
        // An empty file name starts with no file, so the start dialog decides what to open.
        QVERIFY(window.startUp(QString()));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(dialogs.allAnswered());
        const ElementsList& list = window.project()->elements();
        // An answered step also requires that no message was shown, so an error message fails the
        // step. unanswered lists both the unexpected dialogs and the messages for the failure
        // text.
        const auto answered = [&dialogs] {
            return dialogs.allAnswered() && dialogs.messages().isEmpty();
        };
        const auto unanswered = [&dialogs] {
            return qPrintable((dialogs.unexpected() + dialogs.messages()).join(" / "));
        };

        // The cost analysis on, so that the dialogs ask for costs too.
        QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(window.costsAnalysisVisible());

        // The timeframe: Ctrl+2, Alt+T, the begin year and the number of years, Return.
        QTest::keyClick(&window, Qt::Key_2, Qt::ControlModifier);
        QTRY_COMPARE(window.screenMode(), ScreenMode::ScenarioScreen);
        dialogs.answerDialog(QStringLiteral("beginTimeDialog"), [&](QDialog& d) {
            // The begin year, then Tab, then the number of years as end minus begin, then Return.
            // For example, 2026 to 2100 is typed as 74.
            QVERIFY(byKeyboard(d, {{QString::number(example->beginYear())},
                                   {{}, Qt::Key_Tab},
                                   {QString::number(example->endYear() - example->beginYear())},
                                   {{}, Qt::Key_Return}}));
        });
        QTest::keyClick(&window, Qt::Key_T, Qt::AltModifier);
        QVERIFY2(answered(), unanswered());

        // The map's settings: Ctrl+1, Alt+M; the axis page, then the graph page by Ctrl+Tab.
        QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
        QTRY_COMPARE(window.screenMode(), ScreenMode::FullScreenGraph);
        dialogs.answerDialog(QStringLiteral("settingsForm"), [](QDialog& d) {
            const ActiveDialog active(d);
            QVERIFY(typeInto(&d, QStringLiteral("maxValueEdit"), QStringLiteral("1.5")));
            QVERIFY(typeInto(&d, QStringLiteral("xAxisCaptionEdit"),
                             QStringLiteral("Sea-level rise [m]")));
            QVERIFY(typeInto(&d, QStringLiteral("ticksSpinEdit"), QStringLiteral("4")));
            // Fixed decimals: the radio buttons are one Tab stop, the arrow keys choose.
            QVERIFY(tabUntil(&d, [](QWidget* w) { return qobject_cast<QRadioButton*>(w); }));
            // In the settings dialog, Down moves the choice from the first radio button to
            // fixedDecimalsRadio.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QVERIFY(d.findChild<QRadioButton*>(QStringLiteral("fixedDecimalsRadio"))->isChecked());
            QVERIFY(typeInto(&d, QStringLiteral("decimalsSpinEdit"), QStringLiteral("1")));
            // Ctrl+Tab moves the settings dialog on to its next page, where the drawing height
            // lives.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            QVERIFY(
                typeInto(&d, QStringLiteral("drawingAreaHeightSpinEdit"), QStringLiteral("700")));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QTest::keyClick(&window, Qt::Key_M, Qt::AltModifier);
        QVERIFY2(answered(), unanswered());

        // The table and the map together (Alt+V), the current situation's tipping point in it.
        QTest::keyClick(&window, Qt::Key_V, Qt::AltModifier);
        QTRY_COMPARE(window.screenMode(), ScreenMode::SplitScreen);
        ActionGridFrame* grid = window.pathwaysPage()->actionGrid();
        QTableView* table = grid->view();
        // Gives the table column of a kind, or -1 when the layout has none. moveTo cannot reach
        // -1, so editCell then fails.
        const auto tableColumn = [grid](actiontable::Column kind) {
            const actiontable::Layout& layout = grid->model()->layout();
            for (int c = 0; c < layout.columnCount(); ++c)
                if (layout.column(c).kind == kind)
                    return c;
            return -1;
        };
        const auto editInTable = [&](int row, actiontable::Column kind, const QString& text) {
            return tabUntil(&window, [table](QWidget* w) { return w == table; }) &&
                   editCell(table, row, tableColumn(kind), text);
        };
        QVERIFY(editInTable(0, actiontable::Column::TippingCondition,
                            number(want.elements(0).tippingPointValue())));
        // QTRY_COMPARE waits until the edited value reaches the element.
        QTRY_COMPARE(list.elements(0).tippingPointValue(), want.elements(0).tippingPointValue());

        // Every action and pathway by Insert: a name, its colour chosen by Return on the colour
        // button, its tipping point and costs; a pathway's two elements by arrow keys.
        for (int i = 1; i < want.count(); ++i) {
            const Element& e = want.elements(i);
            const bool action = e.isPrimaryElement();
            // In the choice dialog, Return takes the first choice for an action, while Tab then
            // Return takes the second for a pathway.
            dialogs.answerDialog(QStringLiteral("addActionChoiceForm"), [action](QDialog& d) {
                if (action)
                    QVERIFY(byKeyboard(d, {{{}, Qt::Key_Return}}));
                else
                    QVERIFY(byKeyboard(d, {{{}, Qt::Key_Tab}, {{}, Qt::Key_Return}}));
            });
            if (action) {
                // The colour is queued before the form runs, and it is used when Return is pressed
                // on the form's colour button.
                dialogs.answerColor(toQColor(e.myColor()));
                dialogs.answerDialog(QStringLiteral("addActionForm"), [&e](QDialog& d) {
                    const ActiveDialog active(d);
                    QVERIFY(typeInto(&d, QStringLiteral("captionEdit"),
                                     QString::fromStdString(e.caption())));
                    QVERIFY(tabUntil(&d, named(QStringLiteral("colorButton"))));
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                    QVERIFY(typeInto(&d, QStringLiteral("tippingPointValueEdit"),
                                     number(e.tippingPointValue())));
                    QVERIFY(
                        typeInto(&d, QStringLiteral("initialCostsEdit"), number(e.initialCosts())));
                    QVERIFY(typeInto(&d, QStringLiteral("recurrentCostsEdit"),
                                     number(e.storedRecurrentCosts())));
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                });
            } else {
                const QString first =
                    QString::fromStdString(want.findElement(e.predecessorId())->caption());
                const QString next =
                    QString::fromStdString(want.findElement(e.combinationSecondId())->caption());
                dialogs.answerDialog(QStringLiteral("addCombinationForm"), [&, first,
                                                                            next](QDialog& d) {
                    const ActiveDialog active(d);
                    // The window's captions of the pathways come later: choose by position.
                    QVERIFY(chooseByKeys(&d, QStringLiteral("firstActionComboBox"),
                                         want.indexOf(want.findElement(e.predecessorId()))));
                    QVERIFY(chooseByKeys(&d, QStringLiteral("nextActionComboBox"),
                                         want.indexOf(want.findElement(e.combinationSecondId()))));
                    // The arrangement list holds entry 0 for a combination and entry 1 for
                    // anything else.
                    QVERIFY(chooseByKeys(&d, QStringLiteral("arrangementComboBox"),
                                         e.isCombination() ? 0 : 1));
                    QVERIFY(typeInto(&d, QStringLiteral("tippingPointValueEdit"),
                                     number(e.tippingPointValue())));
                    QVERIFY(
                        typeInto(&d, QStringLiteral("initialCostsEdit"), number(e.initialCosts())));
                    QVERIFY(typeInto(&d, QStringLiteral("recurrentCostsEdit"),
                                     number(e.storedRecurrentCosts())));
                    QVERIFY(typeInto(&d, QStringLiteral("transferCostsEdit"),
                                     number(e.transferCosts())));
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                });
            }
            QTest::keyClick(&window, Qt::Key_Insert);
            QVERIFY2(answered(), unanswered());
            // Each Insert must add exactly one element.
            QCOMPARE(list.count(), i + 1);
        }
        // No two captions on one row before the rows are set by hand.
        for (int i = 0; i < list.count(); ++i)
            for (int j = i + 1; j < list.count(); ++j)
                if (list.elements(i).isPrimaryElement() && list.elements(j).isPrimaryElement())
                    QVERIFY(std::abs(list.elements(i).yCoord() - list.elements(j).yCoord()) >= 20);

        // In the table: the pathways' captions, transfer costs and co-benefits.
        for (int i = 1; i < want.count(); ++i) {
            const Element& e = want.elements(i);
            if (list.elements(i).caption() != e.caption())
                QVERIFY(editInTable(i, actiontable::Column::Caption,
                                    QString::fromStdString(e.caption())));
            if (list.elements(i).transferCosts() != e.transferCosts())
                QVERIFY(
                    editInTable(i, actiontable::Column::TransferCosts, number(e.transferCosts())));
            if (list.elements(i).coBenefits() != e.coBenefits())
                QVERIFY(editInTable(i, actiontable::Column::CoBenefits, number(e.coBenefits())));
        }

        // In the properties beside the map: each element's row, and which are dimmed. The
        // element is chosen by moving to its row in the table.
        auto* properties = window.findChild<PropertiesGrid*>();
        for (int i = 0; i < want.count(); ++i) {
            const Element& e = want.elements(i);
            // Elements whose y and dimming already match the example are skipped.
            if (list.elements(i).yCoord() == e.yCoord() && list.elements(i).dimmed() == e.dimmed())
                continue;
            QVERIFY(tabUntil(&window, [table](QWidget* w) { return w == table; }));
            // Moving the table's current row to element i selects it, so the properties grid then
            // shows that element.
            QVERIFY(moveTo(table, i, tableColumn(actiontable::Column::Caption)));
            QVERIFY(tabUntil(&window, [properties](QWidget* w) { return w == properties; }));
            if (list.elements(i).yCoord() != e.yCoord())
                QVERIFY(editCell(properties, properties->rowOf(elementproperties::Kind::YCoord), 1,
                                 QString::number(e.yCoord())));
            if (list.elements(i).dimmed() != e.dimmed()) {
                QVERIFY(moveTo(properties, properties->rowOf(elementproperties::Kind::Dimmed), 1));
                // Space on the Dimmed row switches that setting.
                QTest::keyClick(properties, Qt::Key_Space);
            }
            QCOMPARE(list.elements(i).yCoord(), e.yCoord());
            QCOMPARE(list.elements(i).dimmed(), e.dimmed());
        }

        // The scenarios: Ctrl+2, Insert, the name, the colour, every year's value, the
        // economic parameters, Return.
        QTest::keyClick(&window, Qt::Key_2, Qt::ControlModifier);
        QTRY_COMPARE(window.screenMode(), ScreenMode::ScenarioScreen);
        for (int s = 0; s < wantScenarios.scenarioCount(); ++s) {
            std::vector<std::pair<int, double>> values;
            // Only years for which the example holds a value are typed.
            for (int year = example->beginYear(); year <= example->endYear(); ++year)
                if (const std::optional<double> value = wantScenarios.cellValue(s, year))
                    values.emplace_back(year, *value);
            dialogs.answerColor(toQColor(wantScenarios.scenarioColor(s)));
            // s and values are copied into the handler, which runs while the Insert below is
            // handled.
            dialogs.answerDialog(QStringLiteral("addScenarioForm"), [&, s, values](QDialog& d) {
                const ActiveDialog active(d);
                QVERIFY(typeInto(&d, QStringLiteral("scenarioNameEdit"),
                                 QString::fromStdString(wantScenarios.scenarioName(s))));
                QVERIFY(tabUntil(&d, named(QStringLiteral("colorButton"))));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QVERIFY(tabUntil(&d, named(QStringLiteral("scenarioValuesGrid"))));
                auto* yearValues = qobject_cast<QTableWidget*>(QApplication::focusWidget());
                QVERIFY(yearValues);
                for (const auto& [year, value] : values) {
                    // A year the list already holds (the begin year, once a scenario exists)
                    // takes its value where it stands; a new one goes into the next free row.
                    const QModelIndex at = yearValues->currentIndex();
                    // The current cell is already the year cell of this year, so the key moves
                    // right to its value cell.
                    if (at.column() == 0 && yearValues->item(at.row(), 0) &&
                        yearValues->item(at.row(), 0)->text() == QString::number(year)) {
                        QTest::keyClick(yearValues, Qt::Key_Right);
                    } else if (year == example->beginYear() && at.row() > 0) {
                        QCOMPARE(yearValues->item(0, 1)->text(), number(value));
                        continue;
                    } else {
                        // A new year goes into the next free row. From a value cell, Tab reaches
                        // that row's year cell; the year is typed there, and a second Tab moves to
                        // its value cell.
                        if (at.column() == 1)
                            QTest::keyClick(yearValues, Qt::Key_Tab);
                        typeHere(QString::number(year));
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    }
                    typeHere(number(value));
                }
                // Ctrl+Tab moves the scenario dialog on to the page of economic parameters.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
                // The field names are listed in the order of ScenarioTable::Parameter, so index p
                // is that parameter.
                const std::array<const char*, ScenarioTable::ParameterCount> fields = {
                    "discountRateEdit", "growthRateEdit", "factorInitialCostsEdit",
                    "factorTransferCostsEdit", "factorRecurrentCostsEdit"};
                for (std::size_t p = 0; p < fields.size(); ++p)
                    QVERIFY(typeInto(&d, QString::fromLatin1(fields[p]),
                                     number(wantScenarios.parameter(
                                         s, static_cast<ScenarioTable::Parameter>(p)))));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            });
            QTest::keyClick(&window, Qt::Key_Insert);
            QVERIFY2(answered(), unanswered());
        }

        // The benefit curve: Ctrl+3, "Set" by Return for the axis, the steps, each benefit.
        QTest::keyClick(&window, Qt::Key_3, Qt::ControlModifier);
        QTRY_COMPARE(window.screenMode(), ScreenMode::BenefitsScreen);
        const BenefitCurve& wantBenefits = example->benefits();
        dialogs.answerDialog(QStringLiteral("minMaxDialog"), [&](QDialog& d) {
            const ActiveDialog active(d);
            QVERIFY(typeInto(&d, QStringLiteral("minValueEdit"),
                             number(wantBenefits.benefitsMinValue())));
            QVERIFY(typeInto(&d, QStringLiteral("maxValueEdit"),
                             number(wantBenefits.benefitsMaxValue())));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        // Space on the "Set" button opens the min-max dialog queued above.
        QVERIFY(tabUntil(&window, named(QStringLiteral("setBenefitsAxisButton"))));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY2(answered(), unanswered());
        QVERIFY(typeInto(&window, QStringLiteral("stepsSpinBox"),
                         QString::number(wantBenefits.nrOfSteps())));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        auto* benefitValues = window.findChild<QTableView*>(QStringLiteral("benefitValuesGrid"));
        QVERIFY(tabUntil(&window, [benefitValues](QWidget* w) { return w == benefitValues; }));
        // There is one benefit value per step and one more. For example, 4 steps give rows 0 to 4.
        for (int step = 0; step <= wantBenefits.nrOfSteps(); ++step)
            QVERIFY(editCell(benefitValues, step, 1, number(wantBenefits.stepBenefit(step))));

        // The scores: Ctrl+4, into the card, + and - on each score.
        QTest::keyClick(&window, Qt::Key_4, Qt::ControlModifier);
        QTRY_COMPARE(window.screenMode(), ScreenMode::ScoreScreen);
        QTableView* card = window.findChild<ScoreCardFrame*>()->view();
        QVERIFY(tabUntil(&window, [card](QWidget* w) { return w == card; }));
        int firstScore = -1;
        // The score columns start at the one headed "Target effects"; score k is in column
        // firstScore + k.
        for (int c = 0; c < card->model()->columnCount() && firstScore < 0; ++c)
            if (card->model()->headerData(c, Qt::Horizontal).toString() ==
                QStringLiteral("Target effects"))
                firstScore = c;
        QVERIFY(firstScore >= 0);
        for (int i = 0; i < want.count(); ++i) {
            const int scores[] = {want.elements(i).score1(), want.elements(i).score2(),
                                  want.elements(i).score3()};
            for (int k = 0; k < 3; ++k) {
                if (scores[k] == 0)
                    continue;
                QVERIFY(moveTo(card, i, firstScore + k));
                // Presses Plus as often as the score for a positive score, and Minus as often for
                // a negative one. For example, -2 takes two presses of Minus.
                for (int n = 0; n < std::abs(scores[k]); ++n)
                    QTest::keyClick(card, scores[k] > 0 ? Qt::Key_Plus : Qt::Key_Minus);
            }
        }

        // Ctrl+S names the file once; what it writes is the example, byte for byte.
        QTemporaryDir folder;
        const QString saved = folder.filePath(QStringLiteral("coastal-town.pathway"));
        // The save answer is queued once, as Ctrl+S on a new project asks for a file name.
        dialogs.answerSave(saved);
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(answered(), unanswered());
        QFile written(saved);
        QFile original(examplePath(QStringLiteral("coastal-town.pathway")));
        QVERIFY(written.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        const QList<QByteArray> got = written.readAll().split('\n');
        const QList<QByteArray> expected = original.readAll().split('\n');
        // The files are compared line by line, so a failure names the first line that differs. The
        // line counts are compared after the loop.
        for (qsizetype line = 0; line < std::min(got.size(), expected.size()); ++line)
            QVERIFY2(got[line] == expected[line],
                     qPrintable(QStringLiteral("line %1: %2 instead of %3")
                                    .arg(line + 1)
                                    .arg(QString::fromUtf8(got[line]))
                                    .arg(QString::fromUtf8(expected[line]))));
        QCOMPARE(got.size(), expected.size());
    }

    void numbersAreShownWhole_data()
    {
        // Two examples, one of them time based, so both kinds of project are measured.
        QTest::addColumn<QString>("example");
        QTest::newRow("coastal town") << "coastal-town.pathway";
        QTest::newRow("river delta, time based") << "river-delta-timebased.pathway";
    }
    void numbersAreShownWhole()
    {
        QFETCH(QString, example);
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        window.setCostsAnalysisVisible(true);
        QVERIFY(startWindow(window, examplePath(example)));
        // A cost larger than any column was laid out for.
        const Element& action = window.project()->elements().elements(1);
        // An initial cost of 12,000,000, wider than the columns were laid out for.
        const std::vector<FieldEdit> edits{{{ElementField::InitialCosts, -1}, 12000000.0}};
        window.session()->push(SetElementFieldsCommand::create(*window.session(), idOf(action),
                                                               edits, editText(action, edits)));
        select(window, &action);
        const std::pair<ScreenMode, const char*> tables[] = {
            {ScreenMode::FullScreenGrid, "actionsGrid"},
            {ScreenMode::ScenarioScreen, "scenariosStringGrid"},
            {ScreenMode::ScenarioScreen, "parametersStringGrid"},
            {ScreenMode::CostsScreen, "costGrid"},
            {ScreenMode::CostsScreen, "costGridHeader"},
            {ScreenMode::CBDetailScreen, "detailedGrid"},
            {ScreenMode::BenefitsScreen, "benefitValuesGrid"},
        };
        // Each listed table is shown on its screen; any cut numbers are reported by name, at most
        // five of them.
        for (const auto& [mode, name] : tables) {
            window.setScreenMode(mode);
            QCoreApplication::processEvents();
            auto* view = window.findChild<QTableView*>(QString::fromLatin1(name));
            QVERIFY2(view, name);
            const QStringList cut = cutNumbers(*view);
            QVERIFY2(cut.isEmpty(), qPrintable(QString::fromLatin1(name) + QStringLiteral(": ") +
                                               cut.mid(0, 5).join(QStringLiteral("; "))));
        }
        // The cost itself is among the numbers checked.
        const QAbstractItemModel* table =
            window.findChild<QTableView*>(QStringLiteral("actionsGrid"))->model();
        bool shown = false;
        for (int c = 0; c < table->columnCount(); ++c)
            shown = shown || table->index(1, c).data().toString() == QStringLiteral("12000000.00");
        QVERIFY(shown);
    }

    void everyDialogIsWideEnoughForItsTitle()
    {
        ActiveWindow w;
        QVERIFY(w.start());
        // Titles are measured in the bold font of an MDI title bar.
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        const QFontMetrics metrics(font);
        int checked = 0;
        for (QDialog* dialog : w.window.findChildren<QDialog*>()) {
            if (dialog->windowTitle().isEmpty())
                continue;
            dialog->show();
            QCoreApplication::processEvents();
            // Each dialog must be at least 100 pixels wider than its title.
            QVERIFY2(dialog->width() >= metrics.horizontalAdvance(dialog->windowTitle()) + 100,
                     qPrintable(dialog->windowTitle()));
            dialog->hide();
            ++checked;
        }
        // At least 8 dialogs must have been checked, so an empty list of dialogs cannot pass.
        QVERIFY2(checked >= 8, qPrintable(QString::number(checked)));
    }

    void aScreenReaderNamesEveryControlOfEveryScreen()
    {
        ActiveWindow w;
        QVERIFY(w.start());
        select(w.window, &w.window.project()->elements().elements(1));
        QStringList missing;
        for (ScreenMode mode :
             {ScreenMode::FullScreenGraph, ScreenMode::FullScreenGrid, ScreenMode::SplitScreen,
              ScreenMode::ScenarioScreen, ScreenMode::ScoreScreen, ScreenMode::CostsScreen,
              ScreenMode::CBDetailScreen, ScreenMode::BenefitsScreen}) {
            w.window.setScreenMode(mode);
            QCoreApplication::processEvents();
            // The page shown in viewPages must have an accessible name on every screen.
            QVERIFY(!w.window.findChild<QStackedWidget*>(QStringLiteral("viewPages"))
                         ->currentWidget()
                         ->accessibleName()
                         .isEmpty());
            QStringList nameless;
            // Both walks start from the window's root of the accessibility tree and add to the
            // same list.
            namelessFocusable(QAccessible::queryAccessibleInterface(&w.window), nameless);
            // Tables say which column a cell belongs to.
            unnamedColumns(QAccessible::queryAccessibleInterface(&w.window), nameless);
            if (!nameless.isEmpty())
                missing << QString::number(int(mode)) + QStringLiteral(": ") +
                               nameless.join(QStringLiteral(", "));
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
        // The drawn map says what is selected.
        w.window.setScreenMode(ScreenMode::FullScreenGraph);
        // The map widget's accessible description must contain the caption of the selected
        // element.
        const QString described =
            w.window.findChild<QWidget*>(QStringLiteral("mapPicture"))->accessibleDescription();
        QVERIFY2(described.contains(
                     QString::fromStdString(w.window.project()->elements().elements(1).caption())),
                 qPrintable(described));
    }

    void everyScreenHasItsKeyNamedInItsTooltip()
    {
        ActiveWindow w;
        QVERIFY(w.start());
        // Ctrl+2 to Ctrl+6 in turn, then Ctrl+1, which also returns to the map.
        const std::pair<Qt::Key, ScreenMode> keys[] = {
            {Qt::Key_2, ScreenMode::ScenarioScreen}, {Qt::Key_3, ScreenMode::BenefitsScreen},
            {Qt::Key_4, ScreenMode::ScoreScreen},    {Qt::Key_5, ScreenMode::CostsScreen},
            {Qt::Key_6, ScreenMode::CBDetailScreen}, {Qt::Key_1, ScreenMode::FullScreenGraph},
        };
        for (const auto& [key, mode] : keys) {
            QTest::keyClick(&w.window, key, Qt::ControlModifier);
            // A button's key presses it visibly, for a moment, before it acts.
            QTRY_VERIFY2(w.window.screenMode() == mode,
                         qPrintable(QString::number(key - Qt::Key_0)));
        }
        // Every command button's key, named in its tooltip.
        for (auto* button : w.window.findChildren<QToolButton*>()) {
            // Tool buttons without a default action are skipped.
            const QAction* action = button->defaultAction();
            if (!action)
                continue;
            const QString key = action->shortcut().toString(QKeySequence::NativeText);
            // A shortcut written as the desktop shows it must be set and must appear in the
            // action's tooltip.
            QVERIFY2(!key.isEmpty() && action->toolTip().contains(key),
                     qPrintable(action->objectName()));
        }
        for (auto* button : w.window.findChildren<QPushButton*>()) {
            // Only the screen buttons and the costs analysis button are checked.
            if (!button->objectName().endsWith(QStringLiteral("ScreenButton")) &&
                button->objectName() != QStringLiteral("costsAnalysisButton"))
                continue;
            QVERIFY2(
                button->toolTip().contains(button->shortcut().toString(QKeySequence::NativeText)) &&
                    !button->shortcut().isEmpty(),
                qPrintable(button->objectName()));
        }
    }
};

// Chooses the offscreen platform when there is no display, moves the user folders aside and runs
// every private slot as a test.
VANTREL_GUI_TEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
