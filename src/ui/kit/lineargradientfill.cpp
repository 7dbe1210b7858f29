#include "ui/kit/lineargradientfill.h"

#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRendererInterface>
#include <QSGTexture>

#include <algorithm>
#include <cmath>

namespace
{

// The picture's longer side, in pixels. Stretching rounds each colour to a
// whole level at the picture's pixels first, so the edge between two levels
// follows the picture's grid in steps of the stretch: at under four screen
// pixels a step on a 1920-pixel window it stays as fine as the gradient's own
// banding, for 590 KiB a window.
constexpr int pictureSide = 512;

} // namespace

LinearGradientFill::LinearGradientFill(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

QPointF LinearGradientFill::start() const
{
    return m_start;
}

void LinearGradientFill::setStart(QPointF start)
{
    if (start == m_start)
        return;
    m_start = start;
    changed();
}

QPointF LinearGradientFill::end() const
{
    return m_end;
}

void LinearGradientFill::setEnd(QPointF end)
{
    if (end == m_end)
        return;
    m_end = end;
    changed();
}

QVariantList LinearGradientFill::colors() const
{
    return m_colors;
}

void LinearGradientFill::setColors(const QVariantList &colors)
{
    if (colors == m_colors)
        return;
    m_colors = colors;
    changed();
}

QList<qreal> LinearGradientFill::positions() const
{
    return m_positions;
}

void LinearGradientFill::setPositions(const QList<qreal> &positions)
{
    if (positions == m_positions)
        return;
    m_positions = positions;
    changed();
}

void LinearGradientFill::changed()
{
    m_pictureDirty = true;
    update();
    Q_EMIT gradientChanged();
}

void LinearGradientFill::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The picture follows the item's proportions; the stretch alone follows its size.
    if (newGeometry.size() != oldGeometry.size()) {
        m_pictureDirty = true;
        update();
    }
}

void LinearGradientFill::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // In software the picture is made at the device's pixels.
    if (change == ItemDevicePixelRatioHasChanged)
        update();
}

QImage LinearGradientFill::picture(QSizeF itemSize) const
{
    const qreal longer = std::max(itemSize.width(), itemSize.height());
    const QSize size(std::max(1, int(std::lround(pictureSide * itemSize.width() / longer))),
        std::max(1, int(std::lround(pictureSide * itemSize.height() / longer))));
    QImage image(size, QImage::Format_RGB32);
    // The picture's pixel i stands for the item at (i + 0.5) / size, as the
    // stretch samples it, so the gradient is laid over the picture unit for unit.
    QLinearGradient gradient(m_start.x() * size.width(), m_start.y() * size.height(),
        m_end.x() * size.width(), m_end.y() * size.height());
    const qsizetype stops = std::min(m_colors.size(), m_positions.size());
    for (qsizetype i = 0; i < stops; ++i)
        gradient.setColorAt(
            std::clamp(m_positions.at(i), 0.0, 1.0), m_colors.at(i).value<QColor>());
    if (stops == 0)
        gradient.setColorAt(0, Qt::black);
    QPainter painter(&image);
    painter.fillRect(image.rect(), gradient);
    return image;
}

QImage LinearGradientFill::stretchedPicture(QSizeF itemSize, qreal devicePixelRatio) const
{
    const QSize deviceSize = (itemSize * devicePixelRatio).toSize().expandedTo(QSize(1, 1));
    QImage image(deviceSize, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    // The same smooth stretch the renderer would make of the small picture.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), itemSize), picture(itemSize));
    return image;
}

QSGNode *LinearGradientFill::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    if (width() <= 0 || height() <= 0) {
        delete node;
        m_pictureDirty = true;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        m_pictureDirty = true;
    }
    const qreal devicePixelRatio = window()->effectiveDevicePixelRatio();
    if (devicePixelRatio != m_pictureDevicePixelRatio)
        m_pictureDirty = true;
    if (m_pictureDirty) {
        // A GPU stretches the small picture for free. The software renderer
        // would stretch it, filtering every pixel, again for each region it
        // repaints, each frame; stretched once here, each frame copies pixels,
        // for 4 bytes a device pixel (2.6 MiB for the main window, 7.9 MiB
        // for a break's 1920x1080 screen).
        const bool software
            = window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
        node->setTexture(window()->createTextureFromImage(
            software ? stretchedPicture(size(), devicePixelRatio) : picture(size())));
        m_pictureDevicePixelRatio = devicePixelRatio;
        m_pictureDirty = false;
    }
    node->setRect(boundingRect());
    return node;
}
