/*
 * Checks DayRollover, which holds the start of the current local day as UTC. check(instant)
 * returns true only when the instant falls in another local day; it then updates the day start and
 * calls onRollover with the old and new starts. Rows cover ordinary, 23-hour and 25-hour days, a
 * clock set back, and a change of TZ.
 */
#include "engine/dayrollover.h"
#include "support/qtprinters.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace
{
QDateTime local(int y, int m, int d, int h, int min, int s = 0)
{
    // The date and time are read in the process's local zone and converted to UTC for comparison.
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime).toUTC();
}
} // namespace

// The test run pins TZ=Europe/Berlin: 29 March 2026 has 23 hours, 25 October 25.
TEST(DayRollover, ChangesExactlyAtLocalMidnightOnShortAndLongDays)
{
    struct Row {
        const char *name;
        QDate day;
        qint64 hours;
    };
    const Row rows[] = {
        {"ordinary day", QDate(2026, 5, 4), 24},
        {"23-hour day", QDate(2026, 3, 29), 23},
        {"25-hour day", QDate(2026, 10, 25), 25},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QDateTime start = local(row.day.year(), row.day.month(), row.day.day(), 0, 0);
        // Built one second after midnight, so its current day is that day.
        DayRollover rollover(start.addSecs(1));
        QList<std::pair<QDateTime, QDateTime>> reported;
        rollover.onRollover = [&](const QDateTime &from, const QDateTime &to) {
            reported.append({from, to});
        };
        EXPECT_EQ(rollover.currentDayStart(), start);
        // The next midnight comes hours × 3600 s later: 82800 s on the short day and 90000 s on
        // the long day.
        const QDateTime next = start.addSecs(row.hours * 3600);
        EXPECT_FALSE(rollover.check(next.addSecs(-1)));
        EXPECT_TRUE(rollover.check(next));
        // A later instant in the same new day returns false, so exactly one rollover is reported.
        EXPECT_FALSE(rollover.check(next.addSecs(5)));
        ASSERT_EQ(reported.size(), 1);
        EXPECT_EQ(reported[0].first, start);
        EXPECT_EQ(reported[0].second, next);
        EXPECT_EQ(next.toLocalTime().time(), QTime(0, 0));
    }
}

TEST(DayRollover, ClockSetBackIsReportedBackwards)
{
    DayRollover rollover(local(2026, 5, 5, 0, 10));
    EXPECT_TRUE(rollover.check(local(2026, 5, 4, 23, 50)));
    EXPECT_EQ(rollover.currentDayStart(), local(2026, 5, 4, 0, 0));
}

TEST(DayRollover, NoticesAChangeOfTimeZone)
{
    // Local-time conversion follows the TZ environment variable. Restoring it makes the same
    // instant fall back into the original zone's day.
    const QByteArray saved = qgetenv("TZ");
    const QDateTime instant = local(2026, 5, 4, 23, 30); // 21:30 UTC
    DayRollover rollover(instant);
    qputenv("TZ", "Asia/Tokyo"); // 06:30 on 5 May there
    EXPECT_TRUE(rollover.check(instant));
    EXPECT_EQ(rollover.currentDayStart(),
        QDateTime(QDate(2026, 5, 5), QTime(0, 0), QTimeZone("Asia/Tokyo")).toUTC());
    qputenv("TZ", saved);
    EXPECT_TRUE(rollover.check(instant));
    EXPECT_EQ(rollover.currentDayStart(), local(2026, 5, 4, 0, 0));
}
