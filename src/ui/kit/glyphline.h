#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QRawFont>
#include <QRectF>
#include <QSGRenderNode>
#include <QString>
#include <QtQml/qqmlregistration.h>

class GlyphLine;
class QQuickWindow;

// What a GlyphLine draws, in its own coordinates: the glyphs and where they
// go, or, for a line that needs the painter's own text layout, the text.
struct GlyphLineContent {
    QRawFont rawFont;
    // Empty when the line goes through the painter's text layout.
    QList<quint32> glyphs;
    QList<QPointF> positions;
    QString text;
    QFont font;
    QColor color {Qt::black};
    qreal ascent = 0;

    void draw(QPainter *painter) const;
};

// The letters drawn straight into the window as Qt Quick's software renderer
// paints it: no picture of their own to fill and copy at each change.
class GlyphLineNode : public QSGRenderNode
{
public:
    explicit GlyphLineNode(QQuickWindow *window);

    // `drawn`: where it draws, in the item's coordinates; nothing is drawn
    // outside it.
    void setContent(const GlyphLineContent &content, const QRect &drawn);

    void render(const RenderState *state) override;
    StateFlags changedStates() const override;
    RenderingFlags flags() const override;
    QRectF rect() const override;

private:
    QQuickWindow *m_window;
    GlyphLineContent m_content;
    QRect m_drawn;
};

// The picture of a GlyphLine's letters over their ink, for renderers that
// draw through the graphics card.
class GlyphLinePicture : public QQuickPaintedItem
{
    Q_OBJECT

public:
    explicit GlyphLinePicture(GlyphLine &line);

    void paint(QPainter *painter) override;

private:
    GlyphLine &m_line;
};

// One line of plain text drawn straight from its font's glyphs: for text that
// changes every second, such as a countdown or a status line. A Text lays its
// line out again and replaces its scene nodes at each change, which in
// software costs more than the rest of the frame; this looks each character up
// in the font and draws the glyphs where their advances put them. Without
// shaping, so only Latin letters, digits and punctuation take that way;
// another script, or a character the font lacks, sends the whole line through
// the painter's own text layout, with its shaping and fallback fonts.
//
// The item is as large as a Text's line, and what it redraws covers only the
// letters' ink across the line's advance, as a Text's does, so a change
// redraws no more of the window than a Text would. In software it paints into
// the window itself; through the graphics card it shows a picture.
class GlyphLine : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // True while the item is narrower than its text, which it then cuts.
    Q_PROPERTY(bool truncated READ truncated NOTIFY truncatedChanged)

public:
    explicit GlyphLine(QQuickItem *parent = nullptr);

    QString text() const { return m_content.text; }
    void setText(const QString &text);
    QFont font() const { return m_content.font; }
    void setFont(const QFont &font);
    QColor color() const { return m_content.color; }
    void setColor(const QColor &color);
    bool truncated() const { return m_truncated; }

    const GlyphLineContent &content() const { return m_content; }
    // Where what it draws is redrawn, in its own coordinates: the ink, held
    // to its width when it cuts its text.
    QRect drawnRect() const;

Q_SIGNALS:
    void textChanged();
    void fontChanged();
    void colorChanged();
    void truncatedChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    struct GlyphMetrics {
        qreal advance = 0;
        // Where the glyph leaves ink, from its origin on the baseline.
        QRectF ink;
    };

    void takeFont();
    void layOut();
    GlyphMetrics metricsOf(quint32 glyph);
    void redraw();
    void updateTruncated();
    void followRenderer(QQuickWindow *shownIn);

    GlyphLineContent m_content;
    // Where the letters leave ink across the line's advance, with a pixel
    // more each way for antialiasing.
    QRectF m_ink;
    QHash<quint32, GlyphMetrics> m_glyphMetrics;
    qreal m_lineHeight = 0;
    bool m_truncated = false;
    bool m_drawsInWindow = false;
    GlyphLinePicture *m_picture = nullptr;
};
