/*
 * Grades a week of eye care and counts the kept-breaks streak from day summaries. make() skips
 * inactive days, totals breaks and days within target, then adds three weighted parts; streak()
 * indexes summaries by local day and walks back from the day of now.
 */
#include "dashboards/eyescore.h"

#include "platform/localday.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace
{

bool isActive(const DaySummary &day)
{
    return day.breaksCompleted + day.breaksSkipped >= 1 || day.activeSeconds > 0;
}

// Linear from full at the target to none at twice it: against 3600, a 1800 stretch is capped at
// 20, 5400 gives 10, and 7200 or more gives 0.
double stretchPoints(double longestStretch, double stretchTarget)
{
    if (stretchTarget <= 0 || longestStretch <= 0)
        return 20;
    const double x = 2 - longestStretch / stretchTarget;
    if (x < 0)
        return 0;
    return 20 * std::min(x, 1.0);
}

} // namespace

EyeScore EyeScore::make(const QList<DaySummary> &days, double longestStretch,
    double screenTimeTarget, double stretchTarget)
{
    EyeScore result;
    result.longestStretch = longestStretch;
    result.stretchTarget = stretchTarget;

    qint64 total = 0;
    qint64 completed = 0;
    for (const DaySummary &day : days) {
        if (!isActive(day))
            continue;
        ++result.activeDays;
        total += day.breaksCompleted + day.breaksSkipped;
        completed += day.breaksCompleted;
        if (day.activeSeconds <= screenTimeTarget)
            ++result.daysWithinTarget;
    }
    result.breaksDue = total;
    // Without a break due the score stays 0; otherwise some day is active, so activeDays below is
    // never zero.
    if (total == 0)
        return result;

    result.keptRatio = double(completed) / double(total);
    // Example: 10 of 12 kept, 2 of 3 days within target and 5400 against 3600 give 41.67 + 20 +
    // 10, rounded to 72.
    const double points = stretchPoints(longestStretch, stretchTarget)
        + (result.keptRatio * 50
            + double(result.daysWithinTarget) / double(result.activeDays) * 30);
    // llround takes halves away from zero; a NaN stretch gives no points.
    result.score = std::isfinite(points) ? std::llround(points) : 0;
    return result;
}

qint64 EyeScore::streak(const QList<DaySummary> &days, const QDateTime &now, double threshold)
{
    QHash<QDateTime, DaySummary> byDay;
    for (const DaySummary &day : days) {
        const QDateTime key = LocalDay::startOf(day.startOfDay);
        if (!byDay.contains(key))
            byDay.insert(key, day);
    }
    if (byDay.isEmpty())
        return 0;

    qint64 count = 0;
    QDate date = LocalDay::dateOf(now);
    const QDate today = date;
    // With today at 0 breaks, yesterday 9 of 10 and the day before 7 of 10 at threshold 0.8, the
    // streak is 1.
    while (date.isValid()) {
        const auto found = byDay.constFind(date.startOfDay().toUTC());
        if (found == byDay.constEnd())
            break;
        const qint64 total = found->breaksCompleted + found->breaksSkipped;
        const bool counts
            = total > 0 && double(found->breaksCompleted) / double(total) >= threshold;
        if (counts)
            ++count;
        else if (date != today)
            break;
        date = date.addDays(-1);
    }
    return count;
}
