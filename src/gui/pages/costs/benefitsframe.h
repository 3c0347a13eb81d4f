// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/page.h"

#include <QChartView>
#include <QDialog>

class QLineEdit;
class QPushButton;
class QLineSeries;
class QScatterSeries;
class QSpinBox;
class QTableView;
class QValueAxis;

namespace vantrel {

class BenefitValuesModel;
class DialogProvider;
class NumberSpinBox;
class WholeNumberSpinBox;

/// "Benefits Axis Settings": the minimum and maximum of the benefits axis, whole numbers; OK
/// only while the maximum is larger than the minimum.
class MinMaxDialog : public QDialog {
    Q_OBJECT
public:
    explicit MinMaxDialog(DialogProvider& dialogs, QWidget* parent = nullptr);
    double minValue() const;
    double maxValue() const;
    void setMinValue(double value);
    void setMaxValue(double value);
    QPushButton* okButton() const { return m_ok; }

    /// Refuses a text that is not a whole number with a message; the dialog stays open.
    void accept() override;

private:
    void okActionUpdate();

    DialogProvider& m_dialogs;
    NumberSpinBox* m_min = nullptr;
    NumberSpinBox* m_max = nullptr;
    QPushButton* m_ok = nullptr;
};

/// The chart of the benefit curve: a step's point follows the mouse while dragged, and the
/// whole drag is one undoable step.
class BenefitChartView : public QChartView {
    Q_OBJECT
public:
    BenefitChartView(QChart* chart, QWidget* parent = nullptr);
    void setContext(PageContext* context);
    void setPoints(QScatterSeries* points) { m_points = points; }
    /// Index of the step being dragged; -1 when none.
    int valueIndex() const { return m_valueIndex; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PageContext* m_context = nullptr;
    QScatterSeries* m_points = nullptr;
    int m_valueIndex = -1;
    int m_gesture = 0;
};

/// The benefit curve screen: the benefits axis, the number of steps, the table of step
/// benefits and the curve with its draggable points. Every change is one undoable step.
class BenefitsFrame : public Page {
    Q_OBJECT
public:
    explicit BenefitsFrame(PageContext& context, QWidget* parent = nullptr);
    ~BenefitsFrame() override;

    bool showsElementChooser() const override { return false; }

    /// Captions, axes and step conditions after the map's range, then the curve.
    void updateFrame();
    /// "Set": asks for the benefits axis.
    void setBenefitsAxis();

    QChart* chart() const { return m_chart; }
    BenefitChartView* chartView() const { return m_chartView; }
    WholeNumberSpinBox* stepsSpinBox() const { return m_steps; }
    QTableView* valuesView() const { return m_values; }
    MinMaxDialog* minMaxDialog() const { return m_minMaxDialog; }

protected:
    void draw() override;
    bool shows(const ProjectChange& change) const override;
    bool showsSelection() const override { return false; }

private:
    void stepsChanged(int steps);

    QLineEdit* m_minimum = nullptr;
    QLineEdit* m_maximum = nullptr;
    WholeNumberSpinBox* m_steps = nullptr;
    BenefitValuesModel* m_model = nullptr;
    QTableView* m_values = nullptr;
    QChart* m_chart = nullptr;
    BenefitChartView* m_chartView = nullptr;
    QLineSeries* m_curve = nullptr;
    QScatterSeries* m_points = nullptr;
    QValueAxis* m_conditionAxis = nullptr;
    QValueAxis* m_benefitsAxis = nullptr;
    MinMaxDialog* m_minMaxDialog = nullptr;
};

} // namespace vantrel
