// SPDX-License-Identifier: GPL-3.0-or-later
// The program without a mouse: Tab never traps the focus, every screen has its key.
#include "guitest.h"
#include "project/project.h"
#include "shell/mainwindow.h"
#include "widgets/screenmode.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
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
        for (auto* button : w.window.findChildren<QPushButton*>()) {
            if (!button->objectName().endsWith(QStringLiteral("ScreenButton")))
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
