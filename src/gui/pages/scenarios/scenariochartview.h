// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scenarios/scenariochart.h"

#include <QWidget>

namespace vantrel {

/// The scenario chart on screen: the core's chart drawn on the widget as every export draws it.
/// Pointing at a mark shows what it stands for; a screen reader reads the crossings.
class ScenarioChartView : public QWidget {
    Q_OBJECT
public:
    explicit ScenarioChartView(QWidget* parent = nullptr);

    /// Shows `chart` from now on.
    void setChart(scenariochart::Chart chart);
    const scenariochart::Chart& chart() const { return m_chart; }
    /// Where the chart was drawn last: its marks and scales.
    const scenariochart::Layout& chartLayout() const { return m_layout; }
    /// The text of the mark at a point of the widget, as its tooltip shows it.
    QString markerTextAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    scenariochart::Chart m_chart;
    scenariochart::Layout m_layout;
    bool m_layoutStale = true;
};

} // namespace vantrel
