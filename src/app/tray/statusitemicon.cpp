#include "app/tray/statusitemicon.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace
{

// The symbols are drawn as outlines in a 16 x 16 box centred in the 18 x 18
// slot, which itself starts 1 px in from the left edge.
constexpr QRectF kSymbolBox(2.0, 1.0, 16.0, 16.0);

QPainterPath eyeOutline(const QRectF &box)
{
    const qreal midY = box.center().y();
    QPainterPath path(QPointF(box.left(), midY));
    path.quadTo(QPointF(box.center().x(), box.top() + 1.0), QPointF(box.right(), midY));
    path.quadTo(QPointF(box.center().x(), box.bottom() - 1.0), QPointF(box.left(), midY));
    return path;
}

void drawEye(QPainter &painter, const QRectF &box)
{
    painter.drawPath(eyeOutline(box));
    painter.setBrush(painter.pen().color());
    painter.drawEllipse(box.center(), 2.4, 2.4);
    painter.setBrush(Qt::NoBrush);
}

} // namespace

QImage StatusItemIcon::image(
    Symbol symbol, const QString &text, const QColor &colour, qreal devicePixelRatio)
{
    const QSize pixels(
        qCeil(canvasWidth * devicePixelRatio), qCeil(canvasHeight * devicePixelRatio));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    drawSymbol(painter, symbol);
    painter.setPen(colour);
    drawText(painter, text);
    return image;
}

void StatusItemIcon::drawSymbol(QPainter &painter, Symbol symbol)
{
    const QRectF box = kSymbolBox;
    switch (symbol) {
    case Symbol::eye:
        drawEye(painter, box.adjusted(0, 2, 0, -2));
        break;
    case Symbol::eyeWarning: {
        drawEye(painter, box.adjusted(0, 0, -3, -5));
        QPainterPath triangle(QPointF(box.right() - 4.0, box.bottom() - 7.5));
        triangle.lineTo(QPointF(box.right(), box.bottom() - 0.5));
        triangle.lineTo(QPointF(box.right() - 8.0, box.bottom() - 0.5));
        triangle.closeSubpath();
        painter.drawPath(triangle);
        painter.drawLine(QPointF(box.right() - 4.0, box.bottom() - 5.0),
            QPointF(box.right() - 4.0, box.bottom() - 3.2));
        painter.drawPoint(QPointF(box.right() - 4.0, box.bottom() - 1.8));
        break;
    }
    case Symbol::eyeSlash:
        drawEye(painter, box.adjusted(0, 2, 0, -2));
        painter.drawLine(QPointF(box.left() + 2.0, box.top() + 1.0),
            QPointF(box.right() - 2.0, box.bottom() - 1.0));
        break;
    case Symbol::pauseCircle:
        painter.drawEllipse(box.adjusted(1, 1, -1, -1));
        painter.drawLine(QPointF(box.center().x() - 2.0, box.top() + 5.0),
            QPointF(box.center().x() - 2.0, box.bottom() - 5.0));
        painter.drawLine(QPointF(box.center().x() + 2.0, box.top() + 5.0),
            QPointF(box.center().x() + 2.0, box.bottom() - 5.0));
        break;
    case Symbol::none:
        break;
    }
}

void StatusItemIcon::drawText(QPainter &painter, const QString &text)
{
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setStyleHint(QFont::Monospace);
    font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // Vertically centred on the text's own height; never truncated or scaled.
    const qreal baseline = (canvasHeight - metrics.height()) / 2.0 + metrics.ascent();
    painter.drawText(QPointF(22.0, baseline), text);
}
