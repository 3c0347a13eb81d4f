// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "costs/costchart.h"
#include "picturewriter.h"
#include "widgets/page.h"

#include <QDialog>
#include <QMargins>
#include <QString>

class QButtonGroup;
class QChart;
class QChartView;
class QComboBox;
class QGraphicsTextItem;
class QListWidget;
class QTableView;
class QValueAxis;

namespace vantrel {

class CostHeaderModel;
class CostValuesModel;
class DialogProvider;
class NumberSpinBox;

/// "Graph Settings": the value axis scaled automatically or between a minimum and a maximum,
/// and the step between the labels of the time axis.
class GraphSettingsDialogForm : public QDialog {
    Q_OBJECT
public:
    explicit GraphSettingsDialogForm(DialogProvider& dialogs, QWidget* parent = nullptr);

    bool autoMinMax() const;
    void setAutoMinMax(bool autoMinMax);
    double minValue() const;
    void setMinValue(double value);
    double maxValue() const;
    void setMaxValue(double value);
    double bottomAxisDesiredIncrement() const;
    void setBottomAxisDesiredIncrement(double increment);

    void accept() override;

private:
    void updateEnabled();

    DialogProvider& m_dialogs;
    QButtonGroup* m_autoMaxRadioGroup = nullptr;
    NumberSpinBox* m_chartMin = nullptr;
    NumberSpinBox* m_chartMax = nullptr;
    NumberSpinBox* m_increment = nullptr;
};

/// The cost chart screen: for the selected element one line per scenario (tipping-time column in
/// a time-based project) through the quantity chosen, markers where the pathway's elements tip;
/// beside it the elements along the pathway, the scenarios' economic parameters (each edit one
/// undoable step) and the plotted values. A click on a parameter column's caption edits that
/// scenario or tipping-time column.
class CostsFrame : public Page {
    Q_OBJECT
public:
    explicit CostsFrame(PageContext& context, QWidget* parent = nullptr);
    ~CostsFrame() override;

    /// Says when there is nothing to chart yet: no time column, or no element selected.
    void arrived() override;

    costchart::CalculateMode calculationMode() const;
    void setCalculationMode(costchart::CalculateMode mode);
    bool autoMinMax() const { return m_autoMinMax; }
    void setAutoMinMax(bool autoMinMax) { m_autoMinMax = autoMinMax; }
    double chartMinValue() const { return m_chartMinValue; }
    double chartMaxValue() const { return m_chartMaxValue; }
    void setChartMinMax(double minValue, double maxValue);
    double bottomAxisIncrement() const { return m_bottomAxisIncrement; }

    /// "Set Min Max": the chart settings dialog.
    void settingsDialog();

    /// Asks for a file ("Save Cost-Benefit Chart": PNG or SVG) and writes the chart as shown.
    void exportScreen() override;
    /// How often the chart was computed.
    int chartCount() const { return m_chartCount; }
    /// Write the chart at its size on screen; throw FileError on failure.
    void saveImage(const QString& fileName, PictureFormat format);

    QChart* chart() const { return m_chart; }
    /// The note at the chart's foot on lines it can hardly draw; empty when there is none.
    QString chartNote() const;
    QComboBox* calculationComboBox() const { return m_calculation; }
    QTableView* headerView() const { return m_headerView; }
    QTableView* valueView() const { return m_valueView; }
    QListWidget* pathwayList() const { return m_pathway; }
    GraphSettingsDialogForm* settingsForm() const { return m_settingsForm; }

protected:
    void draw() override;
    bool shows(const ProjectChange& change) const override;

private:
    /// Rebuilds the chart, the pathway list and the values table from the project.
    void drawCostChart();
    /// Thins out the year labels to what the plot's width holds, and leaves room for the rings
    /// at the first and last year.
    void fitTimeAxis();
    void editColumn(int timeColumn);
    /// Puts the note above the credit and makes room for it below the legend.
    void placeNote();
    void drawElementSelector(const Element* selected);
    void copyEntireGrid();

    QChart* m_chart = nullptr;
    /// The chart's time axis, owned by the chart; none between charts.
    QValueAxis* m_timeAxis = nullptr;
    QChartView* m_chartView = nullptr;
    QGraphicsTextItem* m_note = nullptr;
    QMargins m_plainMargins;
    QComboBox* m_calculation = nullptr;
    QListWidget* m_pathway = nullptr;
    CostHeaderModel* m_headerModel = nullptr;
    CostValuesModel* m_valuesModel = nullptr;
    QTableView* m_headerView = nullptr;
    QTableView* m_valueView = nullptr;
    GraphSettingsDialogForm* m_settingsForm = nullptr;
    bool m_autoMinMax = true;
    double m_chartMinValue = 0.0;
    double m_chartMaxValue = 0.0;
    double m_bottomAxisIncrement = 25.0;
    int m_chartCount = 0;
};

} // namespace vantrel
