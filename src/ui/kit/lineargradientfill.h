#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// An opaque linear gradient filling the item, for window backdrops. It is drawn
// as a smaller picture of the gradient stretched over the item with smooth
// filtering: the gradient is linear between its stops, so the stretched picture
// shows the same colours, and every renderer draws it as an ordinary picture,
// only where something changed. A Shape's gradient is a node the software
// renderer cannot see into: it paints it again and sends the whole window to
// the screen on every frame, however small the change that caused the frame.
class LinearGradientFill : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // Where the gradient starts and ends, in units of the item's size (0..1
    // from the left and from the top).
    Q_PROPERTY(QPointF start READ start WRITE setStart NOTIFY gradientChanged)
    Q_PROPERTY(QPointF end READ end WRITE setEnd NOTIFY gradientChanged)
    // The colours, opaque, and their positions along the gradient (0..1), one
    // for each colour.
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY gradientChanged)
    Q_PROPERTY(QList<qreal> positions READ positions WRITE setPositions NOTIFY gradientChanged)

public:
    explicit LinearGradientFill(QQuickItem *parent = nullptr);

    QPointF start() const;
    void setStart(QPointF start);
    QPointF end() const;
    void setEnd(QPointF end);
    QVariantList colors() const;
    void setColors(const QVariantList &colors);
    QList<qreal> positions() const;
    void setPositions(const QList<qreal> &positions);

    // The picture that is stretched over an item of `itemSize`.
    QImage picture(QSizeF itemSize) const;
    // That picture stretched once over an item of `itemSize` at the device's
    // pixels, as the software renderer draws it without filtering again.
    QImage stretchedPicture(QSizeF itemSize, qreal devicePixelRatio) const;

Q_SIGNALS:
    void gradientChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void changed();

    QPointF m_start {0, 0};
    QPointF m_end {0, 1};
    QVariantList m_colors;
    QList<qreal> m_positions;
    // The picture is drawn again on the next frame.
    bool m_pictureDirty = true;
    // The device pixel ratio the picture was made for.
    qreal m_pictureDevicePixelRatio = 0;
};
