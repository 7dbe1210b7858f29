/*
 * Lays a line out once per change of its text or font, and draws it one of two ways chosen by the
 * window's renderer. layOut maps characters to glyphs through a QRawFont, caches each glyph's
 * advance and ink, and stores the positions, size and ink rectangle. A line that can't be drawn
 * glyph by glyph keeps no glyphs and is measured by QFontMetricsF instead. followRenderer, run at
 * each scene change, paints through a GlyphLineNode under the software renderer or through a child
 * GlyphLinePicture otherwise, and redraw asks whichever is active to repaint drawnRect.
 */
#include "ui/kit/glyphline.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <algorithm>
#include <cmath>

namespace
{

// Whether each character is drawn by its own glyph, left to right: no marks to
// combine, no right-to-left script, no letters that change shape.
bool needsNoShaping(const QString &text)
{
    // Empty text passes and gives no glyphs. A surrogate half fails, so a character beyond the
    // 16-bit range sends the line through the painter.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return !c.isSurrogate() && !c.isMark()
            && (c.script() == QChar::Script_Common || c.script() == QChar::Script_Latin)
            && c.direction() != QChar::DirR && c.direction() != QChar::DirAL;
    });
}

} // namespace

void GlyphLineContent::draw(QPainter *painter) const
{
    if (text.isEmpty())
        return;
    painter->setPen(color);
    // The painter's layout finds fallback fonts and shapes the text. Its baseline is set at the
    // ascent, as the glyph run's is.
    if (glyphs.isEmpty()) {
        painter->setFont(font);
        painter->drawText(QPointF(0, ascent), text);
        return;
    }
    QGlyphRun run;
    run.setRawFont(rawFont);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    // Positions are relative to the run's origin, so the origin at (0, ascent) puts the baseline
    // one ascent below the item's top.
    painter->drawGlyphRun(QPointF(0, ascent), run);
}

GlyphLineNode::GlyphLineNode(QQuickWindow *window)
    : m_window(window)
{
}

void GlyphLineNode::setContent(const GlyphLineContent &content, const QRect &drawn)
{
    m_content = content;
    m_drawn = drawn;
    // The renderer then repaints the node's rect with the new content.
    markDirty(QSGNode::DirtyMaterial);
}

void GlyphLineNode::render(const RenderState *state)
{
    // The software renderer's painter for the window; other renderers give none.
    auto *painter = static_cast<QPainter *>(m_window->rendererInterface()->getResource(
        m_window, QSGRendererInterface::PainterResource));
    if (!painter)
        return;
    // The renderer's clip is in window coordinates: set before the item's
    // transform.
    if (const QRegion *clip = state->clipRegion(); clip && !clip->isEmpty())
        painter->setClipRegion(*clip, Qt::ReplaceClip);
    // The item's matrix maps its coordinates to the window's, so m_drawn and the glyph positions
    // stay in item coordinates.
    painter->setTransform(matrix()->toTransform());
    painter->setOpacity(inheritedOpacity());
    // Intersected with the renderer's clip, this cuts a truncated line's ink at the item's width.
    painter->setClipRect(m_drawn, Qt::IntersectClip);
    m_content.draw(painter);
}

QSGRenderNode::StateFlags GlyphLineNode::changedStates() const
{
    // Drawing goes through the painter only, so none of the graphics states the renderer tracks is
    // changed.
    return {};
}

QSGRenderNode::RenderingFlags GlyphLineNode::flags() const
{
    // Promises drawing only inside rect(), so the renderer repaints just that region.
    return BoundedRectRendering;
}

QRectF GlyphLineNode::rect() const
{
    return m_drawn;
}

GlyphLinePicture::GlyphLinePicture(GlyphLine &line)
    : QQuickPaintedItem(&line)
    , m_line(line)
{
}

void GlyphLinePicture::paint(QPainter *painter)
{
    // The picture sits at drawnRect's top-left inside the line. Shifting back, for example by (1,
    // -2) for a picture at (-1, 2), lets the content draw in the line's coordinates.
    painter->translate(-position());
    m_line.content().draw(painter);
}

GlyphLine::GlyphLine(QQuickItem *parent)
    : QQuickItem(parent)
{
    // layOut needs the raw font, ascent and line height that takeFont sets.
    takeFont();
    layOut();
}

void GlyphLine::setText(const QString &text)
{
    if (text == m_content.text)
        return;
    m_content.text = text;
    layOut();
    Q_EMIT textChanged();
}

void GlyphLine::setFont(const QFont &font)
{
    if (font == m_content.font)
        return;
    m_content.font = font;
    // This also clears the glyph cache, whose advances and ink belong to the old font.
    takeFont();
    layOut();
    Q_EMIT fontChanged();
}

void GlyphLine::setColor(const QColor &color)
{
    if (color == m_content.color)
        return;
    m_content.color = color;
    // A colour changes no layout, only the pixels.
    redraw();
    Q_EMIT colorChanged();
}

void GlyphLine::takeFont()
{
    m_content.rawFont = QRawFont::fromFont(m_content.font);
    m_glyphMetrics.clear();
    const QFontMetricsF metrics(m_content.font);
    m_content.ascent = metrics.ascent();
    m_lineHeight = metrics.height();
}

GlyphLine::GlyphMetrics GlyphLine::metricsOf(quint32 glyph)
{
    // Keyed by glyph index, and emptied whenever the font changes.
    const auto found = m_glyphMetrics.constFind(glyph);
    if (found != m_glyphMetrics.cend())
        return *found;
    const QList<QPointF> advances
        = m_content.rawFont.advancesForGlyphIndexes(QList<quint32> {glyph});
    const GlyphMetrics metrics {
        advances.isEmpty() ? 0 : advances.first().x(), m_content.rawFont.boundingRect(glyph)};
    m_glyphMetrics.insert(glyph, metrics);
    return metrics;
}

void GlyphLine::layOut()
{
    const QString &text = m_content.text;
    QList<quint32> &glyphs = m_content.glyphs;
    glyphs = m_content.rawFont.isValid() && needsNoShaping(text)
        ? m_content.rawFont.glyphIndexesForString(text)
        : QList<quint32>();
    // Glyph 0 is the font's "missing" box: such a line takes the painter's
    // layout, which finds the character in a fallback font.
    if (std::find(glyphs.cbegin(), glyphs.cend(), 0u) != glyphs.cend())
        glyphs.clear();
    m_content.positions.clear();
    qreal width = 0;
    QRectF ink;
    if (!glyphs.isEmpty()) {
        m_content.positions.reserve(glyphs.size());
        for (const quint32 glyph : std::as_const(glyphs)) {
            const GlyphMetrics metrics = metricsOf(glyph);
            m_content.positions.append(QPointF(width, 0));
            if (!metrics.ink.isEmpty())
                ink |= metrics.ink.translated(width, m_content.ascent);
            width += metrics.advance;
        }
    } else if (!text.isEmpty()) {
        width = QFontMetricsF(m_content.font).horizontalAdvance(text);
        // Without glyphs the ink is the whole line box.
        ink = QRectF(0, 0, width, m_lineHeight);
    }
    // Across the whole advance, so a countdown's next digits, whose ink
    // starts and ends a little elsewhere, are drawn over the same place; and a
    // pixel more each way for the edges' antialiasing.
    if (!ink.isEmpty()) {
        // Ink from 0.5 to 19.2 with an advance of 20 becomes 0 to 20, then -1 to 21 after the
        // adjustment below.
        ink.setLeft(std::min(ink.left(), 0.0));
        ink.setRight(std::max(ink.right(), width));
    }
    m_ink = ink.isEmpty() ? QRectF() : ink.adjusted(-1, -1, 1, 1);
    // An advance of 20.3 gives an implicit width of 21.
    setImplicitSize(std::ceil(width), std::ceil(m_lineHeight));
    // Updated before redraw, because drawnRect depends on the truncated state.
    updateTruncated();
    redraw();
}

QRect GlyphLine::drawnRect() const
{
    QRectF drawn = m_ink;
    if (m_truncated)
        drawn.setRight(std::min(drawn.right(), width()));
    // Whole pixels of the item, so its picture's edges fall where the ink's do.
    return drawn.toAlignedRect();
}

void GlyphLine::redraw()
{
    // update() leads to updatePaintNode, which hands the content and drawnRect to the node.
    if (m_drawsInWindow) {
        update();
        return;
    }
    // There is no picture while the item is in no window.
    if (!m_picture)
        return;
    const QRect drawn = drawnRect();
    m_picture->setPosition(drawn.topLeft());
    m_picture->setSize(drawn.size());
    m_picture->update();
}

void GlyphLine::updateTruncated()
{
    // A width of 40 against an implicit width of 41 cuts the text.
    const bool truncated = width() < implicitWidth();
    if (truncated == m_truncated)
        return;
    m_truncated = truncated;
    Q_EMIT truncatedChanged();
}

void GlyphLine::followRenderer(QQuickWindow *shownIn)
{
    // Leaving a window keeps any picture, moving to a software window deletes it, and moving to
    // another window makes one if there is none.
    m_drawsInWindow
        = shownIn && shownIn->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    setFlag(ItemHasContents, m_drawsInWindow);
    if (shownIn && !m_drawsInWindow && !m_picture) {
        m_picture = new GlyphLinePicture(*this);
    } else if (m_drawsInWindow && m_picture) {
        m_picture->setParentItem(nullptr);
        // It is unparented at once, so it stops drawing now, and deleted later from the event
        // loop.
        m_picture->deleteLater();
        m_picture = nullptr;
    }
    redraw();
}

void GlyphLine::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only the width changes truncation and the drawn rectangle.
    if (newGeometry.width() != oldGeometry.width()) {
        updateTruncated();
        redraw();
    }
}

void GlyphLine::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        followRenderer(value.window);
}

QSGNode *GlyphLine::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    if (!m_drawsInWindow) {
        // Through a picture the item draws no node of its own, so a node left from a software
        // window is dropped.
        delete oldNode;
        return nullptr;
    }
    auto *node = static_cast<GlyphLineNode *>(oldNode);
    if (!node)
        node = new GlyphLineNode(window());
    node->setContent(m_content, drawnRect());
    return node;
}
