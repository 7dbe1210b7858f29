#pragma once

#include "store/summaries.h"

#include <QList>

// The seven-day eye-care grade (0 to 100) with the figures it was made from,
// and the streak of days with enough breaks kept. Plain value; pure static
// operations over day summaries. Any thread.
//
// A day is active when it holds a break (completed or skipped) or, failing
// that, active seconds; other days take no part in the score. A day on which
// no break came due adds nothing to the kept share, and while no day has one
// there is nothing to score: a fresh install is not graded on breaks it was
// never offered.
struct EyeScore {
    qint64 score = 0;
    // Completed over all breaks of the active days; 0 without breaks.
    double keptRatio = 0;
    qint64 daysWithinTarget = 0;
    qint64 activeDays = 0;
    // Both as passed in, seconds.
    double longestStretch = 0;
    double stretchTarget = 0;
    // Breaks completed or skipped over the active days.
    qint64 breaksDue = 0;

    bool hasData() const { return breaksDue > 0; }

    // Weights: 50 for the kept share, 30 for the share of days within the
    // screen-time target (at the target counts as within), 20 for the
    // stretch (full up to the target, none from twice the target). The order
    // of `days` does not matter. Seconds throughout.
    static EyeScore make(const QList<DaySummary> &days, double longestStretch,
        double screenTimeTarget, double stretchTarget);

    // Days in a row, walking back from the local day of `now`, whose kept
    // share (completed over completed plus skipped) is at least `threshold`.
    // Today is passed over when it does not count yet; a missing day, a day
    // without breaks or below the threshold ends the walk. Days are the
    // system time zone's (a summary belongs to the local day its start falls
    // on); of two summaries on one day the first in `days` wins.
    static qint64 streak(const QList<DaySummary> &days, const QDateTime &now, double threshold);

    friend bool operator==(const EyeScore &, const EyeScore &) = default;
};
