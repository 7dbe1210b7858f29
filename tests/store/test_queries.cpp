/*
 * Exercises HistoryDatabase's read queries on StoreTest's database: day summaries over a range,
 * usage and totals per app and per website, and the longest stretch between completed breaks. Each
 * test seeds rows through the recording methods. It then compares the returned lists or numbers
 * with values worked out from those rows.
 */
#include "storefixture.h"

using Queries = StoreTest;

TEST_F(Queries, SummariesReturnTheNewest366DaysOnOrAfterTheFirstDayNewestFirst)
{
    const QDateTime first = localDay(2024, 1, 1);
    // Day i gets i + 1 seconds, so 370 days run from 1 to 370 seconds.
    for (int i = 0; i < 370; ++i) {
        const QDateTime day = first.date().addDays(i).startOfDay().toUTC();
        db().addActiveTime(i + 1, std::nullopt, std::nullopt, 0, day);
    }
    const QList<DaySummary> all = db().summaries(first);
    // Only 366 of the 370 days come back, newest first. The first is day 369 with 370 seconds and
    // the last is day 4 with 5 seconds.
    ASSERT_EQ(all.size(), 366);
    EXPECT_EQ(all.first().activeSeconds, 370);
    EXPECT_EQ(all.last().activeSeconds, 5);

    const QDateTime tenthLast = first.date().addDays(360).startOfDay().toUTC();
    const QList<DaySummary> recent = db().summaries(tenthLast);
    // Starting at day 360 leaves days 360 to 369, and the oldest of them comes last.
    ASSERT_EQ(recent.size(), 10);
    EXPECT_EQ(recent.last().startOfDay, tenthLast);
}

TEST_F(Queries, AppUsageListsTheDaysRowsByTimeUpToTheLimit)
{
    EXPECT_TRUE(db().appUsage(march1, 20).isEmpty());
    for (int i = 0; i < 25; ++i)
        db().addActiveTime(i % 5 == 0 ? 50 : i, QStringLiteral("app%1").arg(i),
            QStringLiteral("App %1").arg(i), 1, march1);
    // Zero and negative limits both give an empty list.
    EXPECT_TRUE(db().appUsage(march1, 0).isEmpty());
    EXPECT_TRUE(db().appUsage(march1, -3).isEmpty());

    const QList<AppUsageSummary> top = db().appUsage(march1, 20);
    ASSERT_EQ(top.size(), 20);
    // The five 50-second rows first, in the order they were created.
    QStringList names;
    for (int i = 0; i < 6; ++i)
        names << top[i].bundleIdentifier;
    EXPECT_EQ(names, (QStringList {"app0", "app5", "app10", "app15", "app20", "app24"}));
    EXPECT_EQ(top.last().bundleIdentifier, "app7");
}

TEST_F(Queries, AppTotalsSumDisplaysAndDays)
{
    const QDateTime march2 = localDay(2025, 3, 2), march3 = localDay(2025, 3, 3);
    db().addActiveTime(10, QStringLiteral("code"), QStringLiteral("Code"), 1, march1);
    db().addActiveTime(20, QStringLiteral("code"), QStringLiteral("Code"), 2, march1);
    for (const QDateTime &day : {march1, march2, march3})
        db().addActiveTime(40, QStringLiteral("zoom"), QStringLiteral("Zoom"), 7, day);
    db().addActiveTime(5, QStringLiteral("firefox-esr"), QStringLiteral("Firefox"), 1, march1);
    db().addActiveTime(
        1, QStringLiteral("firefox-esr"), QStringLiteral("Firefox Nightly"), 1, march3);
    db().addActiveTime(500, QStringLiteral("old"), QStringLiteral("Old"), 1, localDay(2025, 2, 28));

    // Counts start at March 1, so February 28's 500 seconds are left out. Zoom gets 3 × 40 = 120,
    // code gets 10 + 20 = 30 and firefox-esr gets 5 + 1 = 6 under the March 3 row's name, sorted
    // by seconds, largest first.
    EXPECT_EQ(db().appTotals(march1),
        (QList<AppTotal> {{"zoom", "Zoom", 120, 1}, {"code", "Code", 30, 2},
            {"firefox-esr", "Firefox Nightly", 6, 1}}));
    EXPECT_TRUE(db().appTotals(localDay(2025, 3, 4)).isEmpty());
}

TEST_F(Queries, WebsiteTotalsCountTheDaysADomainWasSeenOn)
{
    for (int i = 0; i < 4; ++i)
        db().addWebsiteTime(
            i == 1 ? 0 : 10 * (i + 1), QStringLiteral("example.org"), march1.addDays(i));
    db().addWebsiteTime(100, QStringLiteral("news.example"), march1);
    EXPECT_EQ(db().websiteTotals(march1),
        (QList<WebsiteTotal> {{"news.example", 100, 1}, {"example.org", 80, 3}}));
    EXPECT_EQ(db().websiteUsage(march1, 1), (QList<WebsiteUsageSummary> {{"news.example", 100}}));
}

// The time of day when the break started, its actual length in seconds, and its outcome.
struct StretchBreak {
    int hour, minute, second;
    double seconds;
    BreakOutcome outcome;
};

struct StretchCase {
    const char *name;
    QList<StretchBreak> breaks;
    QTime now;
    double expected;
};

TEST_F(Queries, LongestStretchMeasuresFromABreaksEndToTheNextStartOrToNow)
{
    // Worked cases: one break ends at 10:00:20, and now is 11:00:20, giving 3600. Breaks ending
    // 9:00:20 and starting 10:30:00 give a 5380 gap against a 900 tail. A break ending 9:10:20
    // with now 9:20:20 gives 600, even though an earlier break ran to 10:00.
    const StretchCase cases[] = {
        {"no breaks", {}, QTime(23, 0), 0},
        {"only skipped", {{9, 0, 0, 0, BreakOutcome::skipped}}, QTime(23, 0), 0},
        {"one break, tail to now", {{10, 0, 0, 20, BreakOutcome::completed}}, QTime(11, 0, 20),
            3600},
        {"gap beats tail",
            {{9, 0, 0, 20, BreakOutcome::completed}, {10, 30, 0, 20, BreakOutcome::completed}},
            QTime(10, 45, 20), 5380},
        {"skipped breaks do not end a stretch",
            {{9, 0, 0, 20, BreakOutcome::completed}, {9, 30, 0, 0, BreakOutcome::skipped}},
            QTime(9, 40, 20), 2400},
        {"now before the end never wins", {{10, 0, 0, 20, BreakOutcome::completed}}, QTime(9, 0),
            0},
        {"the end moves to each break's own end",
            {{9, 0, 0, 3600, BreakOutcome::completed}, {9, 10, 0, 20, BreakOutcome::completed}},
            QTime(9, 20, 20), 600},
    };
    int offset = 0;
    for (const StretchCase &c : cases) {
        // Each case gets its own date, so the breaks of earlier cases stay out of its day.
        const QDate date = QDate(2025, 4, 1).addDays(offset++);
        const QDateTime day = date.startOfDay().toUTC();
        for (const StretchBreak &b : c.breaks) {
            db().recordBreak(QDateTime(date, QTime(b.hour, b.minute, b.second)).toUTC(), 20,
                b.seconds, false, b.outcome, 1, std::nullopt, day);
        }
        EXPECT_DOUBLE_EQ(db().longestStretch(day, QDateTime(date, c.now).toUTC()), c.expected)
            << c.name;
    }
}

TEST_F(Queries, LongestStretchCountsBreaksWithUnknownOutcomeTexts)
{
    db().recordBreak(localTime(2025, 3, 1, 9, 0), 20, 20, false, BreakOutcome::completed, 1,
        std::nullopt, march1);
    db().recordBreak(localTime(2025, 3, 1, 10, 0), 20, 20, false, BreakOutcome::completed, 1,
        std::nullopt, march1);
    // The newest break gets an outcome text that has no enum value. It still ends a stretch:
    // 9:00:20 to 10:00:00 gives 3580, against a tail of 600 seconds.
    sql("UPDATE BreakRecord SET outcomeRawValue = 'interrupted' WHERE id = (SELECT max(id) FROM "
        "BreakRecord)");
    EXPECT_DOUBLE_EQ(db().longestStretch(march1, localTime(2025, 3, 1, 10, 10, 20)), 3580);
}
