#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

class QPainter;

// Draws the tray icon: a square badge that reads at 16 to 32 px. A dark disc
// carries a ring for the share of the phase still to run and, inside it, the
// minutes left as digits (the seconds in the last minute), or two pause bars
// while paused. The dark disc stands out on a light panel, the light ring and
// digits on a dark one, so the badge needs no knowledge of the panel's colour.
//
// What is drawn is reduced to a Face first, which changes only when the
// pixels would: once a minute while a countdown runs, once a second in its
// last minute. Stateless; safe on any thread (it only paints into its own
// images).
class StatusItemIcon
{
public:
    enum class Symbol { eye, eyeWarning, eyeSlash, pauseCircle, none };

    static constexpr int ringSteps = 60;

    struct Face {
        Symbol symbol = Symbol::none;
        QString digits; // at most two characters; empty draws none
        int ring = 0; // filled share of the ring in 1/ringSteps
        bool operator==(const Face &) const = default;
    };

    // The face for a state symbol, its "MM:SS" countdown text and the phase's
    // full length in seconds (0 or less: an empty ring). Text that is not a
    // countdown ("--:--") gives the digits "--" and an empty ring.
    static Face face(Symbol symbol, const QString &countdown, double phaseTotal);

    // Square sizes exported to tray hosts, smallest first.
    static QList<int> exportedSizes() { return {16, 22, 24, 32, 48, 64}; }

    // The face drawn into a transparent square of `size` pixels.
    static QImage image(const Face &face, int size);

    // The ring's colour for a state symbol.
    static QColor accent(Symbol symbol);

private:
    static void paint(QPainter &painter, const Face &face, int size);
};
