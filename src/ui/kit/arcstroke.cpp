#include "ui/kit/arcstroke.h"

#include <QPainter>
#include <QPen>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <numbers>

ArcStrokeQuarter::ArcStrokeQuarter(ArcStroke &arc, int index)
    : QQuickPaintedItem(&arc)
    , m_arc(arc)
    , m_index(index)
{
    setAntialiasing(true);
}

void ArcStrokeQuarter::paint(QPainter *painter)
{
    painter->translate(-position());
    m_arc.drawArc(painter, m_arc.shareDrawnBy(m_index));
}

ArcStroke::ArcStroke(QQuickItem *parent)
    : QQuickItem(parent)
{
    for (int i = 0; i < 4; ++i)
        m_quarters[i] = new ArcStrokeQuarter(*this, i);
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
    redrawAll();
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
    redrawAll();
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
    for (int i = 0; i < 4; ++i) {
        const qreal drawn = shareDrawnBy(i);
        if (drawn != m_drawnShares[i]) {
            m_drawnShares[i] = drawn;
            m_quarters[i]->update();
        }
    }
    // The ring may have moved by part of a pixel since the quarters were placed.
    polish();
    Q_EMIT shareChanged();
}

void ArcStroke::drawArc(QPainter *painter, qreal share) const
{
    if (share <= 0 || m_lineWidth <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_color, m_lineWidth, Qt::SolidLine, Qt::RoundCap));
    const qreal inset = m_lineWidth / 2;
    const QRectF circle = boundingRect().adjusted(inset, inset, -inset, -inset);
    // Qt's angles are sixteenths of a degree, anticlockwise from three o'clock.
    constexpr int twelveOClock = 90 * 16;
    painter->drawArc(circle, twelveOClock, -int(std::lround(share * 360 * 16)));
}

qreal ArcStroke::shareDrawnBy(int index) const
{
    if (m_share <= 0 || m_lineWidth <= 0)
        return 0;
    // How far past a quarter's edge the arc's end still reaches into it: half
    // the line for the round cap, two pixels for its antialiased rim and for
    // the split lying up to half a device pixel off the centre.
    const qreal radius = (std::min(width(), height()) - m_lineWidth) / 2;
    const qreal reach = m_lineWidth / 2 + 2;
    const qreal margin = radius > reach ? std::asin(reach / radius) / (2 * std::numbers::pi) : 0.25;
    const qreal from = std::max(0.0, index * 0.25 - margin);
    const qreal to = std::min(1.0, (index + 1) * 0.25 + margin);
    return std::clamp(m_share, from, to);
}

void ArcStroke::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    redrawAll();
}

void ArcStroke::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        polish();
}

// The quarters meet on a whole device pixel near the centre and each starts
// on a whole device pixel, so their pictures are shown unscaled, side by
// side, whatever part of a pixel the ring itself sits at.
void ArcStroke::updatePolish()
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
    const QPointF origin = mapToScene(QPointF(0, 0)) * ratio;
    const qreal left = std::floor(origin.x());
    const qreal top = std::floor(origin.y());
    const qreal right = std::ceil(origin.x() + width() * ratio);
    const qreal bottom = std::ceil(origin.y() + height() * ratio);
    const qreal middleX = std::clamp(std::round(origin.x() + width() * ratio / 2), left, right);
    const qreal middleY = std::clamp(std::round(origin.y() + height() * ratio / 2), top, bottom);
    const auto place = [&](qreal x0, qreal y0, qreal x1, qreal y1) {
        return QRectF((x0 - origin.x()) / ratio, (y0 - origin.y()) / ratio, (x1 - x0) / ratio,
            (y1 - y0) / ratio);
    };
    const std::array<QRectF, 4> places {
        place(middleX, top, right, middleY),
        place(middleX, middleY, right, bottom),
        place(left, middleY, middleX, bottom),
        place(left, top, middleX, middleY),
    };
    for (int i = 0; i < 4; ++i) {
        if (places[i] == m_placed[i])
            continue;
        m_placed[i] = places[i];
        m_quarters[i]->setPosition(places[i].topLeft());
        m_quarters[i]->setSize(places[i].size());
        m_quarters[i]->update();
    }
}

void ArcStroke::redrawAll()
{
    for (int i = 0; i < 4; ++i) {
        m_drawnShares[i] = shareDrawnBy(i);
        m_quarters[i]->update();
    }
    polish();
}
