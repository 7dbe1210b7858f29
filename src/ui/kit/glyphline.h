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
#include <QString>
#include <QtQml/qqmlregistration.h>

class GlyphLine;

// The picture of a GlyphLine's letters, placed over where they leave ink.
class GlyphLinePicture : public QQuickPaintedItem
{
    Q_OBJECT

public:
    explicit GlyphLinePicture(GlyphLine &line);

    void paint(QPainter *painter) override;

private:
    GlyphLine &m_line;
};

// One line of plain text, painted as a picture straight from its font's
// glyphs: for text that changes every second, such as a countdown or a status
// line. A Text lays its line out again and replaces its scene nodes at each
// change, which in software costs more than the rest of the frame; this looks
// each character up in the font and draws the glyphs where their advances put
// them. Without shaping, so only Latin letters, digits and punctuation take
// that way; another script, or a character the font lacks, sends the whole
// line through the painter's own text layout, with its shaping and fallback
// fonts.
//
// The item is as large as a Text's line; its picture covers only the letters'
// ink, as a Text's does, so a change redraws no more of the window than a
// Text would.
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

    QString text() const { return m_text; }
    void setText(const QString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool truncated() const { return m_truncated; }

    // Draws the line in this item's coordinates.
    void drawText(QPainter *painter) const;
    GlyphLinePicture *picture() const { return m_picture; }

Q_SIGNALS:
    void textChanged();
    void fontChanged();
    void colorChanged();
    void truncatedChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    struct GlyphMetrics {
        qreal advance = 0;
        // Where the glyph leaves ink, from its origin on the baseline.
        QRectF ink;
    };

    void takeFont();
    void layOut();
    GlyphMetrics metricsOf(quint32 glyph);
    void placePicture();

    QString m_text;
    QFont m_font;
    QColor m_color {Qt::black};
    QRawFont m_rawFont;
    QHash<quint32, GlyphMetrics> m_glyphMetrics;
    qreal m_ascent = 0;
    qreal m_lineHeight = 0;
    // Empty when the line goes through the painter's text layout.
    QList<quint32> m_glyphs;
    QList<QPointF> m_positions;
    QRectF m_ink;
    bool m_truncated = false;
    GlyphLinePicture *m_picture = nullptr;
};
