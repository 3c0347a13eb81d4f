// SPDX-License-Identifier: GPL-3.0-or-later
// The cost chart and the benefit curve screens.
#include "editsession.h"
#include "guitest.h"
#include "mapfixtures.h"
#include "pages/costs/benefitsframe.h"
#include "pages/costs/costsframe.h"
#include "project/project.h"
#include "shell/mainwindow.h"
#include "widgets/numberentry.h"

#include <QAbstractButton>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLegendMarker>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QValueAxis>
#include <QXYSeries>
#include <QtTest>
#include <cmath>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Joins the examples folder, fixed at build time, with a file name.
QString examplePath(const QString& name)
{
    return QStringLiteral(VANTREL_EXAMPLES_DIR "/") + name;
}

// Selects each element whose caption matches exactly. If nothing matches, no select call is made
// and the current selection stays.
void select(MainWindow& window, const std::string& caption)
{
    const ElementsList& list = window.project()->elements();
    for (int i = 0; i < list.count(); ++i)
        if (list.elements(i).caption() == caption)
            test::select(window, &list.elements(i));
}

QValueAxis* axis(QChart* chart, Qt::Alignment alignment)
{
    // Left alignment asks for the vertical axes; any other alignment asks for the horizontal ones.
    // The result is null when there is no axis or the first one is not a value axis.
    const auto axes = chart->axes(alignment == Qt::AlignLeft ? Qt::Vertical : Qt::Horizontal);
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.first());
}

/// Fills the chart settings dialog and presses OK.
FakeDialogs::DialogHandler fillChartSettings(bool autoMinMax, double min, double max, double step)
{
    // The handler captures by value, so it stays valid after the caller's locals are gone. It
    // casts the dialog to the settings form, so it must be registered only under that form's name.
    return [=](QDialog& dialog) {
        auto& form = static_cast<GraphSettingsDialogForm&>(dialog);
        form.setAutoMinMax(autoMinMax);
        form.setMinValue(min);
        form.setMaxValue(max);
        form.setBottomAxisDesiredIncrement(step);
        // accept() returns an Accepted result only if the form takes the values. The rejected data
        // rows rely on this to check that the result stays unaccepted.
        form.accept();
    };
}

} // namespace

class CostsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { pinEnvironment(); }

    // Every test starts on a fresh window with the river-delta example open, one pathway selected
    // and the costs screen showing.
    void init()
    {
        m_dialogs = std::make_unique<FakeDialogs>();
        m_window = std::make_unique<MainWindow>(m_dialogs.get());
        QVERIFY(
            startWindow(*m_window, examplePath(QStringLiteral("river-delta-timebased.pathway"))));
        select(*m_window, "Retention, then room for the river");
        m_window->setScreenMode(ScreenMode::CostsScreen);
    }
    void cleanup()
    {
        // The window is given the dialogs' pointer, so it is destroyed first. Resetting the
        // dialogs first would leave the window pointing at freed memory.
        m_window.reset();
        m_dialogs.reset();
    }

    void aLineWithoutPresentValuesAfterTheBeginYearIsExplained()
    {
        // A discount rate of -100 % read from a file: the begin year's present value (a factor
        // of 1) is drawn, the later ones are not defined, and the chart's foot says so.
        QFile example(examplePath(QStringLiteral("river-delta-timebased.pathway")));
        QVERIFY(example.open(QIODevice::ReadOnly));
        // Replaces only the last occurrence of the rate element. Its scenario is the one the note
        // below names. The file is then written to a temporary folder.
        QByteArray bytes = example.readAll();
        const QByteArray rate("<discountrate>4</discountrate>");
        bytes.replace(bytes.lastIndexOf(rate), rate.size(), "<discountrate>-100</discountrate>");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("rate.pathway"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        // Replaces the window set up in init, using the same dialogs. The new window opens the
        // edited copy.
        m_window = std::make_unique<MainWindow>(m_dialogs.get());
        QVERIFY(startWindow(*m_window, path));
        select(*m_window, "Retention, then room for the river");
        m_window->setScreenMode(ScreenMode::CostsScreen);
        // The first calculation shows costs per year and needs no note. The second shows present
        // values, and only there does the undefined rate need explaining.
        QVERIFY(costs()->chartNote().isEmpty());
        costs()->calculationComboBox()->setCurrentIndex(1);
        QCOMPARE(
            costs()->chartNote(),
            QStringLiteral("\"Extreme climate\" is drawn for the begin year only: its discount "
                           "rate of -100 % leaves present values undefined after it."));
        // The third series belongs to the scenario with the refused rate. It holds one point, for
        // the begin year, and the table's first row still has its value.
        auto* extreme = qobject_cast<QXYSeries*>(costs()->chart()->series().at(2));
        QVERIFY(extreme);
        QCOMPARE(extreme->count(), 1);
        QCOMPARE(costs()->valueView()->model()->index(0, 2).data().toString().isEmpty(), false);
        costs()->calculationComboBox()->setCurrentIndex(0);
        QVERIFY(costs()->chartNote().isEmpty());
    }

    void chartHasALineAndMarkersPerColumn()
    {
        QVERIFY(m_dialogs->messages().isEmpty());
        QChart* chart = costs()->chart();
        QCOMPARE(chart->title(), QStringLiteral("Retention, then room for the river"));
        QCOMPARE(chart->series().size(), 4);
        // The window is shown and exposed before the legend is counted, because the visibility of
        // each marker is settled only once the chart is laid out.
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        int legendEntries = 0;
        for (QLegendMarker* marker : chart->legend()->markers())
            legendEntries += marker->isVisible() ? 1 : 0;
        // Four series are drawn but only two appear in the legend, so the other two are hidden
        // from it.
        QCOMPARE(legendEntries, 2);
        // Markers where the current situation, the retention basins and the pathway tip.
        auto* markers = qobject_cast<QScatterSeries*>(chart->series().at(1));
        QVERIFY(markers);
        QCOMPARE(markers->count(), 3);
        const Project& project = *m_window->project();
        // The value table has one row per project year, both ends included.
        QCOMPARE(costs()->valueView()->model()->rowCount(),
                 project.endYear() - project.beginYear() + 1);
        QCOMPARE(axis(chart, Qt::AlignLeft)->titleText(), QStringLiteral("Costs per year"));
        costs()->calculationComboBox()->setCurrentIndex(1);
        QCOMPARE(axis(chart, Qt::AlignLeft)->titleText(), QStringLiteral("PV Costs"));
        // The pathway's elements, first to last; a click charts another.
        QListWidget* pathway = costs()->pathwayList();
        QCOMPARE(pathway->count(), 3);
        QCOMPARE(pathway->item(0)->text(), QStringLiteral("Current Situation"));
        // Emitting itemClicked on the second entry retitles the chart with that element's caption.
        emit pathway->itemClicked(pathway->item(1));
        QCOMPARE(chart->title(), QStringLiteral("Retention basins"));
    }

    void screenWarnsWithoutElementOrTimeframe()
    {
        // Moves to another screen first, so that returning to the costs screen runs its entry
        // check with no selection, which shows the message once.
        m_window->setScreenMode(ScreenMode::FullScreenGraph);
        select(*m_window, nullptr);
        m_window->setScreenMode(ScreenMode::CostsScreen);
        QCOMPARE(m_dialogs->messages(),
                 QStringList{
                     QStringLiteral("No element selected for cost analysis. Select an element.")});
        QCOMPARE(costs()->chart()->title(), QStringLiteral("[none]"));
        QVERIFY(costs()->chart()->series().isEmpty());

        auto project = conditionProject();
        QTemporaryDir dir;
        m_window = std::make_unique<MainWindow>(m_dialogs.get());
        // The condition-based fixture has no timeframe, so entering the costs screen warns about
        // it. Messages build up across windows, which is why only the last one is compared.
        QVERIFY(startWindow(*m_window, saveFixture(*project, dir, QStringLiteral("c.pathway"))));
        m_window->setScreenMode(ScreenMode::CostsScreen);
        QCOMPARE(m_dialogs->messages().last(),
                 QStringLiteral("No timeframe defined for cost analysis. Add a scenario to link "
                                "conditions to time."));
    }

    void parameterEditIsOneStepAndBadRatesAreRefused()
    {
        QAbstractItemModel* header = costs()->headerView()->model();
        const QModelIndex discount = header->index(0, 2); // the second column's discount rate
        const double before = discount.data(Qt::EditRole).toDouble();
        // Editing through the header model writes the second scenario's rate and pushes one
        // command.
        QVERIFY(header->setData(discount, 7.5, Qt::EditRole));
        QCOMPARE(m_window->project()->scenarios().scenarioDiscountRate(1), 7.5);
        QCOMPARE(m_window->session()->undoStack().count(), 1);
        // setData returns false for the refused rate. One message is shown, the stored rate keeps
        // 7.5, and no command is added.
        QVERIFY(!header->setData(discount, -100.0, Qt::EditRole));
        QCOMPARE(m_dialogs->messages().size(), 1);
        QCOMPARE(m_window->project()->scenarios().scenarioDiscountRate(1), 7.5);
        m_window->session()->undoStack().undo();
        QCOMPARE(m_window->project()->scenarios().scenarioDiscountRate(1), before);
    }

    void chartSettings_data()
    {
        QTest::addColumn<bool>("autoMinMax");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("step");
        QTest::addColumn<bool>("accepted");
        // Equal bounds are accepted and still give an axis of some height. Max below min, or an
        // increment of zero, is rejected with a message.
        QTest::newRow("fixed bounds") << false << -10.0 << 50.0 << 10.0 << true;
        QTest::newRow("equal bounds") << false << 10.0 << 10.0 << 25.0 << true;
        QTest::newRow("max below min") << false << 10.0 << 5.0 << 25.0 << false;
        QTest::newRow("no increment") << true << 0.0 << 0.0 << 0.0 << false;
        // Thousands of labels would overlap: a multiple of the increment that fits is shown.
        QTest::newRow("tiny increment") << false << 0.0 << 10.0 << 0.01 << true;
    }
    void chartSettings()
    {
        QFETCH(bool, autoMinMax);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, step);
        QFETCH(bool, accepted);
        // The handler fills the form and presses OK. When the row expects a rejection, it also
        // checks that the dialog did not end as accepted.
        m_dialogs->answerDialog(QStringLiteral("graphSettingsDialogForm"), [&](QDialog& dialog) {
            fillChartSettings(autoMinMax, min, max, step)(dialog);
            if (!accepted)
                QVERIFY(dialog.result() != QDialog::Accepted);
        });
        costs()->findChild<QPushButton*>(QStringLiteral("setMinMaxButton"))->click();
        // A rejection produces exactly one message; an accepted row produces none.
        QCOMPARE(m_dialogs->messages().size(), accepted ? 0 : 1);
        QValueAxis* values = axis(costs()->chart(), Qt::AlignLeft);
        if (accepted && !autoMinMax) {
            QCOMPARE(costs()->autoMinMax(), false);
            // The value axis must span at least the requested range. With equal bounds of 10 it
            // still has max above min.
            QVERIFY(values->max() > values->min()); // equal bounds still draw
            QVERIFY(values->min() <= min && values->max() >= max);
            const QValueAxis* time = axis(costs()->chart(), Qt::AlignBottom);
            // The shown tick interval must be a whole multiple of the requested increment, within
            // 1e-6. For example, 0.01 can become 10 but not 0.015.
            const double multiple = time->tickInterval() / step;
            QVERIFY(multiple >= 1.0 && std::abs(multiple - std::round(multiple)) < 1e-6);
            // Each label, a year of four figures, has the room it needs.
            const double labels = (time->max() - time->min()) / time->tickInterval() + 1;
            QVERIFY2(labels * 30 <= costs()->chart()->plotArea().width() + 30,
                     qPrintable(QString::number(labels)));
            // An increment of 10 or more already fits, so it is kept exactly.
            if (step >= 10)
                QCOMPARE(time->tickInterval(), step);
        } else if (!accepted) {
            // After a rejection the frame keeps automatic bounds and an increment of 25.
            QCOMPARE(costs()->autoMinMax(), true);
            QCOMPARE(costs()->bottomAxisIncrement(), 25.0);
        }
    }

    void captionClickEditsTheTimeColumn()
    {
        // Clicking header section 1 must open the time column settings. allAnswered then proves
        // that the dialog ran, and it is cancelled.
        m_dialogs->answerDialog(QStringLiteral("timeColumnSettingsForm"), QStringLiteral("Cancel"));
        emit costs()->headerView()->horizontalHeader()->sectionClicked(1);
        QVERIFY(m_dialogs->allAnswered());
    }

    void exportsPngAndSvg_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("mark");
        // The filter index picks the format. With the SVG filter and a .txt name, the file is
        // written as chart.SVG, so the filter's extension replaces the one typed.
        QTest::newRow("PNG") << 0 << "chart.png"
                             << "chart.png" << QByteArray("\x89PNG");
        QTest::newRow("SVG over .txt") << 1 << "chart.txt"
                                       << "chart.SVG" << QByteArray("<svg");
    }
    void exportsPngAndSvg()
    {
        QFETCH(int, filter);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(QByteArray, mark);
        QTemporaryDir out;
        m_dialogs->answerSave(out.filePath(chosen), filter);
        m_window->findChild<QAction*>(QStringLiteral("userExportAction"))->trigger();
        QVERIFY(m_dialogs->allAnswered());
        QFile file(out.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Checks only for the format's mark inside the file, not the whole image.
        QVERIFY(file.readAll().contains(mark));
        QCOMPARE(m_dialogs->requests().back().caption, QStringLiteral("Save Cost-Benefit Chart"));
    }

    void benefitCurveDragIsOneStep()
    {
        m_window->setScreenMode(ScreenMode::BenefitsScreen);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        BenefitChartView* view = benefits()->chartView();
        auto* points = qobject_cast<QScatterSeries*>(benefits()->chart()->series().at(1));
        const BenefitCurve& curve = m_window->project()->benefits();
        const double before = curve.stepBenefit(2);
        // Maps the third point from chart values to scene coordinates and then to view
        // coordinates, so the press lands on that point.
        const QPoint from =
            view->mapFromScene(benefits()->chart()->mapToPosition(points->at(2), points));
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
        QCOMPARE(view->valueIndex(), 2);
        // Three moves with the left button held go 10, 20 and 40 pixels upward, and the release
        // happens at the last one. Upward means a higher value.
        for (int dy : {10, 20, 40}) {
            QMouseEvent move(QEvent::MouseMove, from - QPoint(0, dy),
                             view->viewport()->mapToGlobal(from - QPoint(0, dy)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &move);
        }
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, from - QPoint(0, 40));
        QVERIFY(curve.stepBenefit(2) > before);
        QCOMPARE(points->at(2).y(), curve.stepBenefit(2));
        // The whole drag is one command, however many moves it takes, and one undo restores the
        // earlier benefit.
        QCOMPARE(m_window->session()->undoStack().count(), 1);
        m_window->session()->undoStack().undo();
        QCOMPARE(curve.stepBenefit(2), before);
    }

    void benefitStepsAndAxis()
    {
        m_window->setScreenMode(ScreenMode::BenefitsScreen);
        const BenefitCurve& curve = m_window->project()->benefits();
        const int steps = curve.nrOfSteps();
        const double last = curve.stepBenefit(steps);
        // Adding two steps gives each new step the last step's benefit. The table then has steps +
        // 3 rows.
        benefits()->stepsSpinBox()->setValue(steps + 2);
        QCOMPARE(curve.nrOfSteps(), steps + 2);
        QCOMPARE(curve.stepBenefit(steps + 2), last);
        QCOMPARE(benefits()->valuesView()->model()->rowCount(), steps + 3);

        m_dialogs->answerDialog(QStringLiteral("minMaxDialog"), [](QDialog& dialog) {
            auto& form = static_cast<MinMaxDialog&>(dialog);
            form.setMinValue(7);
            form.setMaxValue(7);
            // Equal minimum and maximum disable OK. A larger maximum enables it again.
            QVERIFY(!form.okButton()->isEnabled());
            form.setMaxValue(300);
            QVERIFY(form.okButton()->isEnabled());
            form.okButton()->click();
        });
        benefits()->setBenefitsAxis();
        QCOMPARE(curve.benefitsMinValue(), 7.0);
        QCOMPARE(curve.benefitsMaxValue(), 300.0);
        QCOMPARE(axis(benefits()->chart(), Qt::AlignLeft)->max(), 300.0);
        // The step count and the axis change are separate commands. Undoing both restores the step
        // count, updates the spin box and leaves the session clean.
        QCOMPARE(m_window->session()->undoStack().count(), 2);
        m_window->session()->undoStack().undo();
        m_window->session()->undoStack().undo();
        QCOMPARE(curve.nrOfSteps(), steps);
        QCOMPARE(benefits()->stepsSpinBox()->value(), steps);
        QVERIFY(!m_window->session()->isModified());
    }

private:
    // Both accessors read through the current window, so they still work after a test replaces
    // m_window.
    CostsFrame* costs() const { return m_window->costsFrame(); }
    BenefitsFrame* benefits() const { return m_window->benefitsFrame(); }

    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

VANTREL_GUI_TEST_MAIN(CostsTest)
#include "costs_test.moc"
