/*
 * Checks the history the store hands back and what it does with it. Breaks and pauses are merged
 * and listed newest first. Unknown stored texts fall back to fixed readings. A limit and a first
 * day cut the list. The CSV export is checked byte for byte against a golden file and through
 * HistoryCSV's own rounding and labels. Pruning and wiping are checked row by row in every per-day
 * table, with tasks left alone. The StoreTest fixture supplies db(), sql(), scalar() and the
 * captured log m_log.
 */
#include "storefixture.h"

#include "store/historycsv.h"

#include <QFile>

namespace
{

// Times on 1 March 2025 in local time; msec lets a start carry a fraction of a second, as the
// golden export's 17:30:00.750 start needs.
QDateTime at(int hour, int minute, int second = 0, int msec = 0)
{
    return localTime(2025, 3, 1, hour, minute, second).addMSecs(msec);
}
} // namespace

using History = StoreTest;

// Starts at 12:00, 11:00, 10:30 and 10:00 give the order skipped, long completed, pause, first
// break, whatever order they were recorded in.
TEST_F(History, ListsBreaksAndPausesNewestFirst)
{
    db().recordBreak(
        at(10, 0), 20, 20, false, BreakOutcome::completed, 2, QStringLiteral("Essay"), march1);
    db().recordBreak(at(11, 0), 300, 290, true, BreakOutcome::completed, 2, std::nullopt, march1);
    db().recordBreak(at(12, 0), 20, 3, false, BreakOutcome::skipped, 2, std::nullopt, march1);
    db().recordPause(at(10, 30), 120, PauseReason::meeting, march1);

    const QList<HistoryEntry> entries = db().history(march1, 500);
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].kind, HistoryEntry::Kind(HistoryEntry::Skipped {}));
    // A skipped break lists no seconds even though 3 were recorded for it.
    EXPECT_EQ(entries[0].seconds, std::nullopt);
    EXPECT_EQ(entries[1].kind, HistoryEntry::Kind(HistoryEntry::Completed {true}));
    EXPECT_EQ(entries[1].seconds, 290);
    EXPECT_EQ(entries[2].kind, HistoryEntry::Kind(HistoryEntry::Paused {PauseReason::meeting}));
    EXPECT_EQ(entries[2].seconds, 120);
    EXPECT_EQ(entries[2].taskTitle, std::nullopt);
    // A pause carries no task and no displays of its own, so it reads as none and 0.
    EXPECT_EQ(entries[2].displayCount, 0);
    EXPECT_EQ(entries[3].startedAt, at(10, 0));
    EXPECT_EQ(entries[3].taskTitle, "Essay");
    EXPECT_EQ(entries[3].displayCount, 2);
    // Break ids start with "b-" and pause ids with "p-", so a break and a pause sharing a row
    // number still differ; all four ids must be distinct.
    EXPECT_TRUE(entries[0].id.startsWith("b-"));
    EXPECT_TRUE(entries[2].id.startsWith("p-"));
    QStringList ids;
    for (const HistoryEntry &entry : entries)
        ids << entry.id;
    ids.removeDuplicates();
    EXPECT_EQ(ids.size(), 4);
}

TEST_F(History, UnknownStoredTextsReadAsCompletedAndManual)
{
    db().recordBreak(at(9, 0), 20, 20, true, BreakOutcome::completed, 1, std::nullopt, march1);
    db().recordPause(at(9, 30), 60, PauseReason::userIdle, march1);
    // 'Skipped' differs in case from the stored outcome text and 'napping' names no reason, so
    // neither matches a known value.
    sql("UPDATE BreakRecord SET outcomeRawValue = 'Skipped'; UPDATE PauseRecord SET kindRawValue = "
        "'napping'");

    const QList<HistoryEntry> entries = db().history(march1, 10);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].kind, HistoryEntry::Kind(HistoryEntry::Paused {PauseReason::manual}));
    // The unreadable outcome falls back to completed and keeps the long flag and the 20 seconds.
    EXPECT_EQ(entries[1].kind, HistoryEntry::Kind(HistoryEntry::Completed {true}));
    EXPECT_EQ(entries[1].seconds, 20);
    EXPECT_TRUE(db().historyCSV(march1)->contains(u"Paused · manual"));
}

TEST_F(History, EqualStartsKeepTheDaysBreaksBeforeItsPauses)
{
    // The pause is recorded first, so insertion order cannot be what puts the break ahead of it.
    db().recordPause(at(9, 0), 60, PauseReason::manual, march1);
    db().recordBreak(at(9, 0), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, march1);
    const QList<HistoryEntry> entries = db().history(march1, 10);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0].id.startsWith("b-"));
    EXPECT_TRUE(entries[1].id.startsWith("p-"));
}

TEST_F(History, TheLimitKeepsTheNewestEntriesAndTheFirstDayBoundsTheRange)
{
    // 600 pauses a minute apart on March 1, minutes 0 to 599, plus one more an hour earlier that
    // belongs to February 28.
    for (int i = 0; i < 600; ++i)
        db().recordPause(march1.addSecs(60 * i), 10, PauseReason::manual, march1);
    db().recordPause(march1.addSecs(-3600), 10, PauseReason::manual, localDay(2025, 2, 28));

    // Newest first, a limit of 500 keeps minutes 599 down to 100 and drops the oldest 100.
    const QList<HistoryEntry> newest = db().history(march1, 500);
    ASSERT_EQ(newest.size(), 500);
    EXPECT_EQ(newest.first().startedAt, march1.addSecs(60 * 599));
    EXPECT_EQ(newest.last().startedAt, march1.addSecs(60 * 100));
    // Starting at February 28 takes that day and every later one: 1 + 600 = 601.
    EXPECT_EQ(db().history(localDay(2025, 2, 28), 1000).size(), 601);
}

TEST_F(History, ExportCoversTheWholeHistoryHoweverLong)
{
    // More entries than any list the views page through, on a day long past.
    const QDateTime longAgo = localDay(2001, 1, 1);
    db().recordPause(longAgo, 10, PauseReason::manual, longAgo);
    // Copies the single seed row 100005 times, each copy's start shifted by its counter, for
    // 100006 pauses in all.
    sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100005)"
        " INSERT INTO PauseRecord (startedAt, seconds, kindRawValue, day)"
        " SELECT p.startedAt + n.i, p.seconds, p.kindRawValue, p.day"
        " FROM n, (SELECT * FROM PauseRecord LIMIT 1) p");
    const std::optional<QString> csv = db().historyCSV(longAgo);
    ASSERT_TRUE(csv);
    // One header line plus 100006 rows, each line ending in a newline.
    EXPECT_EQ(csv->count(u'\n'), 1 + 100006) << "header and every entry";
}

TEST_F(History, ExportMatchesTheGoldenFileByteForByte)
{
    auto breakAt = [&](const QDateTime &start, double seconds, bool isLong, BreakOutcome outcome,
                       std::optional<QString> task, qint64 displays) {
        db().recordBreak(start, 20, seconds, isLong, outcome, displays, task, march1);
    };
    // The rows cover fractional seconds near halves and task titles with commas, quotes or line
    // breaks. Other titles start with =, -, @ or a tab. There is also a pause kind rewritten to an
    // unknown text, a start with milliseconds and a break with no displays.
    breakAt(at(9, 0), 19.6, false, BreakOutcome::completed, QStringLiteral("Plain task"), 2);
    breakAt(at(10, 0), 300.5, true, BreakOutcome::completed, QStringLiteral("Budget, Q3"), 1);
    breakAt(at(11, 0), 4, true, BreakOutcome::skipped, QStringLiteral("Say \"hi\""), 1);
    db().recordPause(at(11, 30), 90, PauseReason::manual, march1);
    breakAt(
        at(12, 0), 20.4, false, BreakOutcome::completed, QStringLiteral("Line one\nLine two"), 1);
    breakAt(at(13, 0), 21.5, false, BreakOutcome::completed,
        QStringLiteral("=HYPERLINK(\"http://x\")"), 1);
    breakAt(at(14, 0), 20, false, BreakOutcome::completed, QStringLiteral("-2+3"), 1);
    db().recordPause(at(15, 0), 600.25, PauseReason::screenSharing, march1);
    breakAt(at(16, 0), 20, false, BreakOutcome::completed, QStringLiteral("Windows\r\nline"), 0);
    db().recordPause(at(17, 0), 30, PauseReason::focusApp, march1);
    sql("UPDATE PauseRecord SET kindRawValue = 'napping' WHERE kindRawValue = 'focusApp'");
    breakAt(at(17, 30, 0, 750), 20, false, BreakOutcome::completed, std::nullopt, 1);
    breakAt(at(18, 0), 20, false, BreakOutcome::completed, QStringLiteral("@SUM(A1)"), 1);
    breakAt(at(18, 30), 20, false, BreakOutcome::completed, QStringLiteral("\tTabbed"), 1);

    QFile golden(QStringLiteral(FARLOOK_STORE_TEST_DATA "/history.csv"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const std::optional<QString> csv = db().historyCSV(march1);
    ASSERT_TRUE(csv);
    // Compared as bytes, so line endings and encoding must match as well as the text.
    EXPECT_EQ(csv->toUtf8().toStdString(), golden.readAll().toStdString());
}

TEST_F(History, ExportOfAnEmptyHistoryIsTheHeaderLineAlone)
{
    EXPECT_EQ(db().historyCSV(march1),
        QStringLiteral("started_at,type,duration_seconds,task,displays\n"));
}

TEST(HistoryCsvText, DurationsRoundToTheNearestWholeHalvesToEven)
{
    // Halves go to the even neighbour: 20.5 gives 20, 21.5 gives 22, 1e9 + 0.5 gives 1000000000.
    // The other values simply round to the nearest whole number.
    const double seconds[] = {19.6, 20.4, 20.5, 21.5, 0.4, 1e9 + 0.5};
    const char *expected[] = {"20", "20", "20", "22", "0", "1000000000"};
    for (size_t i = 0; i < std::size(seconds); ++i) {
        const HistoryEntry entry {"b-1", QDateTime::fromMSecsSinceEpoch(0, Qt::UTC),
            HistoryEntry::Completed {false}, seconds[i], std::nullopt, 1};
        // Section 1 is the row after the header; the entry at epoch 0 UTC prints as
        // 1970-01-01T00:00:00Z.
        EXPECT_EQ(HistoryCSV::text({entry}).section(u'\n', 1, 1),
            QStringLiteral("1970-01-01T00:00:00Z,Completed,%1,,1").arg(expected[i]));
    }
}

TEST(HistoryCsvText, EveryPauseReasonHasItsLabel)
{
    // Labels listed in the order of allPauseReasons, so index i of one matches index i of the
    // other.
    const QStringList labels = {"Paused · manual", "Paused · sleep", "Paused · lock",
        "Paused · display", "Paused · idle", "Paused · call", "Paused · video", "Paused · sharing",
        "Paused · focus"};
    for (size_t i = 0; i < allPauseReasons.size(); ++i)
        EXPECT_EQ(
            HistoryCSV::typeLabel(HistoryEntry::Paused {allPauseReasons[i]}), labels[qsizetype(i)]);
}

TEST_F(History, PruneDeletesDaysBeforeTheCutoffWithAllTheirRows)
{
    const QDateTime feb27 = localDay(2025, 2, 27), feb28 = localDay(2025, 2, 28);
    for (const QDateTime &day : {feb27, feb28, march1}) {
        db().recordBreak(
            day.addSecs(3600), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, day);
        db().recordPause(day.addSecs(7200), 60, PauseReason::manual, day);
        db().addActiveTime(30, QStringLiteral("code"), QStringLiteral("Code"), 1, day);
        db().addWebsiteTime(30, QStringLiteral("example.org"), day);
    }
    // A task made on February 27 outlives both the prune and the wipe, as the last check shows.
    db().createTask(QStringLiteral("Keep me"), QString(), std::nullopt, 0, feb27);
    m_log.clear();

    // Pruning before February 28 removes February 27 alone, so the count is one day record; the
    // cutoff is logged in UTC.
    EXPECT_EQ(db().pruneHistory(feb28), 1);
    EXPECT_EQ(m_log.lines(),
        QStringList {"info: pruned 1 day record(s) before 2025-02-27 23:00:00 +0000"});
    EXPECT_EQ(db().summary(feb27), DaySummary::zero(feb27));
    EXPECT_EQ(db().summary(feb28).breaksCompleted, 1);
    // Each per-day table keeps exactly the rows of February 28 and March 1, and no row is left
    // pointing at a null or deleted day.
    for (const char *table :
        {"BreakRecord", "PauseRecord", "AppUsageRecord", "WebsiteUsageRecord"}) {
        const std::string orphans = std::string("SELECT count(*) FROM ") + table
            + " WHERE day IS NULL OR day NOT IN (SELECT id FROM DayRecord)";
        const std::string rows = std::string("SELECT count(*) FROM ") + table;
        EXPECT_EQ(scalar(orphans.c_str()), 0) << table;
        EXPECT_EQ(scalar(rows.c_str()), 2) << table;
    }

    m_log.clear();
    // A second prune with the same cutoff finds nothing and logs nothing, unlike deleteAllHistory.
    EXPECT_EQ(db().pruneHistory(feb28), 0);
    EXPECT_TRUE(m_log.lines().isEmpty());

    // Removes the two remaining days and every row in the per-day tables.
    EXPECT_EQ(db().deleteAllHistory(), 2);
    EXPECT_EQ(m_log.lines(), QStringList {"info: deleted all history: 2 day record(s)"});
    for (const char *table :
        {"DayRecord", "BreakRecord", "PauseRecord", "AppUsageRecord", "WebsiteUsageRecord"}) {
        const std::string rows = std::string("SELECT count(*) FROM ") + table;
        EXPECT_EQ(scalar(rows.c_str()), 0) << table;
    }
    EXPECT_EQ(db().tasks().size(), 1);
}

TEST_F(History, WipingAnEmptyHistoryReportsZeroAndStillLogs)
{
    // Unlike pruneHistory, the wipe logs its line even when no day is removed.
    EXPECT_EQ(db().deleteAllHistory(), 0);
    EXPECT_EQ(m_log.lines(), QStringList {"info: deleted all history: 0 day record(s)"});
}
