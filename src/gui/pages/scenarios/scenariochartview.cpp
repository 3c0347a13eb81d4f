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

// The chart is moved in, then the accessible description is rebuilt from it at once, so a screen
// reader hears the new chart before it is painted. The layout is only marked stale here, because
// laying out needs the painting surface that exists only in paintEvent; update() then schedules
// that paint.
void ScenarioChartView::setChart(scenariochart::Chart chart)
{
    m_chart = std::move(chart);
    // What a screen reader says: the crossings (or tipping years), the curves' own values left
    // to the table beside.
    QStringList lines;
    // Indexes a chart list with the int indices stored in crossings and marks (condition, curve,
    // row, column), cast to the list's size type.
    const auto at = [](const auto& list, int i) -> const auto&
    {
        return list[static_cast<std::size_t>(i)];
    };
    // A condition-based chart is described by its crossings, any other by its time marks; the
    // counted list is the one read in the loop below.
    const std::size_t count =
        m_chart.conditionBased ? m_chart.crossings.size() : m_chart.marks.size();
    // At most DescribedLines entries are spelled out. With 75 crossings, lines are written for the
    // first 60 and the remaining 15 are summed up after the loop.
    for (std::size_t i = 0; i < count && i < DescribedLines; ++i) {
        if (m_chart.conditionBased) {
            const scenariochart::Crossing& x = m_chart.crossings[i];
            lines << QStringLiteral("%1 tips in %2 under %3")
                         .arg(toQString(at(m_chart.conditions, x.condition).caption))
                         .arg(x.year)
                         .arg(toQString(at(m_chart.curves, x.curve).caption));
        } else {
            const scenariochart::TimeMark& t = m_chart.marks[i];
            lines << QStringLiteral("%1 tips in %2 (%3)")
                         .arg(toQString(at(m_chart.rows, t.row)))
                         .arg(t.year)
                         .arg(toQString(at(m_chart.curves, t.column).caption));
        }
    }
    // Continuing the example, 75 > 60 adds "and 15 more"; with exactly 60 or fewer nothing is
    // added.
    if (count > DescribedLines)
        lines << QStringLiteral("and %1 more").arg(count - DescribedLines);
    setAccessibleDescription(lines.join(QStringLiteral("; ")));
    m_layoutStale = true;
    update();
}

// Hit-tests against m_layout, the layout of the last paint, so the answer matches what is on
// screen. No mark at the point gives an empty string, which event() takes as "hide the tooltip".
QString ScenarioChartView::markerTextAt(QPoint point) const
{
    const auto text = scenariochart::markerAt(m_chart, m_layout, point.x(), point.y());
    return text ? toQString(*text) : QString();
}

void ScenarioChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPainterSurface surface(painter);
    // Laid out again only when the chart or the size changed: a repaint only draws.
    if (m_layoutStale || m_layout.width != width() || m_layout.height != height()) {
        m_layout = scenariochart::layout(m_chart, surface, width(), height());
        m_layoutStale = false;
    }
    // Drawing always uses the stored layout, the same one markerTextAt hit-tests.
    scenariochart::draw(m_chart, m_layout, surface);
}

bool ScenarioChartView::event(QEvent* event)
{
    // Tooltips are answered here from the chart's own marks; returning true marks the event
    // handled so the base class shows nothing of its own.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // pos() is in widget coordinates, as the layout is; globalPos() only places the tip on
        // screen.
        const QString text = markerTextAt(help->pos());
        // An empty text hides a tip still showing from another mark.
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

} // namespace vantrel
