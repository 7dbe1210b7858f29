/*
 * Derives the week chart's bars, scale and texts. lastSevenDays lays out the seven local days
 * ending today, taking stored summaries and today's live counts. The other functions read those
 * bars: the average and kept shares for the subtitle, a scale top rounded up to whole hours, bar
 * heights against that scale, a tint for each day and spoken labels.
 */
#include "dashboards/weekchart.h"

#include "dashboards/dashboardtext.h"
#include "engine/formatters.h"
#include "platform/localday.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

QList<WeekBar> WeekChart::lastSevenDays(const QList<DaySummary> &storedDays, const TodayLive &today)
{
    QHash<QDateTime, DaySummary> byStart;
    for (const DaySummary &day : storedDays) {
        // A start that was already seen keeps its first summary; later duplicates are ignored.
        if (!byStart.contains(day.startOfDay))
            byStart.insert(day.startOfDay, day);
    }

    const QDate todayDate = LocalDay::dateOf(today.now);
    QList<WeekBar> bars;
    // Days run oldest first, so today is the last bar.
    for (int n = 6; n >= 0; --n) {
        const QDate date = todayDate.addDays(-n);
        // A date out of range is skipped, which leaves fewer than seven bars.
        if (!date.isValid())
            continue;
        // Keys are each local day's midnight in UTC, so a stored day is found only when it was
        // saved with the same instant.
        const QDateTime start = date.startOfDay().toUTC();
        DaySummary summary = byStart.value(start, DaySummary::zero(start));
        summary.startOfDay = start;
        if (n == 0) {
            summary.breaksCompleted = today.breaksCompleted;
            summary.breaksSkipped = today.breaksSkipped;
            // Today's three counts come from the live figures and override any stored row for
            // today; its other stored fields stay.
            summary.activeSeconds = today.activeSeconds;
        }
        // Only today's bar carries the today flag.
        bars.append({summary, n == 0});
    }
    return bars;
}

double WeekChart::weekAverage(const QList<WeekBar> &bars)
{
    if (bars.isEmpty())
        return 0;
    double sum = 0;
    for (const WeekBar &bar : bars)
        sum += bar.summary.activeSeconds;
    // The sum is divided by the number of bars, so empty days pull the average down.
    return sum / double(bars.size());
}

std::optional<double> WeekChart::weekKept(const QList<WeekBar> &bars)
{
    qint64 total = 0;
    qint64 completed = 0;
    for (const WeekBar &bar : bars) {
        total += bar.summary.breaksCompleted + bar.summary.breaksSkipped;
        completed += bar.summary.breaksCompleted;
    }
    if (total < 1)
        return std::nullopt;
    // Example: 8 breaks completed and 2 skipped over the week give 8 / 10 = 0.8.
    return double(completed) / double(total);
}

std::optional<double> WeekChart::keptShare(const DaySummary &day)
{
    const qint64 total = day.breaksCompleted + day.breaksSkipped;
    if (total < 1)
        return std::nullopt;
    return double(day.breaksCompleted) / double(total);
}

QString WeekChart::chartSubtitle(
    const QList<WeekBar> &bars, const std::optional<QDateTime> &hoveredDay)
{
    static const QString dot = QStringLiteral(" \u00b7 ");
    // A hovered day that matches no bar falls back to the week summary.
    if (hoveredDay) {
        for (const WeekBar &bar : bars) {
            if (bar.summary.startOfDay != *hoveredDay)
                continue;
            const QString date = QLocale::system().toString(
                LocalDay::dateOf(bar.summary.startOfDay), QStringLiteral("ddd d MMM"));
            return date + dot + Formatters::activeTime(bar.summary.activeSeconds) + dot
                + QCoreApplication::translate(
                    "WeekChart", "%n break(s)", nullptr, int(bar.summary.breaksCompleted));
        }
    }
    const double average = weekAverage(bars);
    const std::optional<double> kept = weekKept(bars);
    // The summary shows once there is any screen time, or any break completed or skipped.
    if (average > 0 || kept) {
        return QStringLiteral("Daily average ") + Formatters::activeTime(average) + dot
            + DashboardText::keptPercentLabel(kept) + QStringLiteral(" kept");
    }
    return QStringLiteral("Nothing recorded this week yet");
}

double WeekChart::scaleTop(const QList<WeekBar> &bars, double target)
{
    // Starting at 1 keeps the scale positive when there are no bars or every day is zero.
    double maxActive = 1;
    for (const WeekBar &bar : bars)
        maxActive = std::max(maxActive, bar.summary.activeSeconds);
    const double topHours = (maxActive <= target ? target : maxActive) / 3600;
    // Also catches NaN; a top of one hour or less gives a scale of one full hour.
    if (!(topHours > 1))
        return 3600;
    // Example: a busiest day of 9000 s with a target of 7200 s gives 2.5 h, rounded up to 10800 s.
    return std::ceil(topHours) * 3600;
}

bool WeekChart::showsTargetLine(double target, double scaleTop)
{
    // Example: a target of 7200 s on a 10800 s scale is below 9936 s, so the line shows; a target
    // near the top is hidden.
    return target > 0 && target < 0.92 * scaleTop;
}

double WeekChart::barHeight(double activeSeconds, double scaleTop, double plotHeight)
{
    // Zero, negative or NaN inputs give no bar.
    if (!(activeSeconds > 0) || !(scaleTop > 0))
        return 0;
    // Example: 5400 s on a 10800 s scale in a plot 120 high gives 60; any positive time gets at
    // least minimumBarHeight.
    return std::max(std::round(activeSeconds / scaleTop * plotHeight), minimumBarHeight);
}

QString WeekChart::keptTint(std::optional<double> share, bool isToday)
{
    if (!share)
        return QStringLiteral("faint");
    // Today takes the accent whatever its share, once it has any break.
    if (isToday)
        return QStringLiteral("accent");
    // Shares of 0.8 and above are slate, 0.65 and above amber, and anything lower danger.
    if (*share >= 0.8)
        return QStringLiteral("slate");
    if (*share >= 0.65)
        return QStringLiteral("amber");
    return QStringLiteral("danger");
}

QString WeekChart::spokenDay(const DaySummary &day)
{
    return spokenDay(day, QLocale::system().dayName(LocalDay::dateOf(day.startOfDay).dayOfWeek()));
}

QString WeekChart::spokenDay(const DaySummary &day, const QString &weekday)
{
    const QString time = day.activeSeconds > 0 ? Formatters::activeTime(day.activeSeconds)
                                               : QStringLiteral("no screen time");
    // Only exactly one break is read in the singular.
    const QString breaks = day.breaksCompleted == 1
        ? QStringLiteral("1 break")
        : QStringLiteral("%1 breaks").arg(day.breaksCompleted);
    return QStringLiteral("%1: %2, %3").arg(weekday, time, breaks);
}

QString WeekChart::accessibleDate(const QDateTime &dayStart)
{
    return QLocale::system().toString(LocalDay::dateOf(dayStart), QStringLiteral("MMMM d"));
}
