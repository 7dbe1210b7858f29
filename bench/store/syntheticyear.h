#pragma once

// The synthetic year of history the store and dashboard benchmarks share:
// 365 days ending on Dec 31, 2025, with 30 apps on 2 displays, 50 domains,
// 70 breaks and 10 pauses a day, and 200 tasks.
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

inline const QDate today(2025, 12, 31);

inline QDateTime dayStart(int daysAgo)
{
    return today.addDays(-daysAgo).startOfDay().toUTC();
}

inline QDateTime now()
{
    return QDateTime(today, QTime(17, 0)).toUTC();
}

inline void fillYear(HistoryDatabase &db)
{
    for (int ago = days - 1; ago >= 0; --ago) {
        const QDateTime day = dayStart(ago);
        const QDateTime workStart = day.addSecs(8 * 3600);
        for (int b = 0; b < breaksPerDay; ++b) {
            const bool isLong = b % 4 == 3;
            const BreakOutcome outcome
                = b % 10 == 9 ? BreakOutcome::skipped : BreakOutcome::completed;
            db.recordBreak(workStart.addSecs(b * 420), isLong ? 300 : 20, isLong ? 300 : 20, isLong,
                outcome, 2,
                b % 3 == 0 ? std::optional<QString>(QStringLiteral("Task %1").arg(b % taskCount))
                           : std::nullopt,
                day);
        }
        for (int p = 0; p < pausesPerDay; ++p)
            db.recordPause(
                workStart.addSecs(p * 2900 + 200), 60 + p, allPauseKinds[size_t(p % 9)], day);
        for (int a = 0; a < apps; ++a) {
            for (int d = 1; d <= displays; ++d) {
                db.addActiveTime(30 + a * 7 + d, QStringLiteral("org.example.App%1").arg(a),
                    QStringLiteral("App %1").arg(a), d, day);
            }
        }
        for (int w = 0; w < domains; ++w)
            db.addWebsiteTime(10 + w * 3, QStringLiteral("site%1.example.org").arg(w), day);
    }
    for (int t = 0; t < taskCount; ++t) {
        const std::optional<TaskSummary> task = db.createTask(
            QStringLiteral("Task %1").arg(t), QString(), std::nullopt, 3, dayStart(t % days));
        if (task && t % 2 == 0)
            db.setTaskCompleted(task->id, true, now());
    }
}

} // namespace SyntheticYear
