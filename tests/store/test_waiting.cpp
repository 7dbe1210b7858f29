/*
 * Tests how record writes wait while the history database cannot be written, at three levels.
 * HistoryDatabase is tested with the fixture's own connection holding BEGIN EXCLUSIVE through
 * sql(). WaitingWrites is tested alone, with an apply function that throws while the disk is
 * "full". The running FarlookStore is tested retrying by itself and keeping what is left at quit
 * in a journal file that the next start writes. writeWaiting() returns false while still blocked
 * and true once the queue is drained. Log lines are checked by regular expression.
 */
#include "storefixture.h"

#include "store/farlookstore.h"
#include "store/waitingwrites.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace
{
const QDateTime march2 = localDay(2025, 3, 2);

// QRegularExpression matches anywhere in a line, so patterns that must cover the whole line are
// anchored with ^ and $.
QStringList matching(const QStringList &lines, const char *pattern)
{
    return lines.filter(QRegularExpression(QString::fromLatin1(pattern)));
}

// The record writes, each once, in the order a day would make them.
void recordADay(HistoryDatabase &db, const QDateTime &day)
{
    // Five writes per day: a completed break, a pause, app time, website time and a skipped break.
    // The tests below expect one completed and one skipped break, 60 paused seconds, 30 active
    // seconds and 12 website seconds.
    db.recordBreak(day.addSecs(3600), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, day);
    db.recordPause(day.addSecs(3700), 60, PauseReason::manual, day);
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
    // The fixture's connection takes the write lock, so every write from db() has to wait.
    sql("BEGIN EXCLUSIVE");
    recordADay(db(), march1);
    recordADay(db(), march2);
    EXPECT_TRUE(db().hasWaitingWrites());
    // Still locked, so nothing is written and the queue remains.
    EXPECT_FALSE(db().writeWaiting());
    sql("COMMIT");

    // After COMMIT, all ten writes (five per day, two days) are written in one call.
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
    // The warning appears once per locked spell and names the first write that met the lock. The
    // info line counts all ten.
    EXPECT_EQ(matching(lines,
                  "^warning: history locked \\(database is locked\\): recordBreak and "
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
    // The trigger is created inside the same exclusive transaction, so it is already in place when
    // the queue runs. Every pause insert then aborts with the given message.
    sql("CREATE TRIGGER Sabotage BEFORE INSERT ON PauseRecord"
        " BEGIN SELECT RAISE(ABORT, 'disk says no'); END; COMMIT");

    // The failing pause is logged and dropped rather than kept, so the drain still succeeds and
    // writes the other four of the five.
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
    // A delete asked for while writes wait returns nullopt, is not queued, and warns.
    EXPECT_EQ(db().deleteAllHistory(), std::nullopt);
    EXPECT_FALSE(matching(m_log.lines(),
        "^warning: deleteAllHistory failed: the history is locked; earlier writes still wait$")
                     .isEmpty())
        << qPrintable(m_log.lines().join('\n'));
    sql("COMMIT");

    // After COMMIT the queued writes land first and the delete runs after them, which is why no
    // break row remains.
    EXPECT_EQ(db().deleteAllHistory(), 1);
    EXPECT_FALSE(db().hasWaitingWrites());
    EXPECT_EQ(scalar("SELECT count(*) FROM BreakRecord"), 0);
}

TEST_F(WaitingForTheHistory, ANewSpellIsSaidAgain)
{
    // Each pass is its own locked spell with one pause. Each spell logs its own warning and "wrote
    // 1" line, and the two 60-second pauses add up to 120.
    for (int spell = 0; spell < 2; ++spell) {
        sql("BEGIN EXCLUSIVE");
        db().recordPause(march1.addSecs(spell), 60, PauseReason::manual, march1);
        sql("COMMIT");
        EXPECT_TRUE(db().writeWaiting());
    }
    EXPECT_EQ(matching(m_log.lines(), "^warning: history locked").size(), 2);
    EXPECT_EQ(matching(m_log.lines(), "^info: history free again: wrote 1 ").size(), 2);
    EXPECT_EQ(db().summary(march1).pausedSeconds, 120);
}

ActiveTimeWrite appTime(double seconds, const char *app, qint64 display, const QDateTime &day)
{
    // A null app gives no bundle identifier, and the third field is left empty.
    return {seconds, app ? std::optional<QString>(QString::fromLatin1(app)) : std::nullopt,
        std::nullopt, display, day};
}

// What waits as one write and what as several: sums of the same key merge,
// every break, pause and task change stays its own write.
TEST(WaitingWrites, MergeSecondsOfTheSameKeyAndKeepEveryEvent)
{
    const QDateTime day = march1;
    const QDateTime nextDay = localDay(2025, 3, 2);
    const BreakWrite aBreak {
        day.addSecs(60), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, day};
    const PauseWrite aPause {day.addSecs(60), 30, PauseReason::manual, day};
    const TaskChangeWrite aCredit {TaskChangeWrite::Change::creditBreak, {7}, {}};
    // waiting is the expected queue size after merging; events is how many queued writes are
    // breaks, pauses or task changes.
    struct Case {
        const char *name;
        QList<RecordWrite> writes;
        qsizetype waiting;
        qsizetype events;
    };
    // Merging follows the key: "no app, any display" merges across displays, while an app and no
    // app stay apart. In "seconds around events" the three app times still merge into one entry
    // despite the events between them, giving 1 + 2 = 3.
    const QList<Case> cases = {
        {"same day, app and display",
            {appTime(1, "code", 1, day), appTime(2, "code", 1, day), appTime(3, "code", 1, day)}, 1,
            0},
        {"another display", {appTime(1, "code", 1, day), appTime(2, "code", 2, day)}, 2, 0},
        {"another day", {appTime(1, "code", 1, day), appTime(2, "code", 1, nextDay)}, 2, 0},
        {"another app", {appTime(1, "code", 1, day), appTime(2, "zoom", 1, day)}, 2, 0},
        {"no app, any display", {appTime(1, nullptr, 1, day), appTime(2, nullptr, 2, day)}, 1, 0},
        {"no app beside an app", {appTime(1, nullptr, 1, day), appTime(2, "code", 1, day)}, 2, 0},
        {"same day and domain",
            {WebsiteTimeWrite {1, "example.org", day}, WebsiteTimeWrite {2, "example.org", day}}, 1,
            0},
        {"another domain",
            {WebsiteTimeWrite {1, "example.org", day}, WebsiteTimeWrite {2, "example.com", day}}, 2,
            0},
        {"the same break twice", {aBreak, aBreak}, 2, 2},
        {"the same pause twice", {aPause, aPause}, 2, 2},
        {"the same credit twice", {aCredit, aCredit}, 2, 2},
        {"seconds around events",
            {appTime(1, "code", 1, day), aBreak, appTime(2, "code", 1, day), aPause,
                appTime(3, "code", 1, day)},
            3, 2},
    };
    for (const Case &row : cases) {
        WaitingWrites waiting;
        // Sums the seconds added, so the check below shows that merging neither loses nor doubles
        // any. The values are whole numbers, so exact double comparison holds.
        double seconds = 0;
        for (const RecordWrite &write : row.writes) {
            waiting.add(write);
            if (const auto *time = std::get_if<ActiveTimeWrite>(&write))
                seconds += time->seconds;
            if (const auto *time = std::get_if<WebsiteTimeWrite>(&write))
                seconds += time->seconds;
        }
        EXPECT_EQ(waiting.size(), row.waiting) << row.name;
        EXPECT_EQ(waiting.events(), row.events) << row.name;
        double waitingSeconds = 0;
        for (const RecordWrite &write : waiting.all()) {
            if (const auto *time = std::get_if<ActiveTimeWrite>(&write))
                waitingSeconds += time->seconds;
            if (const auto *time = std::get_if<WebsiteTimeWrite>(&write))
                waitingSeconds += time->seconds;
        }
        EXPECT_EQ(waitingSeconds, seconds) << row.name;
    }
}

// A week of full disk: a switch of app every few seconds on two displays
// and a break every twenty minutes. The queue holds what differs, and once
// there is room every break lands in order with the exact sums.
TEST(WaitingWrites, AWeekOfFullDiskKeepsEveryBreakAndEverySum)
{
    StoreLogCapture log;
    const SqliteFull noRoom("database or disk is full");
    WaitingWrites waiting;
    const QStringList apps = {"code", "firefox-esr", "org.gnome.Nautilus", "zoom", "kitty"};
    QHash<QString, double> expected;
    QList<QDateTime> breaks;
    for (int dayIndex = 0; dayIndex < 7; ++dayIndex) {
        const QDateTime day = march1.addDays(dayIndex);
        // A write every 5 seconds for 8 hours gives 5760 app writes a day. The app cycles through
        // five; the display flips between 1 and 2 every 35 seconds, that is every 7 writes. A
        // break comes every 1200 seconds, 24 a day.
        for (int second = 0; second < 8 * 3600; second += 5) {
            const QString app = apps[(second / 5) % apps.size()];
            const qint64 display = 1 + (second / 35) % 2;
            // Passing noRoom records why the writes wait, which cause() reports as DiskFull.
            waiting.add(ActiveTimeWrite {5, app, app, display, day}, noRoom);
            expected[QString::number(dayIndex) + app + QString::number(display)] += 5;
            if (second % 1200 == 0) {
                breaks << day.addSecs(second);
                waiting.add(BreakWrite {day.addSecs(second), 20, 20, false, BreakOutcome::completed,
                    1, std::nullopt, day});
            }
        }
    }
    EXPECT_EQ(waiting.breaks(), breaks.size());
    // 168 breaks plus one merged entry per day, app and display: 168 + 7 × 5 × 2 = 238.
    EXPECT_EQ(waiting.size(), breaks.size() + 7 * apps.size() * 2);
    EXPECT_EQ(waiting.cause(), SaveBacklog::Cause::DiskFull);

    bool full = true;
    QList<QDateTime> written;
    QHash<QString, double> sums;
    // Throws noRoom while full is true, the way a failing write would. Otherwise it records break
    // starts in order and sums seconds under the same day+app+display key used for expected.
    const auto apply = [&](const RecordWrite &write) {
        if (full)
            throw noRoom;
        if (const auto *w = std::get_if<BreakWrite>(&write))
            written << w->startedAt;
        if (const auto *w = std::get_if<ActiveTimeWrite>(&write)) {
            sums[QString::number(march1.daysTo(w->dayStart)) + *w->bundleIdentifier
                + QString::number(w->displayID)]
                += w->seconds;
        }
        return true;
    };
    EXPECT_EQ(waiting.writeAll(apply), WaitingWrites::Outcome::Blocked);
    full = false;
    EXPECT_EQ(waiting.writeAll(apply), WaitingWrites::Outcome::AllWritten);
    // Breaks land in the order they were added, the sums match exactly, and cause() resets to
    // None.
    EXPECT_EQ(written, breaks);
    EXPECT_EQ(sums, expected);
    EXPECT_EQ(waiting.cause(), SaveBacklog::Cause::None);
    EXPECT_TRUE(matching(log.lines(), "failed|lost|dropped").isEmpty())
        << qPrintable(log.lines().join('\n'));
}

// The running app: nothing calls for the waiting writes, the store retries
// them by itself once the lock is gone; what is still locked at quit is kept
// for the next start, and said.
TEST_F(WaitingForTheHistory, TheStoreWritesThemByItselfOnceTheLockIsReleased)
{
    // Closes the fixture's store so FarlookStore opens the file itself and runs its writes
    // asynchronously.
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
        store->recordPause(march1.addSecs(3000), 60, PauseReason::userIdle, march1);
        // These finish while the lock is still held; otherwise the COMMIT below would never be
        // reached.
        for (QFuture<DaySummary> &completion : completions)
            completion.waitForFinished();
        sql("COMMIT");

        // Nothing triggers the queue here, so the test polls every 50 ms, for up to 60 seconds,
        // until the store's own retry lands the breaks.
        const QDeadlineTimer deadline(60000);
        while (scalar("SELECT count(*) FROM BreakRecord") < 4 && !deadline.hasExpired())
            QThread::msleep(50);
        EXPECT_EQ(scalar("SELECT count(*) FROM BreakRecord"), 4);
        EXPECT_EQ(scalar("SELECT sum(seconds) FROM PauseRecord"), 60);

        // Locks again and waits for a summary so the website write has been tried. The store is
        // then destroyed while still locked, which leaves that one write for the journal.
        sql("BEGIN EXCLUSIVE");
        store->addWebsiteTime(5, QStringLiteral("example.org"), march1);
        store->summary(march1).waitForFinished();
    }
    sql("COMMIT");
    const QStringList lines = m_log.lines();
    // Five = the four breaks and the pause from the first spell.
    EXPECT_EQ(matching(lines, "^info: history free again: wrote 5 waiting write\\(s\\)$").size(), 1)
        << qPrintable(lines.join('\n'));
    EXPECT_EQ(matching(lines,
                  "^warning: 1 write\\(s\\) still wait at quit, 0 break\\(s\\) among them: kept "
                  "in .*/Farlook-waiting.jsonl, the next start writes them$")
                  .size(),
        1)
        << qPrintable(lines.join('\n'));

    // The next start writes it and removes the journal.
    reopen();
    // The reopened database finds the journal and writes the website time, after which the journal
    // file is gone.
    EXPECT_TRUE(db().writeWaiting());
    db().keepJournal(true);
    EXPECT_EQ(db().websiteUsage(march1, 1).value(0).activeSeconds, 5);
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("Farlook-waiting.jsonl")));
}
