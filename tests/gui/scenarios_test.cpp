// SPDX-License-Identifier: GPL-3.0-or-later
// The scenario screen and its commands, the tipping-time and cost columns of the action table:
// each change made through its dialog is one undoable step.
#include "editsession.h"
#include "guitest.h"
#include "pages/costs/benefitsframe.h"
#include "pages/pathways/actiongridframe.h"
#include "pages/pathways/pathwayspage.h"
#include "pages/scenarios/scenariodialogs.h"
#include "pages/scenarios/scenarioframe.h"
#include "project/project.h"
#include "shell/mainwindow.h"
#include "widgets/columndialogs.h"
#include "widgets/scenarioform.h"

#include <QAbstractButton>
#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace vantrel;
using namespace vantrel::test;

namespace {

void trigger(MainWindow& window, const char* action)
{
    window.findChild<QAction*>(QString::fromLatin1(action))->trigger();
}

/// Types a year and a value into a row of the scenario dialog's list.
void typeRow(AddScenarioForm& form, int row, const QString& year, const QString& value)
{
    ScenarioValueGrid* grid = form.grid();
    if (!year.isEmpty())
        grid->setItem(row, 0, new QTableWidgetItem(year));
    grid->setItem(row, 1, new QTableWidgetItem(value));
}

/// A dialog that edits the project, and how the window opens it.
struct ProjectDialog {
    const char* name;
    const char* example;
    const char* objectName;
    std::function<void(MainWindow&)> open;
};

const ProjectDialog ProjectDialogs[] = {
    {"scenario", "coastal-town.pathway", "addScenarioForm",
     [](MainWindow& w) {
         w.setScreenMode(ScreenMode::ScenarioScreen);
         emit w.scenarioFrame()->valuesView()->horizontalHeader()->sectionClicked(1);
     }},
    {"scenario of a time column", "river-delta-timebased.pathway", "addScenarioForm",
     [](MainWindow& w) {
         w.setScreenMode(ScreenMode::ScenarioScreen);
         emit w.scenarioFrame()->valuesView()->horizontalHeader()->sectionClicked(2);
     }},
    {"timeframe", "coastal-town.pathway", "beginTimeDialog",
     [](MainWindow& w) {
         w.setScreenMode(ScreenMode::ScenarioScreen);
         trigger(w, "setBeginYearAction");
     }},
    {"time column", "river-delta-timebased.pathway", "timeColumnSettingsForm",
     [](MainWindow& w) {
         emit w.pathwaysPage()->actionGrid()->timeColumnHeaderClicked(0);
     }},
    {"cost column", "river-delta-timebased.pathway", "costColDialog",
     [](MainWindow& w) {
         emit w.pathwaysPage()->actionGrid()->costColumnHeaderClicked(0);
     }},
    {"map settings", "coastal-town.pathway", "settingsForm",
     [](MainWindow& w) {
         trigger(w, "settingsAction");
     }},
    {"benefit axis", "coastal-town.pathway", "minMaxDialog",
     [](MainWindow& w) {
         w.setScreenMode(ScreenMode::BenefitsScreen);
         w.benefitsFrame()->setBenefitsAxis();
     }},
};

} // namespace

class ScenariosTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { pinEnvironment(); }

    void okOnADialogLeftAsItWasIsNoStep_data()
    {
        QTest::addColumn<int>("dialog");
        for (int d = 0; d < int(std::size(ProjectDialogs)); ++d)
            QTest::newRow(ProjectDialogs[d].name) << d;
    }
    void okOnADialogLeftAsItWasIsNoStep()
    {
        QFETCH(int, dialog);
        const ProjectDialog& d = ProjectDialogs[dialog];
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        window.setCostsAnalysisVisible(true);
        QVERIFY(startWindow(window, QStringLiteral(VANTREL_EXAMPLES_DIR "/") +
                                        QString::fromLatin1(d.example)));
        const std::string before = window.project()->toFileBytes();
        dialogs.answerDialog(QString::fromLatin1(d.objectName), QStringLiteral("OK"));
        d.open(window);
        QVERIFY2(dialogs.allAnswered(), qPrintable(dialogs.unexpected().join(", ")));
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join(" / ")));
        QCOMPARE(window.session()->undoStack().count(), 0);
        QVERIFY(!window.session()->isModified());
        QCOMPARE(window.project()->toFileBytes(), before);
    }

    void scenarioIsAddedEditedAndDeletedAsSteps()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(
            startWindow(window, {}, QStringLiteral("Start with empty Pathway (Condition based)")));
        window.setScreenMode(ScreenMode::ScenarioScreen);
        const ScenarioTable& table = window.project()->scenarios();
        const int begin = table.beginYear();
        dialogs.answerDialog(QStringLiteral("addScenarioForm"), [begin](QDialog& d) {
            auto& form = static_cast<AddScenarioForm&>(d);
            form.findChild<QLineEdit*>(QStringLiteral("scenarioNameEdit"))->setText("Rise");
            typeRow(form, 0, {}, QStringLiteral("1"));
            typeRow(form, 1, QString::number(begin + 10), QStringLiteral("2"));
            typeRow(form, 2, QString::number(begin + 30), QStringLiteral("4"));
            findButton(&d, QStringLiteral("OK"))->click();
        });
        trigger(window, "addScenarioAction");
        QVERIFY(dialogs.allAnswered());
        QCOMPARE(table.scenarioCount(), 1);
        QCOMPARE(table.scenarioName(0), std::string("Rise"));
        QCOMPARE(table.scenarioValue(begin + 5, 0), 1.5);
        QVERIFY(!table.definedValue(0, begin + 20));
        QCOMPARE(table.lastRowWithData(0), 31);
        auto* frame = window.findChild<ScenarioFrame*>();
        QCOMPARE(frame->valuesView()->model()->columnCount(), 2);

        // A click on the caption edits it; a list with a bad row is refused whole.
        dialogs.answerDialog(QStringLiteral("addScenarioForm"), [](QDialog& d) {
            typeRow(static_cast<AddScenarioForm&>(d), 3, QStringLiteral("20x0"),
                    QStringLiteral("9"));
            findButton(&d, QStringLiteral("OK"))->click();
        });
        emit frame->valuesView()->horizontalHeader()->sectionClicked(1);
        QVERIFY(dialogs.allAnswered());
        QVERIFY(dialogs.messages().last().contains(QStringLiteral("20x0")));
        QCOMPARE(table.scenarioValue(begin + 5, 0), 1.5);

        // A parameter edited in its table is one step.
        QAbstractItemModel* parameters = frame->parametersView()->model();
        QVERIFY(parameters->setData(parameters->index(0, 1), 4.5, Qt::EditRole));
        QCOMPARE(table.scenarioDiscountRate(0), 4.5);
        window.session()->undoStack().undo();
        QCOMPARE(table.scenarioDiscountRate(0), 0.0);

        dialogs.answerDialog(QStringLiteral("deleteScenarioDialogForm"), QStringLiteral("OK"));
        trigger(window, "deleteScenarioAction");
        QCOMPARE(table.scenarioCount(), 0);
        window.session()->undoStack().undo();
        QCOMPARE(table.scenarioCount(), 1);
        window.session()->undoStack().undo();
        QCOMPARE(table.scenarioCount(), 0);
        QVERIFY(!window.session()->isModified());
    }

    void timeframeChangesAsOneStep()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(
            startWindow(window, {}, QStringLiteral("Start with empty Pathway (Condition based)")));
        window.setScreenMode(ScreenMode::ScenarioScreen);
        dialogs.answerDialog(QStringLiteral("beginTimeDialog"), [](QDialog& d) {
            d.findChild<QSpinBox*>(QStringLiteral("timeStepsEdit"))->setValue(180);
            findButton(&d, QStringLiteral("OK"))->click();
        });
        const int begin = window.project()->beginYear();
        trigger(window, "setBeginYearAction");
        QVERIFY(dialogs.allAnswered());
        QCOMPARE(window.project()->endYear(), begin + 180);
        window.session()->undoStack().undo();
        QCOMPARE(window.project()->endYear(), 2100);
    }

    void timeColumnIsAddedRenamedAndDeleted()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(startWindow(window, {}, QStringLiteral("Start with empty Pathway (Time based)")));
        window.setScreenMode(ScreenMode::ScenarioScreen);
        dialogs.answerText(QStringLiteral("Dry"));
        trigger(window, "addScenarioAction");
        const ElementsList& list = window.project()->elements();
        QCOMPARE(list.tippingTimeValuesCount(), 2);
        QCOMPARE(dialogs.offeredTexts().last(), QStringLiteral("Scenario1"));
        QCOMPARE(dialogs.messages().last(),
                 QStringLiteral("Extra column added in Pathways table for \"Dry\""));
        QCOMPARE(window.project()->scenarios().scenarioCount(), 2);

        dialogs.answerDialog(QStringLiteral("timeColumnSettingsForm"), [](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("columnNameEdit"))->setText("Wet");
            findButton(&d, QStringLiteral("OK"))->click();
        });
        emit window.pathwaysPage()->actionGrid()->timeColumnHeaderClicked(1);
        QCOMPARE(list.tippingTimeColumnCaptions(1), std::string("Wet"));

        dialogs.answerDialog(QStringLiteral("costColDialog"), QStringLiteral("OK"));
        emit window.pathwaysPage()->actionGrid()->addCostColumnRequested();
        QCOMPARE(window.project()->calculatedCostCols().size(), std::size_t{1});

        // The scenario screen's delete respects the cost column on the first column.
        dialogs.answerDialog(QStringLiteral("deleteScenarioDialogForm"), QStringLiteral("OK"));
        trigger(window, "deleteScenarioAction");
        QCOMPARE(list.tippingTimeValuesCount(), 2);
        QVERIFY(dialogs.messages().last().contains(QStringLiteral("cannot be deleted")));

        // The column a cost column uses cannot be deleted; the other one can.
        dialogs.answerDialog(QStringLiteral("timeColumnSettingsForm"),
                             QStringLiteral("Delete this Time Column"));
        emit window.pathwaysPage()->actionGrid()->timeColumnHeaderClicked(1);
        QCOMPARE(list.tippingTimeValuesCount(), 1);
        QCOMPARE(window.project()->scenarios().scenarioCount(), 1);
        QVERIFY(dialogs.allAnswered());

        QUndoStack& history = window.session()->undoStack();
        while (history.canUndo())
            history.undo();
        QCOMPARE(list.tippingTimeValuesCount(), 1);
        QVERIFY(!window.session()->isModified());
    }

    void exportWritesWhatTheCommandLineWrites()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        const QString file = QStringLiteral(VANTREL_EXAMPLES_DIR "/coastal-town.pathway");
        QVERIFY(startWindow(window, file));
        window.setScreenMode(ScreenMode::ScenarioScreen);
        QTemporaryDir out;
        const QString shown = out.filePath(QStringLiteral("screen.csv"));
        dialogs.answerSave(shown);
        trigger(window, "userExportAction");
        const QString written = out.filePath(QStringLiteral("cli.csv"));
        QProcess cli;
        cli.start(QStringLiteral(VANTREL_CLI),
                  {QStringLiteral("export"), QStringLiteral("scenarios"), file,
                   QStringLiteral("--out"), written});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        QFile a(shown);
        QFile b(written);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray bytes = a.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF,Moderate rise"));
        QCOMPARE(bytes, b.readAll());
    }
};

VANTREL_GUI_TEST_MAIN(ScenariosTest)
#include "scenarios_test.moc"
