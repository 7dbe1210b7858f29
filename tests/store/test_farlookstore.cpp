#include "storefixture.h"

#include "platform/continueon.h"
#include "store/farlookstore.h"
#include "store/writejournal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <future>

namespace
{

template<typename T> T resultOf(QFuture<T> future)
{
    future.waitForFinished();
    return future.result();
}
} // namespace

// Each answer is taken while the worker may be finishing it: it arrives
// once, on the caller's thread, in the order asked for. (Qt 6.4's
// QFuture::then ran such a continuation twice now and then, and crashed.)
TEST(FarlookStoreThread, DeliversEachResultOnceOnTheCallersThreadAfterRunningOnItsOwn)
{
    QTemporaryDir dir;
    auto store = FarlookStore::make(dir.filePath("Farlook.sqlite"));
    ASSERT_TRUE(store);

    constexpr int rounds = 400;
    QObject receiver;
    QList<int> pausedSecondsSeen;
    bool allOnThisThread = true;
    for (int i = 0; i < rounds; ++i) {
        store->recordPause(march1.addSecs(60 + i), 1, PauseReason::manual, march1);
        continueOn(&receiver, store->summary(march1), [&](const DaySummary &summary) {
            allOnThisThread = allOnThisThread && QThread::currentThread() == receiver.thread();
            pausedSecondsSeen << int(summary.pausedSeconds);
        });
        // Let the worker catch up now and then, so answers are also taken
        // as it finishes them rather than long before.
        if (i % 4 == 0)
            QThread::yieldCurrentThread();
    }
    const QDeadlineTimer deadline(60000);
    while (pausedSecondsSeen.size() < rounds && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    QCoreApplication::processEvents();
    ASSERT_EQ(pausedSecondsSeen.size(), rounds);
    EXPECT_TRUE(allOnThisThread);
    for (int i = 0; i < rounds; ++i)
        EXPECT_EQ(pausedSecondsSeen[i], i + 1);
}

TEST(FarlookStoreThread, RunsOperationsInTheOrderTheyWereAskedFor)
{
    QTemporaryDir dir;
    auto store = FarlookStore::make(dir.filePath("Farlook.sqlite"));
    ASSERT_TRUE(store);

    QList<QFuture<DaySummary>> writes;
    for (int i = 0; i < 200; ++i) {
        writes << store->recordBreak(
            march1.addSecs(i), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, march1);
    }
    const QFuture<DaySummary> read = store->summary(march1);
    EXPECT_EQ(resultOf(read).breaksCompleted, 200);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(resultOf(writes[i]).breaksCompleted, i + 1);
}

TEST(FarlookStoreThread, DestroyingTheStoreFinishesEveryQueuedWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Farlook.sqlite");
    QFuture<qint64> wipe;
    {
        auto store = FarlookStore::make(path);
        ASSERT_TRUE(store);
        for (int i = 0; i < 100; ++i)
            store->addWebsiteTime(1, QStringLiteral("example.org"), march1);
        wipe = store->deleteCompletedTasks();
    }
    EXPECT_TRUE(wipe.isFinished());
    auto reopened = FarlookStore::make(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(resultOf(reopened->websiteUsage(march1, 1)).value(0).activeSeconds, 100);
}

TEST(FarlookStoreThread, TheExportAndTheWipeComeBackAsValues)
{
    QTemporaryDir dir;
    auto store = FarlookStore::make(dir.filePath("Farlook.sqlite"));
    ASSERT_TRUE(store);
    store->recordPause(march1.addSecs(60), 30, PauseReason::userIdle, march1);
    const std::optional<QString> csv = resultOf(store->historyCSV(march1));
    ASSERT_TRUE(csv);
    EXPECT_TRUE(csv->endsWith(u"Paused · idle,30,,\n"));
    EXPECT_EQ(resultOf(store->deleteAllHistory()), 1);
}

// The backlog reaches its observer on the observer's thread when a break
// starts waiting for a lock, and again, empty, once it has landed.
TEST(FarlookStoreThread, TellsTheBacklogObserverWhenWritesWaitAndWhenTheyLand)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Farlook.sqlite");
    auto store = FarlookStore::make(path);
    ASSERT_TRUE(store);
    resultOf(store->summary(march1));

    QObject observer;
    QList<SaveBacklog> seen;
    QList<QThread *> threads;
    store->setBacklogObserver(&observer, [&](const SaveBacklog &now) {
        seen << now;
        threads << QThread::currentThread();
    });
    SqliteConnection holder(path, SqliteConnection::Mode::ReadWrite);
    holder.execute("PRAGMA busy_timeout = 5000; BEGIN EXCLUSIVE");
    store->recordBreak(march1, 20, 20, false, BreakOutcome::completed, 1, std::nullopt, march1);
    store->recordPause(march1.addSecs(60), 30, PauseReason::manual, march1);
    resultOf(store->summary(march1));
    QDeadlineTimer deadline(20000);
    while (seen.size() < 2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const SaveBacklog waiting = store->backlog();
    EXPECT_EQ(waiting.cause, SaveBacklog::Cause::Locked);
    EXPECT_EQ(waiting.waitingWrites, 2);
    EXPECT_EQ(waiting.waitingBreaks, 1);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last(), waiting);

    holder.execute("COMMIT");
    while (seen.last() != SaveBacklog() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(seen.last(), SaveBacklog());
    EXPECT_EQ(store->backlog(), SaveBacklog());
    for (QThread *thread : threads)
        EXPECT_EQ(thread, QThread::currentThread());
    EXPECT_EQ(resultOf(store->summary(march1)).breaksCompleted, 1);
}

// For a process that ends without its quit: asked from another thread, the
// store's thread keeps every waiting write in the journal at once, seconds
// too (which alone would wait for a later keep), and says whether all of it
// is on disk; while it is inside a write that waits for a lock, the ask
// comes back empty at its bound.
TEST(FarlookStoreThread, KeepsWhatWaitsInTheJournalWhenAskedFromAnotherThread)
{
    struct Case {
        const char *scenario;
        bool journalBlocked; // neither beside the history nor in the state folder
        bool inJournal;
    };
    const Case cases[] = {
        {"the journal takes them", false, true},
        {"no place takes the journal", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scenario);
        QTemporaryDir dir;
        const QString path = dir.filePath("Farlook.sqlite");
        const StateHomeIn stateHome(dir.filePath("state"));
        auto store = FarlookStore::make(path);
        ASSERT_TRUE(store);
        resultOf(store->summary(march1));
        std::optional<FileSizeLimit> full;
        if (c.journalBlocked)
            full.emplace(20);
        SqliteConnection holder(path, SqliteConnection::Mode::ReadWrite);
        holder.execute("BEGIN EXCLUSIVE");
        store->recordBreak(march1, 20, 20, false, BreakOutcome::completed, 1, std::nullopt, march1);
        store->addActiveTime(30, QStringLiteral("code"), QStringLiteral("Code"), 1, march1);
        const auto keep = [&store](std::chrono::milliseconds bound) {
            return std::async(std::launch::async, [&store, bound] {
                return store->keepWaitingWritesNow(bound);
            }).get();
        };

        // The break waits out the lock's busy timeout (seconds) first.
        EXPECT_FALSE(keep(std::chrono::milliseconds(100)).has_value());
        const std::optional<FarlookStore::KeptWrites> kept = keep(std::chrono::seconds(20));
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->backlog.waitingWrites, 2);
        EXPECT_EQ(kept->backlog.waitingBreaks, 1);
        EXPECT_EQ(kept->inJournal, c.inJournal);
        if (c.inJournal) {
            EXPECT_EQ(WriteJournal(path).load(QDateTime::currentDateTime()).writes.size(), 2);
        }
        full.reset();
        holder.execute("COMMIT");
    }
}

namespace
{

// Voluntary context switches of this process's thread named `name`: each
// time it slept and was woken.
std::optional<qint64> switchesOf(const QByteArray &name)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + "/comm"));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name)
            continue;
        QFile status(tasks.filePath(task + "/status"));
        if (!status.open(QIODevice::ReadOnly))
            return std::nullopt;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:"))
                return line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return std::nullopt;
}

void runEventsFor(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(deadline.remainingTime()));
}

// The count once the thread has gone back to sleep: it holds still for
// `ms`.
std::optional<qint64> settledSwitchesOf(const QByteArray &name, int ms)
{
    std::optional<qint64> last = switchesOf(name);
    for (int i = 0; i < 50; ++i) {
        runEventsFor(ms);
        const std::optional<qint64> now = switchesOf(name);
        if (now == last)
            break;
        last = now;
    }
    return last;
}

} // namespace

// Screen time reaches the database file itself within the checkpoint's
// bound of its write, with no later write to bring it; while nothing is
// written, the store's thread is never woken for a checkpoint.
TEST(FarlookStoreCheckpoints, ComeWithinTheBoundOfAWriteAndNeverWithoutOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Farlook.sqlite");
    constexpr int checkpointMs = 100;
    auto store = FarlookStore::make(path, nullptr, checkpointMs);
    ASSERT_TRUE(store);
    store->summary(march1).waitForFinished();
    const std::optional<qint64> before = settledSwitchesOf("FarlookStore", checkpointMs / 2);
    ASSERT_TRUE(before);
    runEventsFor(6 * checkpointMs);
    EXPECT_EQ(switchesOf("FarlookStore"), before) << "woken with nothing written";

    store->addActiveTime(30, QStringLiteral("code"), QStringLiteral("Code"), 1, march1)
        .waitForFinished();
    const QDeadlineTimer bound(20 * checkpointMs);
    qint64 inFile = 0;
    while (inFile != 30 && !bound.hasExpired()) {
        runEventsFor(10);
        try {
            // The schema too may still be in the log alone.
            SqliteConnection alone(path, SqliteConnection::Mode::Snapshot);
            if (alone.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'DayRecord'") == 1)
                inFile = alone.scalar("SELECT coalesce(sum(activeSeconds), 0) FROM DayRecord");
        } catch (const SqliteError &) {
            // Read without locks, the file can be caught halfway through the
            // checkpoint's copy ("malformed"): read again once it is done.
        }
    }
    EXPECT_EQ(inFile, 30);

    const std::optional<qint64> checkpointed = settledSwitchesOf("FarlookStore", checkpointMs / 2);
    runEventsFor(6 * checkpointMs);
    EXPECT_EQ(switchesOf("FarlookStore"), checkpointed) << "woken again after the checkpoint";
}
