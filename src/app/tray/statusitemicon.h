#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

// Draws the tray icon: a square badge that reads at 16 to 32 px, also on
// hosts that draw no label beside it. A rounded tile carries, along its edge,
// a track for the share of the phase still to run and, inside it, the
// minutes left as tall narrow digits; in the last minute the seconds, with
// an "s" after them so they never read as minutes. While paused it shows two
// pause bars. Before a break the tile turns amber with dark ink, so the
// warning differs from working in colour and in lightness alike. The dark
// tile stands out on a light panel, its light ink and track on a dark one,
// so the badge needs no knowledge of the panel's colour.
//
// What is drawn is reduced to a Face first, which changes only when the
// pixels would: once a minute while a countdown runs, once a second in its
// last minute. The tile with its empty track is drawn once per size and kind
// and copied for each face. Safe on any thread: it paints into its own
// images, and what it keeps (those backgrounds, the fitted fonts) is kept
// per thread.
class StatusItemIcon
{
public:
    enum class Symbol { eye, eyeWarning, eyeSlash, pauseCircle, none };

    static constexpr int ringSteps = 60;

    struct Face {
        Symbol symbol = Symbol::none;
        QString digits; // at most two characters; empty draws none
        bool seconds = false; // the digits count seconds, not minutes
        int ring = 0; // filled share of the track in 1/ringSteps
        bool operator==(const Face &) const = default;
    };

    // The face for a state symbol, its "MM:SS" countdown text and the phase's
    // full length in seconds (0 or less: an empty track). Text that is not a
    // countdown ("--:--") gives the digits "--" and an empty track.
    static Face face(Symbol symbol, const QString &countdown, double phaseTotal);

    // What the face says, in words a screen reader can speak: the state and
    // the time it shows ("Next break in 18 minutes").
    static QString accessibleDescription(const Face &face);

    // The time the face shows, in words ("18 minutes", "1 second"); empty
    // when its digits are no number.
    static QString spokenTimeLeft(const Face &face);

    // Square sizes exported to tray hosts, smallest first.
    static QList<int> exportedSizes() { return {16, 22, 24, 32, 48, 64}; }

    // The face drawn into a transparent square of `size` pixels.
    static QImage image(const Face &face, int size);

    // The colour of the filled track for a state symbol.
    static QColor accent(Symbol symbol);
};
