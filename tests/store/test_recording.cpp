/*
 * Tests HistoryDatabase's write methods on the StoreTest fixture: which inputs create a DayRecord,
 * what row each call stores, and how the day's summary changes. It also shows that a day is keyed
 * by the exact instant its start stands for. The same calendar date with a different midnight, or
 * even one millisecond off, is another day. Raw rows are read through m_raw, scalar and sql beside
 * the public methods.
 */
#include "storefixture.h"

#include <QTimeZone>

#include <cmath>

using Recording = StoreTest;

struct BreakCase {
    const char *name;
    bool isLong;
    BreakOutcome outcome;
    qint64 completed, skipped, longCompleted;
};

TEST_F(Recording, RecordBreakCreatesTheDayAndCountsTheOutcome)
{
    const BreakCase cases[] = {
        {"short completed", false, BreakOutcome::completed, 1, 0, 0},
        {"long completed", true, BreakOutcome::completed, 1, 0, 1},
        {"long skipped", true, BreakOutcome::skipped, 0, 1, 0},
        {"short skipped", false, BreakOutcome::skipped, 0, 1, 0},
    };
    int dayOffset = 0;
    for (const BreakCase &c : cases) {
        // Each case uses its own day, so its summary holds only that one break.
        const QDateTime day = march1.addDays(dayOffset++);
        const DaySummary summary = db().recordBreak(day.addSecs(3600), 20, 19.5, c.isLong,
            c.outcome, 2, QStringLiteral("Write report"), day);
        // recordBreak returns the day's summary after the write, with the day's record created on
        // the first break.
        EXPECT_EQ(summary, (DaySummary {day, c.completed, c.skipped, 0, 0, c.longCompleted}))
            << c.name;
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM DayRecord"), 4);
    Query row
        = m_raw->query("SELECT startedAt, plannedSeconds, actualSeconds, isLong, outcomeRawValue,"
                       " displayCount, creditedTaskTitle FROM BreakRecord ORDER BY id LIMIT 1");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.instant(0), march1.addSecs(3600));
    EXPECT_EQ(row.real(1), 20);
    EXPECT_EQ(row.real(2), 19.5);
    EXPECT_EQ(row.integer(3), 0);
    EXPECT_EQ(row.text(4), "completed");
    EXPECT_EQ(row.integer(5), 2);
    EXPECT_EQ(row.text(6), "Write report");
    // None of these writes logged anything.
    EXPECT_TRUE(m_log.lines().isEmpty());
}

TEST_F(Recording, RecordBreakAddsToAnExistingDayAndStoresWhateverItIsGiven)
{
    db().recordBreak(
        march1.addSecs(100), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, march1);
    // A break of 0 seconds shown on 0 displays is still stored and counted as completed.
    const DaySummary after = db().recordBreak(
        march1.addSecs(200), 20, 0, false, BreakOutcome::completed, 0, std::nullopt, march1);
    EXPECT_EQ(after.breaksCompleted, 2);
    EXPECT_EQ(scalar("SELECT count(*) FROM DayRecord"), 1);
    EXPECT_EQ(
        scalar(
            "SELECT count(*) FROM BreakRecord WHERE creditedTaskTitle IS NULL AND displayCount = 0"
            " AND actualSeconds = 0"),
        1);
}

TEST_F(Recording, LongBreaksCompletedReadsEveryOutcomeTextButSkippedAsCompleted)
{
    db().recordBreak(
        march1.addSecs(100), 300, 300, true, BreakOutcome::completed, 1, std::nullopt, march1);
    db().recordBreak(
        march1.addSecs(200), 300, 0, true, BreakOutcome::skipped, 1, std::nullopt, march1);
    db().recordBreak(
        march1.addSecs(300), 300, 300, true, BreakOutcome::completed, 1, std::nullopt, march1);
    // The newest long break's outcome becomes 'abandoned'. Both it and the first break count,
    // making 2; only the skipped one is left out.
    sql("UPDATE BreakRecord SET outcomeRawValue = 'abandoned' WHERE startedAt = (SELECT "
        "max(startedAt) FROM "
        "BreakRecord)");
    EXPECT_EQ(db().summary(march1).longBreaksCompleted, 2);
}

TEST_F(Recording, RecordPauseIgnoresNonPositiveLengthsAndAddsTheRest)
{
    // Zero, negative and NaN lengths are all dropped before any day row is made.
    for (const double seconds : {0.0, -5.0, std::nan("")})
        db().recordPause(march1.addSecs(100), seconds, PauseReason::manual, march1);
    EXPECT_EQ(scalar("SELECT count(*) FROM DayRecord"), 0);

    db().recordPause(march1.addSecs(100), 90, PauseReason::screenSharing, march1);
    db().recordPause(march1.addSecs(500), 30, PauseReason::userIdle, march1);
    // 90 + 30 seconds, with each pause keeping its own reason text.
    EXPECT_EQ(db().summary(march1).pausedSeconds, 120);
    Query kinds = m_raw->query("SELECT kindRawValue FROM PauseRecord ORDER BY id");
    ASSERT_TRUE(kinds.next());
    EXPECT_EQ(kinds.text(0), "screenSharing");
    ASSERT_TRUE(kinds.next());
    EXPECT_EQ(kinds.text(0), "userIdle");
}

TEST_F(Recording, AddActiveTimeKeepsOneRowPerAppAndDisplayAndItsFirstName)
{
    db().addActiveTime(5, QStringLiteral("firefox-esr"), QStringLiteral("Firefox"), 1, march1);
    db().addActiveTime(5, QStringLiteral("firefox-esr"), QStringLiteral("Firefox ESR"), 1, march1);
    db().addActiveTime(3, QStringLiteral("firefox-esr"), QStringLiteral("Firefox"), 2, march1);
    db().addActiveTime(4, std::nullopt, QStringLiteral("Unknown"), 0, march1);
    db().addActiveTime(0, QStringLiteral("code"), QStringLiteral("Code"), 1, march1);
    db().addActiveTime(-1, QStringLiteral("code"), QStringLiteral("Code"), 1, march1);

    // 5 + 5 + 3 + 4 = 17; the 0 and -1 second calls add nothing. appUsage merges firefox-esr on
    // display 1 into one 10-second row under its first name. The app without an identifier counts
    // toward the day total only.
    EXPECT_EQ(db().summary(march1).activeSeconds, 17);
    EXPECT_EQ(db().appUsage(march1, 20),
        (QList<AppUsageSummary> {
            {"firefox-esr", "Firefox", 1, 10}, {"firefox-esr", "Firefox", 2, 3}}));
}

TEST_F(Recording, AddActiveTimeWithoutANameNamesTheRowAfterTheApp)
{
    // With no name given, the app identifier is used as the name.
    db().addActiveTime(5, QStringLiteral("org.gnome.Nautilus"), std::nullopt, 1, march1);
    EXPECT_EQ(db().appUsage(march1, 20).value(0).displayName, "org.gnome.Nautilus");
}

TEST_F(Recording, AddWebsiteTimeAccumulatesPerDomainAndNeverTouchesTheDayTotal)
{
    // An empty domain creates no day record.
    db().addWebsiteTime(5, QString(), march1);
    EXPECT_EQ(scalar("SELECT count(*) FROM DayRecord"), 0);

    db().addWebsiteTime(5, QStringLiteral("example.org"), march1);
    db().addWebsiteTime(7, QStringLiteral("example.org"), march1);
    // Domains are compared case by case, so "Example.org" gets its own row.
    db().addWebsiteTime(1, QStringLiteral("Example.org"), march1);
    // Website seconds never add to the day's active time.
    EXPECT_EQ(db().summary(march1).activeSeconds, 0);
    EXPECT_EQ(db().websiteUsage(march1, 20),
        (QList<WebsiteUsageSummary> {{"example.org", 12}, {"Example.org", 1}}));
}

TEST_F(Recording, SummaryOfADayWithoutARecordIsZeroAndCreatesNothing)
{
    // Reading a day that has no record gives zeros and writes nothing.
    EXPECT_EQ(db().summary(march1), DaySummary::zero(march1));
    EXPECT_EQ(scalar("SELECT count(*) FROM DayRecord"), 0);
}

TEST_F(Recording, TheSameCalendarDayAtAnotherMidnightIsAnotherDay)
{
    const QDateTime berlinMidnight = march1;
    // The same date's midnight in another time zone is a different UTC instant, so it gets a
    // separate DayRecord.
    const QDateTime newYorkMidnight
        = QDate(2025, 3, 1).startOfDay(QTimeZone("America/New_York")).toUTC();
    db().recordPause(berlinMidnight.addSecs(60), 10, PauseReason::manual, berlinMidnight);
    db().recordPause(newYorkMidnight.addSecs(60), 20, PauseReason::manual, newYorkMidnight);
    EXPECT_EQ(db().summary(berlinMidnight).pausedSeconds, 10);
    EXPECT_EQ(db().summary(newYorkMidnight).pausedSeconds, 20);
    // A day start that differs by a single millisecond is a different key too.
    EXPECT_EQ(
        db().summary(berlinMidnight.addMSecs(1)), DaySummary::zero(berlinMidnight.addMSecs(1)));
}

TEST_F(Recording, ADayKeyGivenInLocalTimeMatchesTheSameInstantInUtc)
{
    // A local-time start of day and its UTC form are the same instant and find the same record.
    const QDateTime local = QDate(2025, 3, 1).startOfDay();
    db().recordPause(local.addSecs(60), 10, PauseReason::manual, local);
    EXPECT_EQ(db().summary(local.toUTC()).pausedSeconds, 10);
}
