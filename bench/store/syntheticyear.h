#pragma once

// The synthetic years of history the benchmarks share, 365 days ending on
// Dec 31, 2025. The store's year: 30 apps on 2 displays and 50 domains every
// day, 70 breaks and 10 pauses a day, and 200 tasks. A person's year as the
// views meet it: 300 apps and 2,000 domains seen over the year (40 and 60 a
// day), 20 breaks (7,300 in all) and 10 pauses a day, and 5,000 tasks.
#include "store/historydatabase.h"

#include <QDate>
#include <QDateTime>

namespace SyntheticYear
{

inline constexpr int days = 365;
inline constexpr int apps = 30;
inline constexpr int displays = 2;
inline constexpr int domains = 50;
inline constexpr int breaksPerDay = 70;
inline constexpr int pausesPerDay = 10;
inline constexpr int taskCount = 200;

// How much one year holds.
struct Shape {
    int apps;
    int appsPerDay;
    int displays;
    int domains;
    int domainsPerDay;
    int breaksPerDay;
    int pausesPerDay;
    int taskCount;
};

inline constexpr Shape storeYear {
    apps, apps, displays, domains, domains, breaksPerDay, pausesPerDay, taskCount};
inline constexpr Shape personYear {300, 40, 2, 2000, 60, 20, 10, 5000};

inline const QDate today(2025, 12, 31);

inline QDateTime dayStart(int daysAgo)
{
    return today.addDays(-daysAgo).startOfDay().toUTC();
}

inline QDateTime now()
{
    return QDateTime(today, QTime(17, 0)).toUTC();
}

inline void fillYear(HistoryDatabase &db, const Shape &shape = storeYear)
{
    for (int ago = days - 1; ago >= 0; --ago) {
        const QDateTime day = dayStart(ago);
        const QDateTime workStart = day.addSecs(8 * 3600);
        // Each day takes the next slice of the apps and domains, so the year
        // sees all of them and a day only some.
        const int dayIndex = days - 1 - ago;
        for (int b = 0; b < shape.breaksPerDay; ++b) {
            const bool isLong = b % 4 == 3;
            const BreakOutcome outcome
                = b % 10 == 9 ? BreakOutcome::skipped : BreakOutcome::completed;
            db.recordBreak(workStart.addSecs(b * 420), isLong ? 300 : 20, isLong ? 300 : 20, isLong,
                outcome, 2,
                b % 3 == 0
                    ? std::optional<QString>(QStringLiteral("Task %1").arg(b % shape.taskCount))
                    : std::nullopt,
                day);
        }
        for (int p = 0; p < shape.pausesPerDay; ++p)
            db.recordPause(
                workStart.addSecs(p * 2900 + 200), 60 + p, allPauseReasons[size_t(p % 9)], day);
        for (int i = 0; i < shape.appsPerDay; ++i) {
            const int a = (dayIndex * shape.appsPerDay + i) % shape.apps;
            for (int d = 1; d <= shape.displays; ++d) {
                db.addActiveTime(30 + a % 50 * 7 + d, QStringLiteral("org.example.App%1").arg(a),
                    QStringLiteral("App %1").arg(a), d, day);
            }
        }
        for (int i = 0; i < shape.domainsPerDay; ++i) {
            const int w = (dayIndex * shape.domainsPerDay + i) % shape.domains;
            db.addWebsiteTime(10 + w % 80 * 3, QStringLiteral("site%1.example.org").arg(w), day);
        }
    }
    for (int t = 0; t < shape.taskCount; ++t) {
        const std::optional<TaskSummary> task = db.createTask(
            QStringLiteral("Task %1").arg(t), QString(), std::nullopt, 3, dayStart(t % days));
        if (task && t % 2 == 0)
            db.setTaskCompleted(task->id, true, now());
    }
}

} // namespace SyntheticYear
