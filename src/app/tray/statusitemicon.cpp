#include "app/tray/statusitemicon.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace
{

const QColor kDisc(24, 32, 40, 240);
const QColor kTrack(255, 255, 255, 70);
const QColor kInk(255, 255, 255);

QFont digitsFont(qreal pixelSize)
{
    // Condensed digits leave two of them room to be tall.
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setStretch(QFont::Condensed);
    font.setBold(true);
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// As large as fits the ring's opening of `inner` pixels: two digits fill its
// width. The search loads a font at each size it tries, so its answer is
// kept per icon size.
QFont fittedDigitsFont(int iconSize, qreal inner)
{
    thread_local QHash<int, QFont> fitted;
    if (const auto found = fitted.constFind(iconSize); found != fitted.cend())
        return *found;
    qreal pixelSize = inner * 0.8;
    QFont font = digitsFont(pixelSize);
    QRectF ink = QFontMetricsF(font).tightBoundingRect(QStringLiteral("88"));
    while (pixelSize > 4.0 && (ink.width() > inner * 0.9 || ink.height() > inner * 0.7)) {
        pixelSize -= 0.5;
        font = digitsFont(pixelSize);
        ink = QFontMetricsF(font).tightBoundingRect(QStringLiteral("88"));
    }
    fitted.insert(iconSize, font);
    return font;
}

} // namespace

StatusItemIcon::Face StatusItemIcon::face(
    Symbol symbol, const QString &countdown, double phaseTotal)
{
    Face face;
    face.symbol = symbol;
    // "M:SS" or "MM:SS", read by hand: this runs on every tick.
    const auto digit = [&countdown](qsizetype i) {
        return i >= 0 && i < countdown.size() && countdown[i].isDigit() ? countdown[i].digitValue()
                                                                        : -1;
    };
    const qsizetype colon = countdown.indexOf(QLatin1Char(':'));
    const bool isClock = (colon == 1 || colon == 2) && countdown.size() == colon + 3
        && digit(0) >= 0 && digit(colon - 1) >= 0 && digit(colon + 1) >= 0 && digit(colon + 2) >= 0;
    if (!isClock) {
        face.digits = QStringLiteral("--");
        return face;
    }
    const int minutes = colon == 1 ? digit(0) : digit(0) * 10 + digit(1);
    const int seconds = digit(colon + 1) * 10 + digit(colon + 2);
    // Minutes while at least one is left, so the face changes once a minute;
    // the ring follows the shown value, not the ticking seconds.
    const int shown = minutes > 0 ? minutes : seconds;
    const double shownSeconds = minutes > 0 ? minutes * 60.0 : seconds;
    face.digits = QString::number(shown);
    if (phaseTotal > 0 && std::isfinite(phaseTotal)) {
        const double share = std::clamp(shownSeconds / phaseTotal, 0.0, 1.0);
        face.ring = qRound(share * ringSteps);
    }
    return face;
}

QColor StatusItemIcon::accent(Symbol symbol)
{
    switch (symbol) {
    case Symbol::eye:
        return QColor(94, 234, 212); // working: teal
    case Symbol::eyeWarning:
        return QColor(251, 191, 36); // the break is near: amber
    case Symbol::eyeSlash:
        return QColor(134, 239, 172); // on a break: green
    case Symbol::pauseCircle:
    case Symbol::none:
        break;
    }
    return QColor(203, 213, 225); // paused or idle: grey
}

QImage StatusItemIcon::image(const Face &face, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Qt's raster engine hands a fill of more than about a hundred spans to
    // its thread pool, whose threads have ended by the next minute's redraw
    // and are started again for each one. Bands of a few whole rows stay
    // under that, with the same pixels.
    constexpr int bandRows = 8;
    for (int top = 0; top < size; top += bandRows) {
        painter.save();
        painter.setClipRect(0, top, size, bandRows);
        paint(painter, face, size);
        painter.restore();
    }
    return image;
}

void StatusItemIcon::paint(QPainter &painter, const Face &face, int size)
{
    const QRectF square(0, 0, size, size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kDisc);
    painter.drawEllipse(square);

    // The ring sits just inside the disc's edge, so a rim of the dark disc
    // outlines it on a light panel and the ring itself on a dark one.
    const qreal ringWidth = qMax<qreal>(2.0, size * 0.12);
    const qreal inset = qMax<qreal>(1.0, size * 0.05) + ringWidth / 2.0;
    const QRectF ringBox = square.adjusted(inset, inset, -inset, -inset);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kTrack, ringWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(ringBox);
    if (face.ring > 0) {
        // Clockwise from twelve o'clock; Qt's angles are in 1/16 degree,
        // counter-clockwise positive.
        const int span = -qRound(360.0 * 16.0 * face.ring / ringSteps);
        painter.setPen(QPen(accent(face.symbol), ringWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawArc(ringBox, 90 * 16, span);
    }

    const qreal inner = size - 2.0 * (inset + ringWidth / 2.0);
    const QRectF innerBox((size - inner) / 2.0, (size - inner) / 2.0, inner, inner);
    if (face.symbol == Symbol::pauseCircle) {
        const qreal barWidth = qMax<qreal>(1.5, inner * 0.2);
        const qreal barHeight = inner * 0.62;
        const qreal gap = barWidth * 0.9;
        const qreal top = innerBox.center().y() - barHeight / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(kInk);
        painter.drawRect(
            QRectF(innerBox.center().x() - gap / 2.0 - barWidth, top, barWidth, barHeight));
        painter.drawRect(QRectF(innerBox.center().x() + gap / 2.0, top, barWidth, barHeight));
        return;
    }
    if (face.digits.isEmpty())
        return;

    const QFont font = fittedDigitsFont(size, inner);
    painter.setFont(font);
    painter.setPen(kInk);
    const QRectF glyphs = QFontMetricsF(font).tightBoundingRect(face.digits);
    // Centred on the digits' own ink, not the font's line box, on whole
    // pixels so the small digits' stems stay sharp.
    const QPointF origin(qRound(square.center().x() - glyphs.center().x()),
        qRound(square.center().y() - glyphs.center().y()));
    painter.drawText(origin, face.digits);
}
