/*
 * Tests the pure week-chart helpers. They cover building seven bars from stored summaries plus
 * today's live figures, the texts a chart shows and speaks, and the scale, bar heights and tints.
 * All expected dates come from local days, so bars are matched by local midnight rather than by
 * fixed 24-hour steps. Most tests are tables that run under SCOPED_TRACE or stream their scenario,
 * so a failure names its row.
 */
#include "dashboards/dashboardtext.h"
#include "dashboards/weekchart.h"
#include "localdays.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// Sunday May 10, 2026, in the afternoon (Europe/Berlin).
const TodayLive sunday {QDateTime(QDate(2026, 5, 10), QTime(15, 0)).toUTC(), 3, 1, 5000};

// Builds the week from stored rows, by default against the Sunday above, whose live figures are 3
// completed, 1 skipped and 5000 s.
QList<WeekBar> barsWith(QList<DaySummary> stored, const TodayLive &today = sunday)
{
    return WeekChart::lastSevenDays(stored, today);
}

} // namespace

TEST(WeekBars, SevenDaysOldestFirstWithTodayLive)
{
    const QList<DaySummary> stored {
        {day(5, 10), 9, 9, 99999, 420, 2}, // today: counts and time replaced by the live ones
        {day(5, 8), 4, 1, 3000, 0, 0}, {day(5, 8), 0, 7, 1, 0, 0}, // duplicate: ignored
        {day(5, 6).addSecs(3600), 5, 0, 100, 0, 0}, // not a local midnight: matches no bar
        {day(5, 1), 5, 0, 100, 0, 0}, // older than the week
    };
    const QList<WeekBar> bars = barsWith(stored);
    ASSERT_EQ(bars.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bars[i].summary.startOfDay, day(5, 4 + i));
        EXPECT_EQ(bars[i].isToday, i == 6);
    }
    // Today's stored 420 and 2 survive, while its counts and time come from the live figures.
    EXPECT_EQ(bars[6].summary, (DaySummary {day(5, 10), 3, 1, 5000, 420, 2}));
    EXPECT_EQ(bars[4].summary, (DaySummary {day(5, 8), 4, 1, 3000, 0, 0}));
    EXPECT_EQ(bars[2].summary, DaySummary::zero(day(5, 6)));

    // Nothing stored for today: the live figures with no paused time.
    EXPECT_EQ(barsWith({}).last().summary, (DaySummary {day(5, 10), 3, 1, 5000, 0, 0}));
}

TEST(WeekBars, DaysAreLocalAcrossTheClockChange)
{
    // Half past midnight on March 30, the day after the 23-hour day; bars still run one per local
    // day, from March 24 to 30.
    const TodayLive monday {QDateTime(QDate(2026, 3, 30), QTime(0, 30)).toUTC(), 0, 0, 0};
    const QList<WeekBar> bars = barsWith({{day(3, 29), 2, 0, 60, 0, 0}}, monday);
    ASSERT_EQ(bars.size(), 7);
    EXPECT_EQ(bars[6].summary.startOfDay, day(3, 30));
    EXPECT_EQ(bars[5].summary.startOfDay, day(3, 29));
    EXPECT_EQ(bars[5].summary.breaksCompleted, 2) << "the 23-hour day is found";
    EXPECT_EQ(bars[0].summary.startOfDay, day(3, 24));
}

TEST(WeekChartTexts, KeptPercentLabel)
{
    // Shares round half up to a whole percent: 0.125 gives 13% and 0.005 gives 1%. No share and
    // NaN both read as an em dash.
    const std::pair<std::optional<double>, const char *> rows[] = {
        {std::nullopt, "\u2014"},
        {0.8, "80%"},
        {0.125, "13%"},
        {0.005, "1%"},
        {0.0, "0%"},
        {1.0, "100%"},
        {2.0 / 3.0, "67%"},
        {std::numeric_limits<double>::quiet_NaN(), "\u2014"},
    };
    for (const auto &[share, expected] : rows)
        EXPECT_EQ(DashboardText::keptPercentLabel(share), QString::fromUtf8(expected));
}

// What a screen reader says for a bar: the weekday, then its figures, a
// count of one in the singular; the date follows as the description.
TEST(WeekChartTexts, SpokenDay)
{
    // A day without screen time says so in words, yet 45 s still reads as 45 s; a count of zero
    // stays plural.
    struct Row {
        const char *scenario;
        DaySummary day;
        const char *spoken;
    } rows[] = {
        {"a busy day", {day(5, 5), 16, 2, 5 * 3600 + 25 * 60, 0, 0},
            "Tuesday: 5 h 25 m, 16 breaks"},
        {"one break", {day(5, 6), 1, 0, 12 * 60, 0, 0}, "Wednesday: 12 m, 1 break"},
        {"no breaks", {day(5, 7), 0, 3, 45, 0, 0}, "Thursday: 45 s, 0 breaks"},
        {"nothing recorded", DaySummary::zero(day(5, 10)), "Sunday: no screen time, 0 breaks"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(WeekChart::spokenDay(row.day), QString::fromUtf8(row.spoken)) << row.scenario;
    EXPECT_EQ(WeekChart::accessibleDate(day(5, 5)), "May 5");
}

TEST(WeekChartTexts, ChartSubtitle)
{
    struct Row {
        const char *name;
        QList<DaySummary> stored;
        TodayLive today;
        std::optional<QDateTime> hovered;
        const char *expected;
    };
    // The same moment as sunday, with no live breaks or time, so only stored rows count.
    const TodayLive quiet {sunday.now, 0, 0, 0};
    // The weekly average divides by all seven days: 9000 s stored plus 5000 s live is 14000 s, and
    // over 7 that is 2000 s, shown as 33 m. The kept share pools every day, so 4 + 3 kept of 8
    // gives 88%. A hovered day shows its own time and completed count. A hovered date outside the
    // bars falls back to the week line.
    const Row rows[] = {
        {"nothing this week", {}, quiet, std::nullopt, "Nothing recorded this week yet"},
        {"breaks but no screen time", {}, {sunday.now, 3, 1, 0}, std::nullopt,
            "Daily average 0 s \u00b7 75% kept"},
        {"screen time but no breaks", {{day(5, 9), 0, 0, 7 * 600, 0, 0}}, quiet, std::nullopt,
            "Daily average 10 m \u00b7 \u2014 kept"},
        {"the week with today live", {{day(5, 9), 4, 0, 9000, 0, 0}}, sunday, std::nullopt,
            "Daily average 33 m \u00b7 88% kept"},
        {"a hovered day with one break", {{day(5, 9), 1, 4, 3900, 0, 0}}, sunday, day(5, 9),
            "Sat 9 May \u00b7 1 h 05 m \u00b7 1 break"},
        {"a hovered day with no break", {}, sunday, day(5, 5),
            "Tue 5 May \u00b7 0 s \u00b7 0 breaks"},
        {"hovering today shows the live figures", {}, sunday, day(5, 10),
            "Sun 10 May \u00b7 1 h 23 m \u00b7 3 breaks"},
        {"a hovered day outside the week falls back", {}, quiet, day(4, 1),
            "Nothing recorded this week yet"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WeekChart::chartSubtitle(barsWith(row.stored, row.today), row.hovered),
            QString::fromUtf8(row.expected));
    }
}

TEST(WeekChartScale, AxisTargetLineAndLegend)
{
    struct Row {
        const char *name;
        double busiestDay;
        double target;
        double scaleTop;
        const char *axis[3];
        bool targetLine;
        const char *legend;
    };
    // Every row fits rounding the larger of the busiest day and the target up to a whole hour,
    // with one hour at least. So 5 h 12 m against 5 h tops out at 6 h, and a 1.5 h target at 2 h.
    // The target line shows only for a positive target below the top, so a target equal to it,
    // zero or negative draws none.
    const Row rows[] = {
        {"nothing recorded, default target", 0, 18000, 18000, {"5h", "2.5h", "0"}, false, "5h"},
        {"5 h 12 m against 5 h", 5 * 3600 + 720, 18000, 21600, {"6h", "3h", "0"}, true, "5h"},
        {"half-hour target", 0, 1800, 3600, {"1h", "30m", "0"}, true, "30m"},
        {"one and a half hours", 0, 5400, 7200, {"2h", "1h", "0"}, true, "1.5h"},
        {"zero target", 100, 0, 3600, {"1h", "30m", "0"}, false, "0m"},
        {"negative target", 100, -1800, 3600, {"1h", "30m", "0"}, false, "-30m"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QList<WeekBar> bars
            = barsWith({{day(5, 9), 0, 0, row.busiestDay, 0, 0}}, {sunday.now, 0, 0, 0});
        const double top = WeekChart::scaleTop(bars, row.target);
        EXPECT_EQ(top, row.scaleTop);
        EXPECT_EQ(DashboardText::axisLabel(top), row.axis[0]);
        EXPECT_EQ(DashboardText::axisLabel(0.5 * top), row.axis[1]);
        EXPECT_EQ(DashboardText::axisLabel(0), row.axis[2]);
        EXPECT_EQ(WeekChart::showsTargetLine(row.target, top), row.targetLine);
        EXPECT_EQ(DashboardText::targetLabel(row.target), row.legend);
    }
}

TEST(WeekChartScale, BarHeights)
{
    // Half the range gives 69, so this plot is 138 points. 10000 of 18000 is 76.7, rounded to 77,
    // and 9001 gives 69.008, still 69. 4 s would be a fraction of a point but is drawn 3 points
    // high. Zero, negative and NaN give no bar.
    const double plot = WeekChart::defaultPlotHeight;
    EXPECT_EQ(WeekChart::barHeight(0, 18000, plot), 0);
    EXPECT_EQ(WeekChart::barHeight(-5, 18000, plot), 0);
    EXPECT_EQ(WeekChart::barHeight(std::nan(""), 18000, plot), 0);
    EXPECT_EQ(WeekChart::barHeight(4, 18000, plot), 3) << "a few seconds still show";
    EXPECT_DOUBLE_EQ(WeekChart::barHeight(9000, 18000, plot), 69);
    EXPECT_EQ(WeekChart::barHeight(9001, 18000, plot), 69) << "a second more shows nothing new";
    EXPECT_EQ(WeekChart::barHeight(10000, 18000, plot), 77) << "in whole points";
    EXPECT_DOUBLE_EQ(WeekChart::barHeight(18000, 18000, plot), plot);
}

TEST(WeekChartTexts, KeptTint)
{
    struct Row {
        std::optional<double> share;
        bool isToday;
        const char *tint;
    };
    // A day without a share is faint, even today, and today with any share is accent. Past days
    // are slate at 0.8, amber at 0.7 and 0.65, and danger at 0.6.
    const Row rows[] = {
        {std::nullopt, false, "faint"},
        {std::nullopt, true, "faint"},
        {0.1, true, "accent"},
        {0.8, false, "slate"},
        {0.7, false, "amber"},
        {0.65, false, "amber"},
        {0.6, false, "danger"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(WeekChart::keptTint(row.share, row.isToday), row.tint)
            << (row.share ? *row.share : -1) << " today " << row.isToday;
}
