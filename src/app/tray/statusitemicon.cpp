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

const QColor kTile(24, 32, 40, 240);
const QColor kTrack(255, 255, 255, 70);
const QColor kInk(255, 255, 255);
// The warning's tile: amber, with the dark tile's colour as its ink.
const QColor kWarningTile(251, 191, 36);
const QColor kWarningTrack(24, 32, 40, 60);
const QColor kWarningInk(24, 32, 40);

QFont glyphFont(qreal pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setStretch(QFont::Condensed);
    font.setBold(true);
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// The digits' font, the unit's and how much both are narrowed across, so the
// widest text of its kind ("88", or "88s" for seconds) fills the opening.
struct Lettering {
    QFont digits;
    QFont unit;
    qreal narrowing = 1.0;
};

QString unitText()
{
    return QStringLiteral("s");
}

// Tall narrow digits read better in a few pixels than short wide ones; past
// this much narrowing they blur into bars, so the text gets lower instead.
constexpr qreal minNarrowing = 0.62;

qreal textInkWidth(const Lettering &lettering, const QString &digits, bool seconds)
{
    qreal width = QFontMetricsF(lettering.digits).tightBoundingRect(digits).width();
    if (seconds)
        width += QFontMetricsF(lettering.unit).horizontalAdvance(unitText());
    return width;
}

// The search loads a font at each size it tries, so its answer is kept per
// icon size and kind.
Lettering fittedLettering(int iconSize, QSizeF opening, bool seconds)
{
    thread_local QHash<int, Lettering> fitted;
    const int key = iconSize * 2 + (seconds ? 1 : 0);
    if (const auto found = fitted.constFind(key); found != fitted.cend())
        return *found;
    const QString widest = QStringLiteral("88");
    qreal pixelSize = opening.height() * 1.6;
    Lettering lettering;
    for (;;) {
        lettering.digits = glyphFont(pixelSize);
        lettering.unit = glyphFont(pixelSize * 0.62);
        const QRectF ink = QFontMetricsF(lettering.digits).tightBoundingRect(widest);
        const qreal width = textInkWidth(lettering, widest, seconds);
        lettering.narrowing = std::min(1.0, opening.width() / width);
        const bool fits = ink.height() <= opening.height() && lettering.narrowing >= minNarrowing;
        if (fits || pixelSize <= 4.0)
            break;
        pixelSize -= 0.5;
    }
    fitted.insert(key, lettering);
    return lettering;
}

// The track: a rounded square from twelve o'clock clockwise, so a dash of
// the filled length draws the share still to run.
QPainterPath trackPath(const QRectF &box, qreal radius)
{
    const qreal d = 2.0 * radius;
    QPainterPath path;
    path.moveTo(box.center().x(), box.top());
    path.lineTo(box.right() - radius, box.top());
    path.arcTo(QRectF(box.right() - d, box.top(), d, d), 90, -90);
    path.lineTo(box.right(), box.bottom() - radius);
    path.arcTo(QRectF(box.right() - d, box.bottom() - d, d, d), 0, -90);
    path.lineTo(box.left() + radius, box.bottom());
    path.arcTo(QRectF(box.left(), box.bottom() - d, d, d), -90, -90);
    path.lineTo(box.left(), box.top() + radius);
    path.arcTo(QRectF(box.left(), box.top(), d, d), 180, -90);
    path.closeSubpath();
    return path;
}

QString minutesWord(int n)
{
    return n == 1 ? QStringLiteral("1 minute") : QStringLiteral("%1 minutes").arg(n);
}

QString secondsWord(int n)
{
    return n == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(n);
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
    // the track follows the shown value, not the ticking seconds.
    face.seconds = minutes == 0;
    const int shown = face.seconds ? seconds : minutes;
    const double shownSeconds = face.seconds ? seconds : minutes * 60.0;
    face.digits = QString::number(shown);
    if (phaseTotal > 0 && std::isfinite(phaseTotal)) {
        const double share = std::clamp(shownSeconds / phaseTotal, 0.0, 1.0);
        face.ring = qRound(share * ringSteps);
    }
    return face;
}

QString StatusItemIcon::accessibleDescription(const Face &face)
{
    bool isNumber = false;
    const int shown = face.digits.toInt(&isNumber);
    if (!isNumber)
        return QStringLiteral("The timer is stopped");
    const QString left = face.seconds ? secondsWord(shown) : minutesWord(shown);
    switch (face.symbol) {
    case Symbol::eye:
    case Symbol::none:
        return QStringLiteral("Next break in %1").arg(left);
    case Symbol::eyeWarning:
        return QStringLiteral("Break starts in %1").arg(left);
    case Symbol::eyeSlash:
        return QStringLiteral("Break ends in %1").arg(left);
    case Symbol::pauseCircle:
        return QStringLiteral("Paused with %1 left").arg(left);
    }
    return {};
}

QColor StatusItemIcon::accent(Symbol symbol)
{
    switch (symbol) {
    case Symbol::eye:
        return QColor(94, 234, 212); // working: teal
    case Symbol::eyeWarning:
        return kWarningInk; // the break is near: dark on the amber tile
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
    const bool warning = face.symbol == Symbol::eyeWarning;
    const QRectF square(0, 0, size, size);
    const qreal radius = size * 0.22;
    painter.setPen(Qt::NoPen);
    painter.setBrush(warning ? kWarningTile : kTile);
    painter.drawRoundedRect(square, radius, radius);

    // The track runs just inside the tile's edge, so a rim of the tile
    // outlines it on a light panel and the track itself on a dark one.
    const qreal trackWidth = qMax<qreal>(1.5, size * 0.09);
    const qreal inset = qMax<qreal>(0.5, size * 0.03) + trackWidth / 2.0;
    const QRectF trackBox = square.adjusted(inset, inset, -inset, -inset);
    const QPainterPath track = trackPath(trackBox, qMax<qreal>(1.0, radius - inset));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(warning ? kWarningTrack : kTrack, trackWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawPath(track);
    if (face.ring > 0) {
        QPen filled(accent(face.symbol), trackWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        if (face.ring < ringSteps) {
            // Dash lengths are in pen widths.
            const qreal length = track.length() * face.ring / ringSteps;
            filled.setDashPattern({length / trackWidth, track.length() / trackWidth + 1.0});
        }
        painter.setPen(filled);
        painter.drawPath(track);
    }

    const qreal edge = inset + trackWidth / 2.0;
    const QColor ink = warning ? kWarningInk : kInk;
    if (face.symbol == Symbol::pauseCircle) {
        const qreal inner = size - 2.0 * (edge + qMax<qreal>(1.0, size * 0.06));
        const qreal barWidth = qMax<qreal>(1.5, inner * 0.24);
        const qreal barHeight = inner * 0.72;
        const qreal gap = barWidth * 0.9;
        const QPointF centre = square.center();
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawRect(QRectF(
            centre.x() - gap / 2.0 - barWidth, centre.y() - barHeight / 2.0, barWidth, barHeight));
        painter.drawRect(
            QRectF(centre.x() + gap / 2.0, centre.y() - barHeight / 2.0, barWidth, barHeight));
        return;
    }
    if (face.digits.isEmpty())
        return;

    // The digits may reach closer to the sides than to the top and bottom:
    // the tile's corners are round, its sides straight.
    const qreal sideGap = qMax<qreal>(0.5, size * 0.03);
    const qreal capGap = qMax<qreal>(1.0, size * 0.06);
    const QSizeF opening(size - 2.0 * (edge + sideGap), size - 2.0 * (edge + capGap));
    const bool withUnit = face.seconds;
    const Lettering lettering = fittedLettering(size, opening, withUnit);
    const QFontMetricsF digitMetrics(lettering.digits);
    const QRectF digitInk = digitMetrics.tightBoundingRect(face.digits);
    const qreal unitAdvance
        = withUnit ? QFontMetricsF(lettering.unit).horizontalAdvance(unitText()) : 0.0;
    const qreal width = (digitInk.width() + unitAdvance) * lettering.narrowing;

    painter.setPen(ink);
    painter.save();
    // Centred on the text's own ink, not the font's line box; the baseline on
    // a whole pixel keeps the small digits' feet sharp.
    const qreal left = square.center().x() - width / 2.0;
    const qreal baseline = qRound(square.center().y() - digitInk.center().y());
    painter.translate(left, baseline);
    painter.scale(lettering.narrowing, 1.0);
    painter.setFont(lettering.digits);
    painter.drawText(QPointF(-digitInk.left(), 0), face.digits);
    if (withUnit) {
        painter.setFont(lettering.unit);
        painter.drawText(QPointF(digitInk.width(), 0), unitText());
    }
    painter.restore();
}
