#pragma once

#include "engine/breakstate.h"
#include "store/pausereason.h"

#include <QDateTime>
#include <QString>

// What the hero card shows of the engine: the ring and the two lines of
// text, by state and pause reason. Pure; any thread.
struct HeroFace {
    // The inputs, a snapshot of the engine's values (seconds).
    struct Inputs {
        BreakState state;
        QDateTime nextBreakAt; // invalid: none
        QDateTime pausedUntil; // invalid: none
        bool isNextBreakLong = false;
        bool currentBreakIsLong = false;
        double breakDuration = 20;
        double phaseProgress = 0;
        double timeUntilNextBreak = 0;
        double breakRemaining = 0;
    };

    double ringRemaining = 1; // the share of the phase still to run
    double headlineSeconds = 0;
    QString ringCaption;
    QString headline;
    QString subhead;
    // The ring for a screen reader: "18 minutes 42 seconds to the next break".
    QString ringSpokenLabel;

    // The headline and the advice under it.
    struct Words {
        QString headline;
        QString subhead;
    };
    // What the words are made from: while it stays the same, so do they.
    struct WordsKey {
        BreakState state;
        QDateTime nextBreakAt;
        QDateTime pausedUntil;
        bool isNextBreakLong = false;
        bool currentBreakIsLong = false;
        double breakDuration = 0;
        QByteArray zone; // times of day are the system zone's
        bool operator==(const WordsKey &) const = default;
    };

    static HeroFace of(const Inputs &inputs);
    // The ring's part of the face alone (headline and subhead empty).
    static HeroFace ringOf(const Inputs &inputs);
    static Words wordsOf(const Inputs &inputs);
    static WordsKey wordsKeyOf(const Inputs &inputs);
    // "<n> seconds, look 20 feet away. …" with the short break's length rounded up.
    static QString breakLengthAdvice(double breakDuration);

    friend bool operator==(const HeroFace &, const HeroFace &) = default;
};
