#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Draws the tray icon's picture: a state symbol in an 18 x 18 slot at the left
// and the countdown text from x 22, on a canvas of 62 x 18 device-independent
// pixels whatever the text, so the tray item keeps one width while the digits
// change. Stateless; safe on any thread (it only paints into its own image).
class StatusItemIcon
{
public:
    enum class Symbol { eye, eyeWarning, eyeSlash, pauseCircle, none };

    static constexpr int canvasWidth = 62;
    static constexpr int canvasHeight = 18;

    // The picture at `devicePixelRatio`, symbol and text in `colour` on a
    // transparent background.
    static QImage image(
        Symbol symbol, const QString &text, const QColor &colour, qreal devicePixelRatio);

private:
    static void drawSymbol(class QPainter &painter, Symbol symbol);
    static void drawText(class QPainter &painter, const QString &text);
};
