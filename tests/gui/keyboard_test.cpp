// SPDX-License-Identifier: GPL-3.0-or-later
// The program without a mouse: Tab never traps the focus, every screen has its key.
#include "actions/actiontable.h"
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
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace vantrel;
using namespace vantrel::test;

namespace {

QString examplePath(const QString& name)
{
    return QStringLiteral(VANTREL_EXAMPLES_DIR "/") + name;
}

/// A window on the coastal-town example with the cost analysis on, shown and active, so that
/// keys reach the focused widget and shortcuts fire.
struct ActiveWindow {
    FakeDialogs dialogs;
    MainWindow window{&dialogs};

    bool start()
    {
        window.setCostsAnalysisVisible(true);
        if (!startWindow(window, examplePath(QStringLiteral("coastal-town.pathway"))))
            return false;
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

struct TableOnScreen {
    const char* name;
    ScreenMode mode;
    const char* view;
};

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
    if (!node || depth > 40)
        return;
    const QAccessible::State state = node->state();
    if (state.focusable && !state.invisible && node->text(QAccessible::Name).trimmed().isEmpty()) {
        QObject* o = node->object();
        found << (o ? QString::fromLatin1(o->metaObject()->className()) + QLatin1Char(' ') +
                          o->objectName()
                    : QStringLiteral("role %1").arg(int(node->role())));
    }
    // Cells of tables are named by their contents; the table itself must be named.
    if (node->role() == QAccessible::Table)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        namelessFocusable(node->child(i), found, depth + 1);
}

/// The cells of `view` whose number does not fit its column: "row,column text" each.
QStringList cutNumbers(const QTableView& view)
{
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9][0-9.,]*$"));
    QStringList cut;
    const QAbstractItemModel* model = view.model();
    const QFontMetrics metrics(view.font());
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            if (view.isColumnHidden(c))
                continue;
            const QString text = model->index(r, c).data().toString();
            if (number.match(text).hasMatch() &&
                metrics.horizontalAdvance(text) + 4 > view.columnWidth(c))
                cut << QStringLiteral("%1,%2 %3").arg(r).arg(c).arg(text);
        }
    return cut;
}

/// Works a dialog run by FakeDialogs with the keyboard alone: shows it active, then for each
/// step types the text, or presses the key, into whatever has the focus.
struct Keys {
    QString text;
    int key = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
/// Shows a dialog as the desktop does a modal one: it becomes the active window, with the focus
/// and the focus events that go with it; when it closes the window before it is active again.
struct ActiveDialog {
    QDialog& dialog;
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
        if (before && before != &dialog)
            QApplication::setActiveWindow(before);
    }
    ActiveDialog(const ActiveDialog&) = delete;
    ActiveDialog& operator=(const ActiveDialog&) = delete;
};

bool byKeyboard(QDialog& dialog, const std::vector<Keys>& steps)
{
    const ActiveDialog active(dialog);
    for (const Keys& step : steps) {
        QWidget* focused = QApplication::focusWidget();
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

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { pinEnvironment(); }

    void tabLeavesEveryTableAfterItsLastCell_data()
    {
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
        if (model->columnCount() > 1) {
            QTest::keyClick(view, Qt::Key_Tab);
            // On the next cell, or in its editor where moving to a cell opens one.
            QWidget* inside = QApplication::focusWidget();
            QVERIFY(inside == view || view->isAncestorOf(inside));
            // From an editor on the last cell, Tab leaves as well.
            view->setCurrentIndex(model->index(model->rowCount() - 1, model->columnCount() - 1));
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
        const Element& action = w.window.project()->elements().elements(1);
        select(w.window, &action);
        QWidget* target = nullptr;
        if (inTable) {
            w.window.setScreenMode(ScreenMode::FullScreenGrid);
            ActionGridFrame* grid = w.window.pathwaysPage()->actionGrid();
            ActionTableModel& model = *grid->model();
            int column = 0;
            while (model.layout().column(column).kind != actiontable::Column::Color)
                ++column;
            grid->view()->setCurrentIndex(model.index(1, column));
            target = grid->view();
        } else {
            w.window.setScreenMode(ScreenMode::FullScreenGraph);
            PropertiesGrid* grid = w.window.pathwaysPage()->graphicsFrame()->propertiesGrid();
            grid->setCurrentCell(grid->rowOf(elementproperties::Kind::Color), 1);
            target = grid;
        }
        target->setFocus();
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
        QTest::keyClick(card, Qt::Key_S, Qt::AltModifier);
        QVERIFY(card->horizontalHeader()->isSortIndicatorShown());
        QCOMPARE(card->horizontalHeader()->sortIndicatorSection(), 3);
    }

    void everythingFitsASmallScreenWhateverTheCaptions_data()
    {
        QTest::addColumn<int>("captionLength");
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
            const std::vector<FieldEdit> edits{
                {{ElementField::Caption, -1}, std::string(std::size_t(captionLength), 'W')}};
            w.window.session()->push(SetElementFieldsCommand::create(
                *w.window.session(), idOf(action), edits, editText(action, edits)));
            select(w.window, &action);
        }
        const QSize small(1024, 640);
        w.window.resize(small);
        const ScreenMode screens[] = {
            ScreenMode::FullScreenGraph, ScreenMode::FullScreenGrid, ScreenMode::SplitScreen,
            ScreenMode::ScenarioScreen,  ScreenMode::ScoreScreen,    ScreenMode::CostsScreen,
            ScreenMode::CBDetailScreen,  ScreenMode::BenefitsScreen, ScreenMode::FullScreenGraph};
        for (ScreenMode mode : screens) {
            w.window.setScreenMode(mode);
            QCoreApplication::processEvents();
            const QString screen = QString::number(int(mode));
            QVERIFY2(w.window.size() == small, qPrintable(screen));
            const QRect inside = w.window.rect();
            // Every command and screen button lies whole within the window.
            for (QAbstractButton* button : w.window.findChildren<QAbstractButton*>()) {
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
        const int valueLeft =
            grid->viewport()->mapTo(&w.window, QPoint(grid->columnViewportPosition(1), 0)).x();
        QVERIFY(valueLeft + 40 <= w.window.width());
    }

    void theGuidesFirstStepsWithTheKeyboardAlone()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        // The start dialog: Tab to the condition-based project, Return.
        dialogs.answerDialog(QStringLiteral("aboutForm"), [](QDialog& d) {
            d.show();
            d.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            for (int i = 0; i < 20; ++i) {
                auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
                if (button &&
                    button->text() == QStringLiteral("Start with empty Pathway (Condition based)"))
                    break;
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            d.hide();
        });
        QVERIFY(window.startUp(QString()));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(dialogs.allAnswered());

        // The current situation copes with 0.1 m: the table by Alt+V, to its tipping point by
        // the arrow keys, F2, the value, Return.
        QTest::keyClick(&window, Qt::Key_V, Qt::AltModifier);
        QTRY_COMPARE(window.screenMode(), ScreenMode::SplitScreen);
        ActionGridFrame* grid = window.pathwaysPage()->actionGrid();
        QTableView* table = grid->view();
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Home, Qt::ControlModifier);
        while (grid->model()->layout().column(table->currentIndex().column()).kind !=
               actiontable::Column::TippingCondition) {
            const int before = table->currentIndex().column();
            QTest::keyClick(table, Qt::Key_Right);
            QVERIFY(table->currentIndex().column() != before);
        }
        QTest::keyClick(table, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && table->isAncestorOf(editor));
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->selectAll();
        QTest::keyClicks(editor, QStringLiteral("0.1"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor hands its text over once the key is done with.
        QTRY_COMPARE(window.project()->elements().elements(0).tippingPointValue(), 0.1);

        // Five actions, each from the current situation: Insert, Return on "Add action", the
        // name, Tab past the colour to the tipping point, Return.
        const std::pair<const char*, const char*> actions[] = {{"Beach nourishment", "0.25"},
                                                               {"Raise dikes 0.5 m", "0.5"},
                                                               {"Floating homes", "0.8"},
                                                               {"Storm surge barrier", "1.2"},
                                                               {"Managed retreat", "1.5"}};
        for (const auto& [caption, tipping] : actions) {
            dialogs.answerDialog(QStringLiteral("addActionChoiceForm"), [](QDialog& d) {
                QVERIFY(byKeyboard(d, {{{}, Qt::Key_Return}}));
            });
            const QString name = QString::fromLatin1(caption);
            const QString value = QString::fromLatin1(tipping);
            dialogs.answerDialog(QStringLiteral("addActionForm"), [name, value](QDialog& d) {
                QVERIFY(byKeyboard(
                    d,
                    {{name}, {{}, Qt::Key_Tab}, {{}, Qt::Key_Tab}, {value}, {{}, Qt::Key_Return}}));
            });
            QTest::keyClick(&window, Qt::Key_Insert);
            QVERIFY2(dialogs.allAnswered(), qPrintable(dialogs.unexpected().join(", ")));
        }
        const ElementsList& list = window.project()->elements();
        QCOMPARE(list.count(), 6);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(QString::fromStdString(list.elements(i + 1).caption()),
                     QString::fromLatin1(actions[i].first));
            QCOMPARE(list.elements(i + 1).tippingPointValue(),
                     QString::fromLatin1(actions[i].second).toDouble());
            QCOMPARE(list.elements(i + 1).predecessorId(), list.currentElementId());
        }
        // No two captions on one row.
        for (int i = 0; i < list.count(); ++i)
            for (int j = i + 1; j < list.count(); ++j)
                QVERIFY(std::abs(list.elements(i).yCoord() - list.elements(j).yCoord()) >= 20);

        // A pathway: Insert, Down to "Add pathway", Return; the first and next action by arrow
        // keys, "Sequence", Return.
        dialogs.answerDialog(QStringLiteral("addActionChoiceForm"), [](QDialog& d) {
            QVERIFY(byKeyboard(d, {{{}, Qt::Key_Tab}, {{}, Qt::Key_Return}}));
        });
        dialogs.answerDialog(QStringLiteral("addCombinationForm"), [](QDialog& d) {
            // First: Beach nourishment (second in the list); next: Raise dikes (third).
            auto* first = d.findChild<QComboBox*>(QStringLiteral("firstActionComboBox"));
            auto* next = d.findChild<QComboBox*>(QStringLiteral("nextActionComboBox"));
            auto* kind = d.findChild<QComboBox*>(QStringLiteral("arrangementComboBox"));
            const ActiveDialog active(d);
            // The dialog opens on the first list.
            QCOMPARE(d.focusWidget(), first);
            while (first->currentIndex() != 1)
                QTest::keyClick(first, first->currentIndex() < 1 ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(first, Qt::Key_Tab);
            QCOMPARE(d.focusWidget(), next);
            while (next->currentIndex() != 2)
                QTest::keyClick(next, next->currentIndex() < 2 ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(next, Qt::Key_Tab);
            QCOMPARE(d.focusWidget(), kind);
            QTest::keyClick(kind, Qt::Key_Down);
            QTest::keyClick(kind, Qt::Key_Return);
        });
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY2(dialogs.allAnswered(), qPrintable(dialogs.unexpected().join(", ")));
        QCOMPARE(list.count(), 7);
        const Element& pathway = list.elements(6);
        QCOMPARE(pathway.caption(), std::string("Beach nourishment + Raise dikes 0.5 m"));
        QCOMPARE(pathway.combinationType(), CombinationType::Sequence);

        // A scenario: Ctrl+2, Insert, its name, Tab past the colour into the value list, a value
        // for the begin year and two more years with theirs, Ctrl+Tab out of the list, Return.
        QTest::keyClick(&window, Qt::Key_2, Qt::ControlModifier);
        QTRY_COMPARE(window.screenMode(), ScreenMode::ScenarioScreen);
        const int begin = window.project()->beginYear();
        dialogs.answerDialog(QStringLiteral("addScenarioForm"), [begin](QDialog& d) {
            QVERIFY(byKeyboard(d, {{QStringLiteral("Moderate rise")},
                                   {{}, Qt::Key_Tab},
                                   {{}, Qt::Key_Tab},
                                   {{}, Qt::Key_Right},
                                   {QStringLiteral("0")},
                                   {{}, Qt::Key_Tab},
                                   {QString::number(begin + 24)},
                                   {{}, Qt::Key_Tab},
                                   {QStringLiteral("0.2")},
                                   {{}, Qt::Key_Tab},
                                   {QString::number(begin + 74)},
                                   {{}, Qt::Key_Tab},
                                   {QStringLiteral("0.6")},
                                   {{}, Qt::Key_Tab},
                                   {{}, Qt::Key_Tab, Qt::ControlModifier},
                                   {{}, Qt::Key_Return}}));
        });
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY2(dialogs.allAnswered(), qPrintable(dialogs.unexpected().join(", ")));
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join(" / ")));
        const ScenarioTable& scenarios = window.project()->scenarios();
        QCOMPARE(scenarios.scenarioCount(), 1);
        QCOMPARE(scenarios.scenarioName(0), std::string("Moderate rise"));
        QCOMPARE(scenarios.cellValue(0, begin + 24), std::optional<double>(0.2));
        QCOMPARE(scenarios.cellValue(0, begin + 74), std::optional<double>(0.6));

        // A score: Ctrl+4, into the card, to "Beach nourishment"'s target effects, + twice.
        QTest::keyClick(&window, Qt::Key_4, Qt::ControlModifier);
        QTRY_COMPARE(window.screenMode(), ScreenMode::ScoreScreen);
        QTableView* card = window.findChild<ScoreCardFrame*>()->view();
        for (int i = 0; i < 40 && QApplication::focusWidget() != card; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), card);
        QTest::keyClick(card, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(card, Qt::Key_Down);
        QTest::keyClick(card, Qt::Key_Plus);
        QTest::keyClick(card, Qt::Key_Plus);
        QCOMPARE(list.elements(1).score1(), 2);
    }

    void numbersAreShownWhole_data()
    {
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
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        const QFontMetrics metrics(font);
        int checked = 0;
        for (QDialog* dialog : w.window.findChildren<QDialog*>()) {
            if (dialog->windowTitle().isEmpty())
                continue;
            dialog->show();
            QCoreApplication::processEvents();
            QVERIFY2(dialog->width() >= metrics.horizontalAdvance(dialog->windowTitle()) + 100,
                     qPrintable(dialog->windowTitle()));
            dialog->hide();
            ++checked;
        }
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
            QVERIFY(!w.window.findChild<QStackedWidget*>(QStringLiteral("viewPages"))
                         ->currentWidget()
                         ->accessibleName()
                         .isEmpty());
            QStringList nameless;
            namelessFocusable(QAccessible::queryAccessibleInterface(&w.window), nameless);
            if (!nameless.isEmpty())
                missing << QString::number(int(mode)) + QStringLiteral(": ") +
                               nameless.join(QStringLiteral(", "));
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
        // The drawn map says what is selected.
        w.window.setScreenMode(ScreenMode::FullScreenGraph);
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
            const QAction* action = button->defaultAction();
            if (!action)
                continue;
            const QString key = action->shortcut().toString(QKeySequence::NativeText);
            QVERIFY2(!key.isEmpty() && action->toolTip().contains(key),
                     qPrintable(action->objectName()));
        }
        for (auto* button : w.window.findChildren<QPushButton*>()) {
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

VANTREL_GUI_TEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
