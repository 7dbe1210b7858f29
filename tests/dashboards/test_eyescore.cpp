/*
 * Checks the eye score built from day summaries, the longest stretch and two targets, and the
 * streak of well-kept days walked back from a given moment. Both tests are tables. Each row names
 * its case and runs under SCOPED_TRACE, so a failure reports which row broke, and every field of
 * the result is compared. The helpers build summaries that set only the first four figures and
 * leave the last two at zero. They lay a list of rows onto consecutive local days starting May 4.
 */
#include "dashboards/eyescore.h"
#include "localdays.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace
{

// The last two figures stay zero, and `active` defaults to no screen time, because the streak rows
// need only break counts.
DaySummary summary(const QDateTime &start, qint64 completed, qint64 skipped, double active = 0)
{
    return {start, completed, skipped, active, 0, 0};
}

// Seven days ending on May 10.
QList<DaySummary> week(std::initializer_list<std::tuple<qint64, qint64, double>> rows)
{
    QList<DaySummary> days;
    // Rows take May 4, 5 and onward in order, so a list shorter than seven stops before May 10.
    int n = 4;
    for (const auto &[completed, skipped, active] : rows)
        days.append(summary(day(5, n++), completed, skipped, active));
    return days;
}

} // namespace

TEST(EyeScoreMake, WorkedExamplesAndBounds)
{
    struct Row {
        const char *name;
        QList<DaySummary> days;
        double longest, screenTarget, stretchTarget;
        EyeScore expected;
    };
    // The screen-time target is 18000 s (5 h), so the 20000 s days below fall outside it.
    const double target = 18000;
    // The rows fit 50 points for the kept share, 30 for the share of active days within target,
    // and 20 for a stretch at or under its target that falls to 0 at twice it. In the third row,
    // 24 of 30 kept gives 40 and five of seven days gives about 21.4. A 1.5x stretch gives 10, and
    // 71.4 rounds to 71.
    const Row rows[] = {
        {"nothing recorded echoes the stretch figures", {}, 120, target, 3600,
            {0, 0, 0, 0, 120, 3600}},
        {"days without breaks or time take no part", week({{0, 0, 0}, {0, 0, 0}}), 0, target, 3600,
            {0, 0, 0, 0, 0, 3600}},
        {"24 kept of 30, five of seven days within target, stretch 1.5x",
            week({{4, 1, 3600}, {4, 1, 3600}, {4, 1, 3600}, {3, 1, 3600}, {3, 1, 3600},
                {3, 1, 20000}, {3, 0, 20000}}),
            5400, target, 3600, {71, 0.8, 5, 7, 5400, 3600, 30}},
        {"0.75 kept, all within, stretch within: 87.5 rounds up", week({{3, 1, 100}}), 3600, target,
            3600, {88, 0.75, 1, 1, 3600, 3600, 4}},
        {"screen time but no break due yet: nothing to score", week({{0, 0, 100}, {0, 0, 200}}), 0,
            target, 3600, {0, 0, 2, 2, 0, 3600, 0}},
        {"a day without a break due leaves the kept share alone", week({{3, 1, 100}, {0, 0, 200}}),
            3600, target, 3600, {88, 0.75, 2, 2, 3600, 3600, 4}},
        {"exactly at the screen-time target is within", week({{1, 0, target}}), 0, target, 3600,
            {100, 1, 1, 1, 0, 3600, 1}},
        {"stretch of twice the target earns nothing", week({{1, 0, 10}}), 7200, target, 3600,
            {80, 1, 1, 1, 7200, 3600, 1}},
        {"stretch of three times the target is not negative", week({{1, 0, 10}}), 10800, target,
            3600, {80, 1, 1, 1, 10800, 3600, 1}},
        {"a stretch target of 0 gives the full 20", week({{1, 0, 10}}), 10800, target, 0,
            {100, 1, 1, 1, 10800, 0, 1}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const EyeScore got
            = EyeScore::make(row.days, row.longest, row.screenTarget, row.stretchTarget);
        EXPECT_EQ(got.score, row.expected.score);
        EXPECT_DOUBLE_EQ(got.keptRatio, row.expected.keptRatio);
        EXPECT_EQ(got.daysWithinTarget, row.expected.daysWithinTarget);
        EXPECT_EQ(got.activeDays, row.expected.activeDays);
        EXPECT_EQ(got.longestStretch, row.expected.longestStretch);
        EXPECT_EQ(got.stretchTarget, row.expected.stretchTarget);
        EXPECT_EQ(got.breaksDue, row.expected.breaksDue);
        // hasData() is checked against breaksDue alone, so rows with screen time but no break due
        // must report no data.
        EXPECT_EQ(got.hasData(), row.expected.breaksDue > 0);
    }
}

TEST(EyeScoreStreak, WalksBackFromToday)
{
    struct Row {
        const char *name;
        QList<DaySummary> days;
        qint64 expected;
        // Every row is judged from 15:00 local time on May 10 unless it gives its own moment, as
        // the last row does.
        QDateTime now = QDateTime(QDate(2026, 5, 10), QTime(15, 0)).toUTC();
    };
    // Each day's kept share is completed over completed plus skipped, held against the 0.8 passed
    // at the call. Today may be passed over, but a missing summary for today gives 0. A missing
    // day, a day without breaks or a day below the share ends the walk. The two summaries an hour
    // either side of midnight show that days match by local date: the second falls on May 8, so
    // May 9 counts as missing.
    const Row rows[] = {
        {"nothing stored", {}, 0},
        {"today without breaks is passed over",
            {summary(day(5, 10), 0, 0), summary(day(5, 9), 4, 1), summary(day(5, 8), 8, 2)}, 2},
        {"today below the threshold is passed over",
            {summary(day(5, 10), 1, 1), summary(day(5, 9), 4, 1)}, 1},
        {"today at the threshold counts", {summary(day(5, 10), 4, 1), summary(day(5, 9), 4, 1)}, 2},
        {"no summary for today gives 0", {summary(day(5, 9), 4, 1), summary(day(5, 8), 4, 1)}, 0},
        {"a missing day ends the walk", {summary(day(5, 10), 4, 1), summary(day(5, 8), 4, 1)}, 1},
        {"a past day without breaks ends the walk",
            {summary(day(5, 10), 4, 1), summary(day(5, 9), 0, 0), summary(day(5, 8), 4, 1)}, 1},
        {"0.75 is below 0.8", {summary(day(5, 10), 4, 0), summary(day(5, 9), 3, 1)}, 1},
        {"the first of two summaries of a day wins",
            {summary(day(5, 10), 4, 0), summary(day(5, 9), 0, 5), summary(day(5, 9), 5, 0)}, 1},
        {"a day stored under another zone's midnight is today's local day",
            {summary(day(5, 10).addSecs(3600), 4, 0), summary(day(5, 9).addSecs(-3600), 4, 0)}, 1},
        {"across the spring clock change (March 29 has 23 hours)",
            {summary(day(3, 30), 2, 0), summary(day(3, 29), 2, 0), summary(day(3, 28), 2, 0)}, 3,
            QDateTime(QDate(2026, 3, 30), QTime(9, 0)).toUTC()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EyeScore::streak(row.days, row.now, 0.8), row.expected);
    }
}
