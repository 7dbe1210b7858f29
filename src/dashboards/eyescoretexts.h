#pragma once

#include "dashboards/dashboardtiles.h"
#include "dashboards/eyescore.h"

#include <QList>
#include <QString>

// What the eye-score card shows of an EyeScore: the score and its rating,
// three meters and one sentence of advice. Pure; any thread.
struct EyeScoreFace {
    QString scoreText;
    QString scoreTint;
    QString ratingText;
    QString ratingTint;
    QList<ScoreMeterTile> meters; // kept, stretch, days within target
    QString suggestion;

    // `workInterval` is the engine's current work interval; the targets are
    // the settings' (seconds).
    static EyeScoreFace of(const EyeScore &score, double workInterval, double screenTimeTarget);
    static QString suggestionFor(
        const EyeScore &score, double workInterval, double screenTimeTarget);

    friend bool operator==(const EyeScoreFace &, const EyeScoreFace &) = default;
};
