// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/scenarios/scenariochartview.h"

#include "qpaintersurface.h"
#include "widgets/widgetsupport.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace vantrel {

namespace {

/// A screen reader reads this many lines of the chart at most; the rest is counted.
constexpr std::size_t DescribedLines = 60;

} // namespace

ScenarioChartView::ScenarioChartView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("scenarioChart"));
    setAccessibleName(QStringLiteral("Scenario chart"));
    setMinimumSize(200, 150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ScenarioChartView::setChart(scenariochart::Chart chart)
{
    m_chart = std::move(chart);
    // What a screen reader says: the crossings (or tipping years), the curves' own values left
    // to the table beside.
    QStringList lines;
    std::size_t shown = 0;
    std::size_t more = 0;
    for (const std::string& line : scenariochart::describe(m_chart)) {
        if (line.starts_with("Scenario "))
            continue;
        if (shown < DescribedLines) {
            lines << toQString(line);
            ++shown;
        } else {
            ++more;
        }
    }
    if (more > 0)
        lines << QStringLiteral("and %1 more").arg(more);
    setAccessibleDescription(lines.join(QStringLiteral("; ")));
    update();
}

QString ScenarioChartView::markerTextAt(QPoint point) const
{
    const auto text = scenariochart::markerAt(m_layout, point.x(), point.y());
    return text ? toQString(*text) : QString();
}

void ScenarioChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPainterSurface surface(painter);
    m_layout = scenariochart::draw(m_chart, surface, width(), height());
}

bool ScenarioChartView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = markerTextAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

} // namespace vantrel
