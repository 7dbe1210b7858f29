#include "app/tray/statusitemicon.h"

#include "engine/formatters.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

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

// The digits' font, the unit's, the space between them and how much both
// are narrowed across, so the widest text of its kind ("88", or "88s" for
// seconds) fills the opening.
struct Lettering {
    QFont digits;
    QFont unit;
    qreal unitGap = 0; // icon pixels, not narrowed
    qreal narrowing = 1.0;
};

QString unitText()
{
    return QStringLiteral("s");
}

// Tall narrow digits read better in a few pixels than short wide ones; past
// this much narrowing they blur into bars, so the text gets lower instead.
constexpr qreal minNarrowing = 0.62;

// The space between the seconds and their unit, in the icon's pixels: a
// pixel still where a panel shrinks the largest image to 20 px (XFCE's).
// Below a pixel it would only blur the two together, so the smallest icons
// have none.
qreal unitGap(int iconSize)
{
    const qreal gap = iconSize * 0.05;
    return gap >= 1.0 ? gap : 0.0;
}

// The unit's size beside digits of `pixelSize`: with a gap to keep it apart,
// four fifths of theirs, so it still reads as an "s" at 20 px; without one, a
// smaller "s" that leaves the tallest digits room.
qreal unitPixelSize(qreal pixelSize, qreal gap)
{
    return pixelSize * (gap > 0 ? 0.8 : 0.62);
}

// The text's ink width before narrowing, the unit's gap left out.
qreal textInkWidth(const Lettering &lettering, const QString &digits, bool seconds)
{
    qreal width = QFontMetricsF(lettering.digits).tightBoundingRect(digits).width();
    if (seconds)
        width += QFontMetricsF(lettering.unit).tightBoundingRect(unitText()).width();
    return width;
}

// `gap`: the unit's, 0 without one or when the digits count minutes.
Lettering letteringAt(qreal pixelSize, QSizeF opening, bool seconds, qreal gap)
{
    Lettering lettering;
    lettering.digits = glyphFont(pixelSize);
    lettering.unit = glyphFont(unitPixelSize(pixelSize, gap));
    lettering.unitGap = gap;
    const qreal width = textInkWidth(lettering, QStringLiteral("88"), seconds);
    lettering.narrowing = std::min(1.0, (opening.width() - gap) / width);
    return lettering;
}

bool fitsOpening(const Lettering &lettering, QSizeF opening)
{
    const QRectF ink = QFontMetricsF(lettering.digits).tightBoundingRect(QStringLiteral("88"));
    return ink.height() <= opening.height() && lettering.narrowing >= minNarrowing;
}

// The largest size on a half-pixel ladder down from 1.6 times the opening's
// height whose widest text fits. Each size tried loads a font, and walking
// the ladder from its top loaded 96 at start-up for the six icon sizes, which
// Qt's font cache then walked every 10 s for most of a minute; so the walk
// starts where the top rung's ink, scaled down, says the text fits. Ink grows
// with the size, so the answer is the same. It is kept per icon size and kind.
Lettering fittedLettering(int iconSize, QSizeF opening, bool seconds)
{
    thread_local QHash<int, Lettering> fitted;
    const int key = iconSize * 2 + (seconds ? 1 : 0);
    if (const auto found = fitted.constFind(key); found != fitted.cend())
        return *found;
    constexpr qreal step = 0.5;
    constexpr qreal smallest = 4.0;
    const qreal top = opening.height() * 1.6;
    const qreal gap = seconds ? unitGap(iconSize) : 0.0;
    const Lettering atTop = letteringAt(top, opening, seconds, gap);
    Lettering lettering = atTop;
    if (!fitsOpening(atTop, opening) && top > smallest) {
        // How much smaller the ink must get, in height and across, as a
        // size on the ladder; hinting may put the true rung one off.
        const QRectF ink = QFontMetricsF(atTop.digits).tightBoundingRect(QStringLiteral("88"));
        const qreal shrink = std::min(ink.height() > 0 ? opening.height() / ink.height() : 1.0,
            atTop.narrowing / minNarrowing);
        int rung = int(std::ceil((top - top * std::min(1.0, shrink)) / step));
        const int lowest = int(std::ceil((top - smallest) / step));
        rung = std::clamp(rung, 1, lowest);
        lettering = letteringAt(top - rung * step, opening, seconds, gap);
        if (fitsOpening(lettering, opening)) {
            while (rung > 1) {
                const Lettering above = letteringAt(top - (rung - 1) * step, opening, seconds, gap);
                if (!fitsOpening(above, opening))
                    break;
                lettering = above;
                --rung;
            }
        } else {
            while (rung < lowest) {
                ++rung;
                lettering = letteringAt(top - rung * step, opening, seconds, gap);
                if (fitsOpening(lettering, opening))
                    break;
            }
        }
    }
    fitted.insert(key, lettering);
    return lettering;
}

// The ink bounds of `digits` in `font`. Measuring loads each glyph's outline
// from the font file again, which made it the costliest step of a redraw; the
// same few texts come back every work interval.
QRectF measuredInk(const QFont &font, const QString &digits)
{
    thread_local QHash<std::pair<int, QString>, QRectF> measured;
    const std::pair<int, QString> key {font.pixelSize(), digits};
    if (const auto found = measured.constFind(key); found != measured.cend())
        return *found;
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(digits);
    measured.insert(key, ink);
    return ink;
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

// What every face of one icon size shares: the tile, and the track just
// inside its edge, so a rim of the tile outlines it on a light panel and the
// track itself on a dark one.
struct Geometry {
    int size = 0;
    QRectF square;
    qreal radius = 0;
    qreal trackWidth = 0;
    QPainterPath track;
    qreal trackLength = 0;
    qreal edge = 0; // from the icon's edge to the track's inner side
};

Geometry makeGeometry(int size)
{
    Geometry shape;
    shape.size = size;
    shape.square = QRectF(0, 0, size, size);
    shape.radius = size * 0.22;
    shape.trackWidth = qMax<qreal>(1.5, size * 0.09);
    const qreal inset = qMax<qreal>(0.5, size * 0.03) + shape.trackWidth / 2.0;
    const QRectF trackBox = shape.square.adjusted(inset, inset, -inset, -inset);
    shape.track = trackPath(trackBox, qMax<qreal>(1.0, shape.radius - inset));
    shape.trackLength = shape.track.length();
    shape.edge = inset + shape.trackWidth / 2.0;
    return shape;
}

const Geometry &geometry(int size)
{
    thread_local std::map<int, Geometry> shapes;
    auto found = shapes.find(size);
    if (found == shapes.end())
        found = shapes.emplace(size, makeGeometry(size)).first;
    return found->second;
}

// Qt's raster engine hands a fill of more than about a hundred spans to its
// thread pool, whose threads have ended by the next minute's redraw and are
// started again for each one. Painting under a clip of whole rows keeps each
// fill under that, with the same pixels: the tile needs bands of 8 rows, while
// the filled track, the digits and the pause bars stay under it with the whole
// icon as one band, so only the shared background is drawn eight rows at a time.
template<typename Paint> void paintInBands(QImage &image, int bandRows, Paint paint)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (int top = 0; top < image.height(); top += bandRows) {
        painter.save();
        painter.setClipRect(0, top, image.width(), bandRows);
        paint(painter);
        painter.restore();
    }
}

// The tile with its empty track, the same for every face of a kind: drawn
// once per size and kind, and copied for each face.
QImage background(const Geometry &shape, bool warning)
{
    thread_local std::map<std::pair<int, bool>, QImage> backgrounds;
    const std::pair<int, bool> key {shape.size, warning};
    if (const auto found = backgrounds.find(key); found != backgrounds.end())
        return found->second;
    QImage image(shape.size, shape.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QPen trackPen(
        warning ? kWarningTrack : kTrack, shape.trackWidth, Qt::SolidLine, Qt::FlatCap);
    paintInBands(image, 8, [&](QPainter &painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(warning ? kWarningTile : kTile);
        painter.drawRoundedRect(shape.square, shape.radius, shape.radius);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(trackPen);
        painter.drawPath(shape.track);
    });
    backgrounds.emplace(key, image);
    return image;
}

void paintPauseBars(QPainter &painter, const Geometry &shape, const QColor &ink)
{
    const qreal inner = shape.size - 2.0 * (shape.edge + qMax<qreal>(1.0, shape.size * 0.06));
    const qreal barWidth = qMax<qreal>(1.5, inner * 0.24);
    const qreal barHeight = inner * 0.72;
    const qreal gap = barWidth * 0.9;
    const QPointF centre = shape.square.center();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawRect(QRectF(
        centre.x() - gap / 2.0 - barWidth, centre.y() - barHeight / 2.0, barWidth, barHeight));
    painter.drawRect(
        QRectF(centre.x() + gap / 2.0, centre.y() - barHeight / 2.0, barWidth, barHeight));
}

// `digitInk`: the digits' tight bounds in `lettering`'s digit font;
// `unitInk`: the unit's in its font, empty when the digits count minutes.
void paintDigits(QPainter &painter, const Geometry &shape, const StatusItemIcon::Face &face,
    const Lettering &lettering, const QRectF &digitInk, const QRectF &unitInk, const QColor &ink)
{
    const qreal digitsWidth = digitInk.width() * lettering.narrowing;
    const qreal gap = face.seconds ? lettering.unitGap : 0.0;
    const qreal width = digitsWidth + gap + unitInk.width() * lettering.narrowing;
    painter.setPen(ink);
    // Centred on the text's own ink, not the font's line box; the baseline on
    // a whole pixel keeps the small digits' feet sharp, and the unit starting
    // on a whole pixel keeps its gap clear.
    const qreal left = shape.square.center().x() - width / 2.0;
    const qreal baseline = qRound(shape.square.center().y() - digitInk.center().y());
    const auto draw = [&](qreal x, const QFont &font, qreal inkLeft, const QString &text) {
        painter.save();
        painter.translate(x, baseline);
        painter.scale(lettering.narrowing, 1.0);
        painter.setFont(font);
        painter.drawText(QPointF(-inkLeft, 0), text);
        painter.restore();
    };
    draw(left, lettering.digits, digitInk.left(), face.digits);
    if (face.seconds)
        draw(std::round(left + digitsWidth + gap), lettering.unit, unitInk.left(), unitText());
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

QString StatusItemIcon::spokenTimeLeft(const Face &face)
{
    bool isNumber = false;
    const int shown = face.digits.toInt(&isNumber);
    if (!isNumber)
        return {};
    return Formatters::spoken(face.seconds ? shown : shown * 60.0);
}

QString StatusItemIcon::accessibleDescription(const Face &face)
{
    const QString left = spokenTimeLeft(face);
    if (left.isEmpty())
        return QStringLiteral("The timer is stopped");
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
    const Geometry &shape = geometry(size);
    // A copy of the shared background; the painter detaches it.
    QImage image = background(shape, face.symbol == Symbol::eyeWarning);
    // The filled track: the outline of the track's stroke, dashed to the
    // shown share.
    QPainterPath ring;
    if (face.ring > 0) {
        QPen pen(accent(face.symbol), shape.trackWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        if (face.ring < ringSteps) {
            // Dash lengths are in pen widths.
            const qreal length = shape.trackLength * face.ring / ringSteps;
            pen.setDashPattern(
                {length / shape.trackWidth, shape.trackLength / shape.trackWidth + 1.0});
        }
        ring = QPainterPathStroker(pen).createStroke(shape.track);
    }
    std::optional<Lettering> lettering;
    QRectF digitInk;
    QRectF unitInk;
    if (face.symbol != Symbol::pauseCircle && !face.digits.isEmpty()) {
        // The digits may reach closer to the sides than to the top and
        // bottom: the tile's corners are round, its sides straight.
        const qreal sideGap = qMax<qreal>(0.5, size * 0.04);
        const qreal capGap = qMax<qreal>(1.0, size * 0.06);
        const QSizeF opening(
            size - 2.0 * (shape.edge + sideGap), size - 2.0 * (shape.edge + capGap));
        lettering = fittedLettering(size, opening, face.seconds);
        digitInk = measuredInk(lettering->digits, face.digits);
        if (face.seconds)
            unitInk = measuredInk(lettering->unit, unitText());
    }
    const QColor ink = face.symbol == Symbol::eyeWarning ? kWarningInk : kInk;
    paintInBands(image, size, [&](QPainter &painter) {
        if (!ring.isEmpty())
            painter.fillPath(ring, accent(face.symbol));
        if (face.symbol == Symbol::pauseCircle)
            paintPauseBars(painter, shape, ink);
        else if (lettering)
            paintDigits(painter, shape, face, *lettering, digitInk, unitInk, ink);
    });
    return image;
}
