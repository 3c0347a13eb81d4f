// SPDX-License-Identifier: GPL-3.0-or-later
// The "Monitoring" switch: lead times in the action table, decide-by years, the monitoring
// plan's screen and its export.
#include "editsession.h"
#include "guitest.h"
#include "map/elementproperties.h"
#include "pages/monitoring/monitoringframe.h"
#include "pages/pathways/actiongridframe.h"
#include "pages/pathways/actiontablemodel.h"
#include "pages/pathways/graphicsframe.h"
#include "pages/pathways/pathwayspage.h"
#include "pages/pathways/propertiesgrid.h"
#include "project/project.h"
#include "shell/commandline.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QBrush>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace vantrel;
using namespace vantrel::test;

namespace {

const QString Coastal = QStringLiteral(VANTREL_EXAMPLES_DIR "/coastal-town.pathway");

int columnOf(const ActionTableModel& model, actiontable::ColumnRef ref)
{
    for (int c = 0; c < model.columnCount(); ++c)
        if (model.layout().column(c) == ref)
            return c;
    return -1;
}

int rowOf(const ActionTableModel& model, std::int32_t id)
{
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.idOfRow(r) == elementId(id))
            return r;
    return -1;
}

} // namespace

class MonitoringTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { pinEnvironment(); }

    void commandLineOffersTheSwitch()
    {
        QVERIFY(parseCommandLine({"--monitoring"}).monitoring);
        QVERIFY(parseCommandLine({"a.pathway", "--monitoring"}).monitoring);
        QVERIFY(!parseCommandLine({"--", "--monitoring"}).monitoring);
        QVERIFY(!parseCommandLine({"a.pathway"}).monitoring);
    }

    // A planner switches monitoring on, types lead times in the table, and reads the decisions
    // in the table, on the plan's screen and in its export, which is the command line's.
    void leadTimesTypedInTheTableMakeThePlan()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(startWindow(window, Coastal));
        const QByteArray original = QByteArray::fromStdString(window.project()->toFileBytes());
        ActionTableModel* model = window.pathwaysPage()->actionGrid()->model();
        const int columns = model->columnCount();
        auto* screenButton =
            window.findChild<QPushButton*>(QStringLiteral("monitoringScreenButton"));
        QVERIFY(screenButton->isHidden());
        QCOMPARE(columnOf(*model, {actiontable::Column::LeadTime, -1}), -1);

        window.setMonitoringVisible(true);
        QVERIFY(!screenButton->isHidden());
        QCOMPARE(model->columnCount(), columns + 3); // lead time, and decide by per scenario
        const int leadTime = columnOf(*model, {actiontable::Column::LeadTime, -1});
        const int highEnd = columnOf(*model, {actiontable::Column::DecideBy, 1});
        QVERIFY(leadTime >= 0 && highEnd >= 0);
        QCOMPARE(model->headerData(highEnd, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Decide by (High-end rise)"));
        const int barrier = rowOf(*model, 5);

        // A whole number of years is one step; anything else is refused with its reason.
        QVERIFY(
            !model->setData(model->index(barrier, leadTime), QStringLiteral("2.5"), Qt::EditRole));
        QTRY_COMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().front().contains(QStringLiteral("whole number of years")));
        QVERIFY(
            model->setData(model->index(barrier, leadTime), QStringLiteral("20"), Qt::EditRole));
        QCOMPARE(window.project()->elements().findElement(5)->leadTime(), 20);
        QCOMPARE(window.session()->undoStack().count(), 1);
        // The barrier starts in 2038 under "High-end rise": deciding 20 years ahead is overdue.
        QCOMPARE(model->index(barrier, highEnd).data().toString(), QStringLiteral("2018 late"));
        QCOMPARE(model->index(barrier, highEnd).data(Qt::ForegroundRole).value<QBrush>().color(),
                 QColor(200, 0, 0));

        // The map draws its decision points, and says what they are.
        const auto& decisions = window.pathwaysPage()->graphicsFrame()->decisions();
        QCOMPARE(decisions.size(), std::size_t{2});
        QVERIFY(QString::fromStdString(decisions[1].text)
                    .contains(QStringLiteral("decide by 2018 (late) under High-end rise")));

        // The plan's screen, Ctrl+7.
        window.setScreenMode(ScreenMode::MonitoringScreen);
        auto* plan = window.findChild<MonitoringFrame*>();
        QCOMPARE(plan->model()->rowCount(), 1);
        QCOMPARE(plan->model()->index(0, 1).data().toString(),
                 QStringLiteral("Storm surge barrier"));

        // Its export is what the command line writes for the saved project.
        QTemporaryDir folder;
        const QString project = folder.filePath(QStringLiteral("coast.pathway"));
        dialogs.answerSave(project);
        window.findChild<QAction*>(QStringLiteral("saveAsAction"))->trigger();
        QVERIFY(QFile::exists(project));
        const QString shown = folder.filePath(QStringLiteral("screen.csv"));
        dialogs.answerSave(shown);
        plan->exportScreen();
        const QString written = folder.filePath(QStringLiteral("cli.csv"));
        QProcess cli;
        cli.start(QStringLiteral(VANTREL_CLI),
                  {QStringLiteral("monitoring"), project, QStringLiteral("--out"), written});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        QFile a(shown);
        QFile b(written);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray bytes = a.readAll();
        QVERIFY(bytes.contains("Storm surge barrier"));
        QCOMPARE(bytes, b.readAll());

        // Undone, the project is the file it was, byte for byte; switched off, the screen goes.
        window.session()->undoStack().undo();
        QCOMPARE(QByteArray::fromStdString(window.project()->toFileBytes()), original);
        window.setMonitoringVisible(false);
        QVERIFY(window.screenMode() != ScreenMode::MonitoringScreen);
        QCOMPARE(model->columnCount(), columns);
        QVERIFY(window.pathwaysPage()->graphicsFrame()->decisions().empty());
        QVERIFY(dialogs.allAnswered());
    }

    // The properties beside the map and the add dialogs take a lead time too, while monitoring
    // is shown.
    void propertiesAndAddDialogsTakeALeadTime()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(startWindow(window, Coastal));
        const QByteArray before = QByteArray::fromStdString(window.project()->toFileBytes());
        const ElementsList& list = window.project()->elements();
        auto* grid = window.findChild<PropertiesGrid*>();
        select(window, list.findElement(3));
        QCOMPARE(grid->rowOf(elementproperties::Kind::LeadTime), -1);
        window.setMonitoringVisible(true);
        select(window, list.findElement(4));
        select(window, list.findElement(3));
        const int row = grid->rowOf(elementproperties::Kind::LeadTime);
        QVERIFY(row >= 0);
        emit grid->textEdited(row, QStringLiteral("7"));
        QCOMPARE(list.findElement(3)->leadTime(), 7);
        emit grid->textEdited(row, QStringLiteral("-1"));
        QCOMPARE(list.findElement(3)->leadTime(), 7);
        QTRY_COMPARE(dialogs.messages().size(), 1);

        window.setScreenMode(ScreenMode::FullScreenGraph);
        dialogs.answerDialog(QStringLiteral("addActionChoiceForm"), QStringLiteral("Add action"));
        dialogs.answerDialog(QStringLiteral("addActionForm"), [](QDialog& d) {
            auto* lead = d.findChild<QSpinBox*>(QStringLiteral("leadTimeEdit"));
            QVERIFY(lead && lead->isVisibleTo(&d));
            lead->setValue(12);
            d.accept();
        });
        window.findChild<QAction*>(QStringLiteral("addAction"))->trigger();
        QVERIFY2(dialogs.allAnswered(), qPrintable(dialogs.unexpected().join(", ")));
        QCOMPARE(list.elements(list.count() - 1).leadTime(), 12);
        // Undone, the action goes with its lead time; the file is as it was.
        window.session()->undoStack().undo();
        window.session()->undoStack().undo();
        QCOMPARE(list.findElement(3)->leadTime(), 0);
        QCOMPARE(QByteArray::fromStdString(window.project()->toFileBytes()), before);
    }
};

VANTREL_GUI_TEST_MAIN(MonitoringTest)
#include "monitoring_test.moc"
