/*
 * Runs a separate writer program three times against one history file and kills each run with
 * SIGKILL in the middle of its writes. After each kill it checks that every write the program
 * reported on standard output is in the file, that SQLite's integrity and foreign-key checks pass,
 * and that each day's counters agree with its rows. runAndKill gathers what each run reported. The
 * file is reopened through HistoryDatabase before any raw read. All rounds share the file, so app
 * time is compared as growth over the previous round's total.
 */
#include "storefixture.h"

#include <QProcess>

#include <csignal>

namespace
{

// Holds the numbers the writer printed, one list per kind; activeSeconds counts "active" lines,
// one per line, and ignores the number each line carries.
struct Reported {
    QList<int> breaks, pauses, tasks;
    int activeSeconds = 0;
};

// Starts the writer for `round`, lets at least `writes` of its writes return,
// kills it with SIGKILL and gives back every write it had reported.
Reported runAndKill(const QString &path, int round, int writes)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(FARLOOK_KILLED_WRITER), {path, QString::number(round)});
    EXPECT_TRUE(child.waitForStarted());
    QByteArray output;
    // Each wait gives up after ten seconds and the loop tries again, so it ends only once enough
    // lines have arrived or the writer has stopped by itself.
    while (output.count('\n') < writes && child.state() == QProcess::Running) {
        child.waitForReadyRead(10000);
        output += child.readAllStandardOutput();
    }
    // QProcess reports a process id of 0 once no process is running, so 0 here means the writer
    // ended before the kill.
    const qint64 pid = child.processId();
    EXPECT_GT(pid, 0) << "the writer ended by itself";
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
    child.waitForFinished();
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    // Lines printed just before the kill may still sit in the pipe; they are reported writes too,
    // so they are read and checked.
    output += child.readAllStandardOutput();

    Reported reported;
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // Lines have the form "kind round n". An empty or cut-off last line does not split into
        // three fields and is skipped.
        if (fields.size() != 3)
            continue;
        EXPECT_EQ(fields[1].toInt(), round);
        const int n = fields[2].toInt();
        if (fields[0] == "break")
            reported.breaks << n;
        else if (fields[0] == "pause")
            reported.pauses << n;
        else if (fields[0] == "task")
            reported.tasks << n;
        else if (fields[0] == "active")
            ++reported.activeSeconds;
    }
    return reported;
}

} // namespace

TEST(KilledWriter, EveryReturnedWriteSurvivesASigkillAndTheFileStaysSound)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Farlook.sqlite");
    int activeBefore = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The writer must report at least 400, 700 and 1000 lines in rounds 0, 1 and 2.
        const Reported reported = runAndKill(path, round, 400 + 300 * round);
        ASSERT_GE(reported.breaks.size() + reported.pauses.size() + reported.tasks.size(), 300);

        // Reopening runs the write-ahead log's recovery.
        auto opened = HistoryDatabase::open(path);
        ASSERT_TRUE(opened.database) << qPrintable(opened.error);
        opened.database.reset();

        SqliteConnection raw(path, SqliteConnection::Mode::ReadOnly);
        Query integrity = raw.query("PRAGMA integrity_check");
        ASSERT_TRUE(integrity.next());
        EXPECT_EQ(integrity.text(0), "ok");
        EXPECT_EQ(raw.scalar("SELECT count(*) FROM pragma_foreign_key_check"), 0);

        // Each round's numbers are offset by ten million. For round 1 and n = 5, the query looks
        // for a row whose startedAt, less its day's startOfDay and 3600000, is 10000005.
        const qint64 roundStart = qint64(round) * 10000000;
        auto present = [&](const char *sql, int n) {
            Query q = raw.query(sql);
            q.bind(1, roundStart + n);
            // The count must be exactly 1, so a write stored twice fails as surely as a lost one.
            return q.next() && q.integer(0) == 1;
        };
        for (const int n : reported.breaks) {
            EXPECT_TRUE(
                present("SELECT count(*) FROM BreakRecord b JOIN DayRecord d ON b.day = d.id"
                        " WHERE b.startedAt - d.startOfDay - 3600000 = ?1",
                    n))
                << "break " << n;
        }
        for (const int n : reported.pauses) {
            EXPECT_TRUE(
                present("SELECT count(*) FROM PauseRecord p JOIN DayRecord d ON p.day = d.id"
                        " WHERE p.startedAt - d.startOfDay - 3600000 = ?1",
                    n))
                << "pause " << n;
        }
        for (const int n : reported.tasks) {
            Query q = raw.query("SELECT count(*) FROM TaskRecord WHERE title = ?1");
            // Task titles are "r<round>-<n>", for example "r2-17".
            q.bind(1, QStringLiteral("r%1-%2").arg(round).arg(n));
            EXPECT_TRUE(q.next() && q.integer(0) == 1) << "task " << n;
        }
        // The app time may hold a write that finished but was not reported yet.
        const int activeNow = int(raw.scalar("SELECT sum(activeSeconds) FROM AppUsageRecord"));
        EXPECT_GE(activeNow - activeBefore, reported.activeSeconds);
        // The file keeps growing across rounds, so the next round measures from this total.
        activeBefore = activeNow;

        // Each write was all or nothing: the day counters agree with the rows.
        EXPECT_EQ(
            raw.scalar(
                "SELECT count(*) FROM DayRecord d WHERE"
                " breaksCompleted <> (SELECT count(*) FROM BreakRecord b WHERE b.day = d.id)"
                " OR pausedSeconds <> (SELECT coalesce(sum(seconds), 0) FROM PauseRecord p"
                "  WHERE p.day = d.id)"
                " OR activeSeconds <> (SELECT coalesce(sum(activeSeconds), 0) FROM AppUsageRecord a"
                "  WHERE a.day = d.id)"),
            0);
    }
}
