// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/pathways/mappicture.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace vantrel {

MapPicture::MapPicture(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mapPicture"));
    // Taking focus on a click ends any edit in the properties grid before the click selects.
    setFocusPolicy(Qt::ClickFocus);
    // Qt need not clear the background before painting, because paintEvent covers the whole widget
    // with white before the map is drawn over it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapPicture::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Only the region Qt asks for is touched, even though the painter callback draws the whole
    // map.
    painter.setClipRegion(event->region());
    painter.fillRect(rect(), Qt::white);
    if (m_painter)
        m_painter(painter);
}

void MapPicture::mousePressEvent(QMouseEvent* event)
{
    emit pressed(event->position().toPoint());
}

void MapPicture::mouseReleaseEvent(QMouseEvent* event)
{
    emit released(event->position().toPoint());
}

void MapPicture::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit doubleClicked(event->position().toPoint());
}

bool MapPicture::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = m_toolTipText ? m_toolTipText(help->pos()) : QString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        // The tooltip event counts as handled either way; an empty text hides a tooltip left from
        // an earlier point.
        return true;
    }
    return QWidget::event(event);
}

} // namespace vantrel
