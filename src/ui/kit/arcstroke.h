#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// An arc of a circle stroked with round caps: from twelve o'clock clockwise over
// `share` of the circle, centred in the item and reaching its edges with the
// outer half of the line. A painted item rather than a Shape: each change is
// one picture drawn once and shown, where a Shape asks for a second frame after
// each change and, in software, is painted again on every frame of the window.
class ArcStroke : public QQuickPaintedItem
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

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void colorChanged();
    void lineWidthChanged();
    void shareChanged();

private:
    QColor m_color {Qt::black};
    qreal m_lineWidth = 1;
    qreal m_share = 1;
};
