/*
 * Checks that LocalDay gives the UTC instants at which the local calendar day of a given instant
 * starts and ends. The table covers an instant just before and exactly at local midnight, plus the
 * short and long days of a daylight-saving change. A second test changes TZ at runtime and expects
 * the answers to follow.
 */
#include "platform/localday.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace
{
// Parses an ISO text with a Z suffix and converts it to UTC, so expected and actual values compare
// as UTC instants.
QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}
} // namespace

// The test run pins TZ=Europe/Berlin.
TEST(LocalDay, StartsAtLocalMidnightIncludingShortAndLongDays)
{
    struct Row {
        const char *instant;
        const char *dayStart;
        const char *nextDayStart;
    };
    const Row rows[] = {
        {"2026-05-01T21:59:59Z", "2026-04-30T22:00:00Z", "2026-05-01T22:00:00Z"},
        {"2026-05-01T22:00:00Z", "2026-05-01T22:00:00Z", "2026-05-02T22:00:00Z"},
        {"2026-03-29T12:00:00Z", "2026-03-28T23:00:00Z", "2026-03-29T22:00:00Z"}, // 23 h day
        {"2026-10-25T12:00:00Z", "2026-10-24T22:00:00Z", "2026-10-25T23:00:00Z"}, // 25 h day
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.instant);
        EXPECT_EQ(LocalDay::startOf(utc(row.instant)), utc(row.dayStart));
        EXPECT_EQ(LocalDay::startOfNext(utc(row.instant)), utc(row.nextDayStart));
        // The start of the day is returned in UTC, not in local time.
        EXPECT_EQ(LocalDay::startOf(utc(row.instant)).timeSpec(), Qt::UTC);
    }
    // An invalid QDateTime gives an invalid result rather than some day.
    EXPECT_FALSE(LocalDay::startOf(QDateTime()).isValid());
}

TEST(LocalDay, FollowsAChangeOfTheSystemZone)
{
    const QByteArray saved = qgetenv("TZ");
    const QDateTime instant = utc("2026-05-01T23:30:00Z");
    EXPECT_EQ(LocalDay::startOf(instant), utc("2026-05-01T22:00:00Z"));
    qputenv("TZ", "America/New_York");
    // In New York summer time (UTC-4), 23:30 UTC is 19:30 local on the same date, so that day
    // began at 04:00 UTC.
    EXPECT_EQ(LocalDay::startOf(instant), utc("2026-05-01T04:00:00Z"));
    qputenv("TZ", saved);
    EXPECT_EQ(LocalDay::startOf(instant), utc("2026-05-01T22:00:00Z"));
}
