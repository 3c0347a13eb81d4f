// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/pathways/draghandle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <utility>

namespace vantrel {

namespace {

// Radius in pixels of the ring both kinds of handle draw around the point they belong to.
constexpr double RingRadius = 14.0;
constexpr double StrokeWidth = 3.0;

/// A double-headed arrow from `from` to `to`.
void drawArrow(QPainter& painter, QPointF from, QPointF to)
{
    painter.drawLine(from, to);
    // Unit vector along the line, so the arrowheads keep the same size whatever the arrow's
    // length; `normal` is it turned a quarter, giving the heads their width.
    const QPointF direction = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF normal(-direction.y(), direction.x());
    const double head = 7.0;
    // One head at each end: `back` points from the tip into the line, so each triangle is 7 × 1.4
    // = 9.8 pixels long and 14 pixels wide at its base, filled in the pen's colour.
    for (const auto& [tip, back] : {std::pair{from, direction}, std::pair{to, -direction}}) {
        QPainterPath path;
        path.moveTo(tip);
        path.lineTo(tip + back * head * 1.4 + normal * head);
        path.lineTo(tip + back * head * 1.4 - normal * head);
        path.closeSubpath();
        painter.fillPath(path, painter.pen().color());
    }
}

} // namespace

DragHandle::DragHandle(Kind kind, QWidget* picture) : QWidget(picture), m_kind(kind)
{
    // The object names let each kind of handle be found by name.
    setObjectName(kind == Kind::Row ? QStringLiteral("rowDragHandle")
                                    : QStringLiteral("tippingDragHandle"));
    // A row handle is 71 wide and 47 tall with a vertical arrow; a tipping-point handle is the
    // same box turned, 47 by 71, with a horizontal arrow.
    if (kind == Kind::Row) {
        setFixedSize(LongSide, ShortSide);
        setCursor(Qt::SizeVerCursor);
        setToolTip(QStringLiteral("Drag to move the element up or down"));
    } else {
        setFixedSize(ShortSide, LongSide);
        setCursor(Qt::SizeHorCursor);
        setToolTip(QStringLiteral("Drag to move the tipping point"));
    }
    // Only the arrow and the ring are painted; the map shows through the rest.
    setAttribute(Qt::WA_TranslucentBackground);
    // Hidden until the frame places it at a selected element.
    hide();
}

void DragHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(handleColor(), StrokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (m_kind == Kind::Row) {
        // The station lies at (width / 2 + 13, height / 2) of the handle.
        const QPointF station(LongSide / 2 + 13, ShortSide / 2);
        painter.drawEllipse(station, RingRadius, RingRadius);
        drawArrow(painter, QPointF(12, 4), QPointF(12, ShortSide - 4));
    } else {
        // The end of the line lies at (width / 2, height / 2 - 11) of the handle.
        const QPointF end(ShortSide / 2, LongSide / 2 - 11);
        painter.drawEllipse(end, RingRadius, RingRadius);
        drawArrow(painter, QPointF(4, LongSide - 12), QPointF(ShortSide - 4, LongSide - 12));
    }
}

// The handle is a child of the picture, so mapping to the parent turns a handle-local point into
// picture coordinates, the ones the map's layout uses.
QPoint DragHandle::toPicture(const QMouseEvent* event) const
{
    return mapToParent(event->position().toPoint());
}

void DragHandle::mousePressEvent(QMouseEvent* event)
{
    // Only the left button starts a drag; `m_dragging` is what lets moves through.
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    emit pressed(toPicture(event));
}

void DragHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        emit moved(toPicture(event));
}

void DragHandle::mouseReleaseEvent(QMouseEvent* event)
{
    // A release of another button leaves a left-button drag going.
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    emit released(toPicture(event));
}

} // namespace vantrel
