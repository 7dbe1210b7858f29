#include "storefixture.h"

#include "store/farlookstore.h"
#include "store/waitingwrites.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>

namespace
{
const QDateTime march2 = localDay(2025, 3, 2);

QStringList matching(const QStringList &lines, const char *pattern)
{
    return lines.filter(QRegularExpression(QString::fromLatin1(pattern)));
}

// The record writes, each once, in the order a day would make them.
void recordADay(HistoryDatabase &db, const QDateTime &day)
{
    db.recordBreak(day.addSecs(3600), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, day);
    db.recordPause(day.addSecs(3700), 60, PauseKind::manual, day);
    db.addActiveTime(30, QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal"), 1, day);
    db.addWebsiteTime(12, QStringLiteral("example.org"), day);
    db.recordBreak(day.addSecs(4800), 20, 5, false, BreakOutcome::skipped, 1, std::nullopt, day);
}
} // namespace

using WaitingForTheHistory = StoreTest;

// Another program (a backup, a person in a shell) holds the history locked
// while breaks, a pause and screen time are recorded.
TEST_F(WaitingForTheHistory, RecordWritesWaitForALockAndAreWrittenInOrderOnceItFrees)
{
    sql("BEGIN EXCLUSIVE");
    recordADay(db(), march1);
    recordADay(db(), march2);
    EXPECT_TRUE(db().hasWaitingWrites());
    EXPECT_FALSE(db().writeWaiting());
    sql("COMMIT");

    EXPECT_TRUE(db().writeWaiting());
    EXPECT_FALSE(db().hasWaitingWrites());
    for (const QDateTime &day : {march1, march2}) {
        const DaySummary summary = db().summary(day);
        EXPECT_EQ(summary.breaksCompleted, 1);
        EXPECT_EQ(summary.breaksSkipped, 1);
        EXPECT_EQ(summary.pausedSeconds, 60);
        EXPECT_EQ(summary.activeSeconds, 30);
        EXPECT_EQ(db().websiteUsage(day, 5).value(0).activeSeconds, 12);
    }
    // In the order they were asked for: the rows' ids follow their start.
    EXPECT_EQ(scalar("SELECT count(*) FROM BreakRecord a JOIN BreakRecord b"
                     " ON a.id < b.id AND a.startedAt > b.startedAt"),
        0);

    const QStringList lines = m_log.lines();
    EXPECT_EQ(matching(lines,
                  "^warning: history busy \\(database is locked\\): recordBreak and "
                  "every later write wait until it frees$")
                  .size(),
        1)
        << qPrintable(lines.join('\n'));
    EXPECT_EQ(
        matching(lines, "^info: history free again: wrote 10 waiting write\\(s\\)$").size(), 1)
        << qPrintable(lines.join('\n'));
    EXPECT_TRUE(matching(lines, "failed").isEmpty()) << qPrintable(lines.join('\n'));
}

TEST_F(WaitingForTheHistory, AWaitingWriteThatCanNeverSucceedIsDroppedAndSaid)
{
    sql("BEGIN EXCLUSIVE");
    recordADay(db(), march1);
    sql("CREATE TRIGGER Sabotage BEFORE INSERT ON PauseRecord"
        " BEGIN SELECT RAISE(ABORT, 'disk says no'); END; COMMIT");

    EXPECT_TRUE(db().writeWaiting());
    const DaySummary summary = db().summary(march1);
    EXPECT_EQ(summary.breaksCompleted + summary.breaksSkipped, 2);
    EXPECT_EQ(summary.pausedSeconds, 0);
    EXPECT_EQ(summary.activeSeconds, 30);
    EXPECT_EQ(matching(m_log.lines(), "^error: recordPause failed: disk says no$").size(), 1)
        << qPrintable(m_log.lines().join('\n'));
    EXPECT_EQ(
        matching(m_log.lines(), "^info: history free again: wrote 4 waiting write\\(s\\)$").size(),
        1);
}

// A wipe asked for after the writes must not be overtaken by them, and one
// that cannot run says so.
TEST_F(WaitingForTheHistory, OtherWritesComeAfterTheWaitingOnes)
{
    sql("BEGIN EXCLUSIVE");
    recordADay(db(), march1);
    EXPECT_EQ(db().deleteAllHistory(), std::nullopt);
    EXPECT_FALSE(
        matching(m_log.lines(), "^error: deleteAllHistory failed: database is locked").isEmpty())
        << qPrintable(m_log.lines().join('\n'));
    sql("COMMIT");

    EXPECT_EQ(db().deleteAllHistory(), 1);
    EXPECT_FALSE(db().hasWaitingWrites());
    EXPECT_EQ(scalar("SELECT count(*) FROM BreakRecord"), 0);
}

TEST_F(WaitingForTheHistory, ANewSpellIsSaidAgain)
{
    for (int spell = 0; spell < 2; ++spell) {
        sql("BEGIN EXCLUSIVE");
        db().recordPause(march1.addSecs(spell), 60, PauseKind::manual, march1);
        sql("COMMIT");
        EXPECT_TRUE(db().writeWaiting());
    }
    EXPECT_EQ(matching(m_log.lines(), "^warning: history busy").size(), 2);
    EXPECT_EQ(matching(m_log.lines(), "^info: history free again: wrote 1 ").size(), 2);
    EXPECT_EQ(db().summary(march1).pausedSeconds, 120);
}

TEST(WaitingWrites, KeepAtMostTheirCapacityAndSayTheDropOnce)
{
    StoreLogCapture log;
    WaitingWrites waiting(3);
    bool busy = true;
    QList<int> written;
    const SqliteBusy locked("database is locked");
    for (int i = 0; i < 6; ++i) {
        waiting.add(
            "recordBreak",
            [&, i] {
                if (busy)
                    throw locked;
                written.append(i);
            },
            locked);
    }
    EXPECT_EQ(waiting.size(), 3);
    EXPECT_FALSE(waiting.writeAll());
    busy = false;
    EXPECT_TRUE(waiting.writeAll());
    EXPECT_EQ(written, QList<int>({0, 1, 2}));
    EXPECT_EQ(matching(log.lines(), "^error: recordBreak failed: 3 writes already wait").size(), 1)
        << qPrintable(log.lines().join('\n'));
}

// The running app: nothing calls for the waiting writes, the store retries
// them by itself once the lock is gone; what is still locked at quit is said.
TEST_F(WaitingForTheHistory, TheStoreWritesThemByItselfOnceTheLockIsReleased)
{
    closeStore();
    {
        auto store = FarlookStore::make(path());
        ASSERT_TRUE(store);
        sql("BEGIN EXCLUSIVE");
        QList<QFuture<DaySummary>> completions;
        for (int i = 0; i < 4; ++i) {
            completions << store->recordBreak(march1.addSecs(600 * i), 20, 20, false,
                BreakOutcome::completed, 1, std::nullopt, march1);
        }
        store->recordPause(march1.addSecs(3000), 60, PauseKind::userIdle, march1);
        for (QFuture<DaySummary> &completion : completions)
            completion.waitForFinished();
        sql("COMMIT");

        const QDeadlineTimer deadline(60000);
        while (scalar("SELECT count(*) FROM BreakRecord") < 4 && !deadline.hasExpired())
            QThread::msleep(50);
        EXPECT_EQ(scalar("SELECT count(*) FROM BreakRecord"), 4);
        EXPECT_EQ(scalar("SELECT sum(seconds) FROM PauseRecord"), 60);

        sql("BEGIN EXCLUSIVE");
        store->addWebsiteTime(5, QStringLiteral("example.org"), march1);
        store->summary(march1).waitForFinished();
    }
    sql("COMMIT");
    const QStringList lines = m_log.lines();
    EXPECT_EQ(matching(lines, "^info: history free again: wrote 5 waiting write\\(s\\)$").size(), 1)
        << qPrintable(lines.join('\n'));
    EXPECT_EQ(
        matching(lines, "^error: 1 waiting write\\(s\\) lost: the history was still busy at quit$")
            .size(),
        1)
        << qPrintable(lines.join('\n'));
}
