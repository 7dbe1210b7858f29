#pragma once

#include "store/summaries.h"

#include <QList>
#include <QString>

#include <optional>

// One day of the week chart: the day's summary and whether it is today.
// Its identity is summary.startOfDay.
struct WeekBar {
    DaySummary summary;
    bool isToday = false;
    friend bool operator==(const WeekBar &, const WeekBar &) = default;
};

// The live figures of today that replace the stored ones in the chart.
struct TodayLive {
    QDateTime now; // the engine's last tick
    qint64 breaksCompleted = 0;
    qint64 breaksSkipped = 0;
    double activeSeconds = 0;
};

// The week chart's data and texts: the last seven days from the stored
// summaries with today's counts live, the week's sums, the subtitle and the
// scale. Pure functions; any thread. Days are the system time zone's.
namespace WeekChart
{

// Height of the plot in the 190-pt chart (18 pt kept free above, 34 below).
inline constexpr double defaultPlotHeight = 138;
// A day with any activity draws at least this tall.
inline constexpr double minimumBarHeight = 3;

// Seven bars, oldest first, today last. A stored day matches a bar only when
// its startOfDay is exactly that day's local midnight; of two summaries with
// the same startOfDay the first in `storedDays` wins. Today's bar takes the
// live counts and active seconds, and the stored paused seconds and long breaks.
QList<WeekBar> lastSevenDays(const QList<DaySummary> &storedDays, const TodayLive &today);

// Mean active seconds per bar, empty days included; 0 without bars.
double weekAverage(const QList<WeekBar> &bars);
// Completed over all breaks of the week; none without breaks.
std::optional<double> weekKept(const QList<WeekBar> &bars);
// A day's kept share; none when it holds no break.
std::optional<double> keptShare(const DaySummary &day);

// The hovered day's date, time and completed breaks when it is one of the
// bars; else the week's average and kept share; else a note that nothing
// was recorded.
QString chartSubtitle(const QList<WeekBar> &bars, const std::optional<QDateTime> &hoveredDay);

// A whole number of hours, at least one, never below the target, covering
// the busiest day. Seconds.
double scaleTop(const QList<WeekBar> &bars, double target);
// The target line is drawn only where it sits clearly below the top.
bool showsTargetLine(double target, double scaleTop);
// Points: 0 without activity, else the share of the scale in whole points,
// at least 3. Today's bar grows by under a hundredth of a point a second: in
// whole points it changes, and is drawn again, only when that shows.
double barHeight(double activeSeconds, double scaleTop, double plotHeight);

// Palette names ("accent", "slate", "amber", "danger", "faint") of a kept label.
QString keptTint(std::optional<double> share, bool isToday);

// A bar as a screen reader says it, the figures after the full weekday:
// "Tuesday: 5 h 25 m, 16 breaks", "Sunday: no screen time, 1 break".
QString spokenDay(const DaySummary &day);
// The same with the day's full weekday name already looked up.
QString spokenDay(const DaySummary &day, const QString &weekday);
// The date under that: "May 4".
QString accessibleDate(const QDateTime &dayStart);

} // namespace WeekChart
