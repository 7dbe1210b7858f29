#include "ui/kit/arcstroke.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

ArcStroke::ArcStroke(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

QColor ArcStroke::color() const
{
    return m_color;
}

void ArcStroke::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

qreal ArcStroke::lineWidth() const
{
    return m_lineWidth;
}

void ArcStroke::setLineWidth(qreal lineWidth)
{
    if (lineWidth == m_lineWidth)
        return;
    m_lineWidth = lineWidth;
    update();
    Q_EMIT lineWidthChanged();
}

qreal ArcStroke::share() const
{
    return m_share;
}

void ArcStroke::setShare(qreal share)
{
    if (std::isnan(share))
        share = 0;
    share = std::clamp(share, 0.0, 1.0);
    if (share == m_share)
        return;
    m_share = share;
    update();
    Q_EMIT shareChanged();
}

void ArcStroke::paint(QPainter *painter)
{
    if (m_share <= 0 || m_lineWidth <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_lineWidth, Qt::SolidLine, Qt::RoundCap);
    painter->setPen(pen);
    const qreal inset = m_lineWidth / 2;
    const QRectF circle = boundingRect().adjusted(inset, inset, -inset, -inset);
    // Qt's angles are sixteenths of a degree, anticlockwise from three o'clock.
    constexpr int twelveOClock = 90 * 16;
    const int span = -int(std::lround(m_share * 360 * 16));
    painter->drawArc(circle, twelveOClock, span);
}
