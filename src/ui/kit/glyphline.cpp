#include "ui/kit/glyphline.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>

#include <algorithm>
#include <cmath>

GlyphLinePicture::GlyphLinePicture(GlyphLine &line)
    : QQuickPaintedItem(&line)
    , m_line(line)
{
}

void GlyphLinePicture::paint(QPainter *painter)
{
    painter->translate(-position());
    m_line.drawText(painter);
}

GlyphLine::GlyphLine(QQuickItem *parent)
    : QQuickItem(parent)
    , m_picture(new GlyphLinePicture(*this))
{
    takeFont();
    layOut();
}

void GlyphLine::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    layOut();
    Q_EMIT textChanged();
}

void GlyphLine::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    takeFont();
    layOut();
    Q_EMIT fontChanged();
}

void GlyphLine::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    m_picture->update();
    Q_EMIT colorChanged();
}

void GlyphLine::takeFont()
{
    m_rawFont = QRawFont::fromFont(m_font);
    m_glyphMetrics.clear();
    const QFontMetricsF metrics(m_font);
    m_ascent = metrics.ascent();
    m_lineHeight = metrics.height();
}

GlyphLine::GlyphMetrics GlyphLine::metricsOf(quint32 glyph)
{
    const auto found = m_glyphMetrics.constFind(glyph);
    if (found != m_glyphMetrics.cend())
        return *found;
    const QList<QPointF> advances = m_rawFont.advancesForGlyphIndexes(QList<quint32> {glyph});
    const GlyphMetrics metrics {
        advances.isEmpty() ? 0 : advances.first().x(), m_rawFont.boundingRect(glyph)};
    m_glyphMetrics.insert(glyph, metrics);
    return metrics;
}

namespace
{

// Whether each character is drawn by its own glyph, left to right: no marks to
// combine, no right-to-left script, no letters that change shape.
bool needsNoShaping(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return !c.isSurrogate() && !c.isMark()
            && (c.script() == QChar::Script_Common || c.script() == QChar::Script_Latin)
            && c.direction() != QChar::DirR && c.direction() != QChar::DirAL;
    });
}

} // namespace

void GlyphLine::layOut()
{
    m_glyphs = m_rawFont.isValid() && needsNoShaping(m_text)
        ? m_rawFont.glyphIndexesForString(m_text)
        : QList<quint32>();
    // Glyph 0 is the font's "missing" box: such a line takes the painter's
    // layout, which finds the character in a fallback font.
    if (std::find(m_glyphs.cbegin(), m_glyphs.cend(), 0u) != m_glyphs.cend())
        m_glyphs.clear();
    m_positions.clear();
    qreal width = 0;
    QRectF ink;
    if (!m_glyphs.isEmpty()) {
        m_positions.reserve(m_glyphs.size());
        for (const quint32 glyph : std::as_const(m_glyphs)) {
            const GlyphMetrics metrics = metricsOf(glyph);
            m_positions.append(QPointF(width, 0));
            if (!metrics.ink.isEmpty())
                ink |= metrics.ink.translated(width, m_ascent);
            width += metrics.advance;
        }
    } else if (!m_text.isEmpty()) {
        width = QFontMetricsF(m_font).horizontalAdvance(m_text);
        ink = QRectF(0, 0, width, m_lineHeight);
    }
    // Across the whole advance, so a countdown's next digits, whose ink
    // starts and ends a little elsewhere, keep the picture's size; and a pixel
    // more each way for the edges' antialiasing.
    if (!ink.isEmpty()) {
        ink.setLeft(std::min(ink.left(), 0.0));
        ink.setRight(std::max(ink.right(), width));
    }
    m_ink = ink.isEmpty() ? QRectF() : ink.adjusted(-1, -1, 1, 1);
    setImplicitSize(std::ceil(width), std::ceil(m_lineHeight));
    placePicture();
    m_picture->update();
}

void GlyphLine::placePicture()
{
    QRectF shown = m_ink;
    const bool truncated = width() < implicitWidth();
    if (truncated)
        shown.setRight(std::min(shown.right(), width()));
    // Whole pixels of this item, so the picture's edges fall where the ink's do.
    const QRect aligned = shown.toAlignedRect();
    m_picture->setPosition(aligned.topLeft());
    m_picture->setSize(aligned.size());
    if (truncated != m_truncated) {
        m_truncated = truncated;
        Q_EMIT truncatedChanged();
    }
}

void GlyphLine::drawText(QPainter *painter) const
{
    if (m_text.isEmpty())
        return;
    painter->setPen(m_color);
    if (m_glyphs.isEmpty()) {
        painter->setFont(m_font);
        painter->drawText(QPointF(0, m_ascent), m_text);
        return;
    }
    QGlyphRun run;
    run.setRawFont(m_rawFont);
    run.setGlyphIndexes(m_glyphs);
    run.setPositions(m_positions);
    painter->drawGlyphRun(QPointF(0, m_ascent), run);
}

void GlyphLine::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        placePicture();
}
