#pragma once

#include <QColor>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <array>

class ArcStroke;

// One quarter of an ArcStroke's square, a picture of its own: it draws the
// arc as its ArcStroke places it, seen through the quarter. Made and placed by
// its ArcStroke, which asks it to draw again only when what it shows changed.
class ArcStrokeQuarter : public QQuickPaintedItem
{
    Q_OBJECT

public:
    // `index`: 0 top right, then clockwise.
    ArcStrokeQuarter(ArcStroke &arc, int index);

    void paint(QPainter *painter) override;

private:
    ArcStroke &m_arc;
    const int m_index;
};

// An arc of a circle stroked with round caps: from twelve o'clock clockwise over
// `share` of the circle, centred in the item and reaching its edges with the
// outer half of the line. Painted pictures rather than a Shape: each change is
// drawn once and shown, where a Shape asks for a second frame after each change
// and, in software, is painted again on every frame of the window.
//
// The square is drawn as four quarter pictures that meet on whole device
// pixels. A step of the arc's end changes one quarter, so the window draws a
// quarter again, not the whole ring. Qt 6.4's raster painter hands a fill of
// 96 spans or more (about a row each; QT_THREAD_PARALLEL_FILLS in
// qdrawhelper.cpp) to a pool thread and waits for it, even with the one worker
// main() allows: the dashboard's whole ring, 140 rows, did so at each step,
// a quarter stays below it. Measured against one picture, the dashboard and
// the popover woke about one time a second less; a break cost the same.
class ArcStroke : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
    // 0..1 of the circle; outside that range the nearest end.
    Q_PROPERTY(qreal share READ share WRITE setShare NOTIFY shareChanged)

public:
    explicit ArcStroke(QQuickItem *parent = nullptr);

    QColor color() const;
    void setColor(const QColor &color);
    qreal lineWidth() const;
    void setLineWidth(qreal lineWidth);
    qreal share() const;
    void setShare(qreal share);

    // Draws the arc in this item's coordinates, over `share` of the circle.
    void drawArc(QPainter *painter, qreal share) const;
    // The share the quarter `index` (0 top right, then clockwise) draws: the
    // arc's share held within what that quarter can show, so a share moving
    // elsewhere leaves its picture as it is.
    qreal shareDrawnBy(int index) const;
    // The four quarter pictures, top right first, clockwise.
    const std::array<ArcStrokeQuarter *, 4> &quarters() const { return m_quarters; }

Q_SIGNALS:
    void colorChanged();
    void lineWidthChanged();
    void shareChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void updatePolish() override;

private:
    void redrawAll();

    QColor m_color {Qt::black};
    qreal m_lineWidth = 1;
    qreal m_share = 1;
    std::array<ArcStrokeQuarter *, 4> m_quarters {};
    std::array<qreal, 4> m_drawnShares {-1, -1, -1, -1};
    std::array<QRectF, 4> m_placed {};
};
