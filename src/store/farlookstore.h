#pragma once

#include "store/historydatabase.h"
#include "store/savebacklog.h"

#include <QFuture>
#include <QMutex>
#include <QPointer>
#include <QPromise>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <type_traits>

// Carries the backlog from the store's worker thread to whoever observes it,
// on the observer's own thread. Lives on the thread that made the store.
class SaveBacklogNotifier : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void changed(const SaveBacklog &backlog);
    void ready();
    void writable();
};

// The one gateway to the history. Owns a worker thread that owns the only
// connection (a HistoryDatabase); every operation is queued to that thread
// and runs whole, one at a time, in the order it was asked for. Each returns
// a QFuture that is already running; take the result on your own thread with
// continueOn(receiver, future, ...) (platform/continueon.h), which is safe when
// the receiver goes before the answer. Never attach QFuture::then (with or
// without a context) to these futures: in Qt 6.4 a continuation attached while
// the worker finishes the future runs twice, once on each thread, and the
// second run crashes on the promise the first one moved away. Failures never reach the caller: they
// are logged and the neutral value is delivered (none for the export and the wipe).
//
// Record writes that find the history busy, locked by another program, on a
// full disk or not writable now wait (see HistoryDatabase) and are retried
// here, at growing intervals from one second up to `longestRetryMs`, until
// they are written; meanwhile they are kept in a journal on disk. A history
// that cannot be opened yet, for any reason but a file that is not a
// history of ours, is tried again on the same steps. Before each operation
// the store checks (one stat()) that the history's path still names the open
// file, and follows it when not. After each break or pause, and at most
// `checkpointMs` after any other write, the database file is brought up to
// date with its log; while nothing is written the thread sleeps.
//
// Owned by the application for the whole run and shared by the engine, the
// tracker and the views; destroying it runs every queued operation first,
// writes what waits for up to QuitBounds::storeFinish when the history takes
// writes at once, and keeps what still waits in the journal for the next
// start.
class FarlookStore
{
public:
    // Opens the history at `path`. A file that cannot be used (not a database,
    // another program's, a newer schema, damaged) gives none, logged as
    // "store unavailable: <reason>", and is left untouched; the application
    // then runs without history. A file that can only be read is used
    // read-only, logged once as "history is read-only: <reason>". A history
    // locked by another program or on a full disk gives a store that waits
    // for it, logged as "history cannot be opened yet (<reason>): …".
    // `openFiles` tells where the history went when its file leaves its
    // path; without it, a file that left is taken as moved away whole.
    // `checkpointMs` bounds how long a write stays in the log alone.
    static constexpr int defaultCheckpointMs = 5 * 60 * 1000;
    static std::unique_ptr<FarlookStore> make(const QString &path = defaultPath(),
        const OpenFiles *openFiles = nullptr, int checkpointMs = defaultCheckpointMs);
    // $XDG_DATA_HOME/farlook/Farlook.sqlite (~/.local/share/farlook/ by default).
    static QString defaultPath();

    ~FarlookStore();
    FarlookStore(const FarlookStore &) = delete;
    FarlookStore &operator=(const FarlookStore &) = delete;

    // Writes then give their neutral value at once, without an attempt.
    bool isReadOnly() const { return m_database->isReadOnly(); }

    // The backlog now; safe from any thread.
    SaveBacklog backlog() const;
    // `observer` runs on `context`'s thread after each change of the backlog
    // (a write starts waiting, the count or the cause changes, all have
    // landed), until `context` goes. A later call replaces it.
    void setBacklogObserver(QObject *context, std::function<void(const SaveBacklog &)> observer);
    // Runs `ready` once on `context`'s thread when the history is open: soon
    // when it already was at start, else once it has opened and every write
    // that waited for it has landed (so a read then sees them all).
    void whenReady(QObject *context, std::function<void()> ready);
    // Runs `writable` once on `context`'s thread when the history first takes
    // writes: open, nothing waiting, and no other program holding it.
    void whenWritable(QObject *context, std::function<void()> writable);

    QFuture<DaySummary> recordBreak(const QDateTime &startedAt, double plannedSeconds,
        double actualSeconds, bool isLong, BreakOutcome outcome, qint64 displayCount,
        const std::optional<QString> &creditedTaskTitle, const QDateTime &dayStart);
    QFuture<void> addActiveTime(double seconds, const std::optional<QString> &bundleIdentifier,
        const std::optional<QString> &displayName, qint64 displayID, const QDateTime &dayStart);
    QFuture<DaySummary> summary(const QDateTime &day);
    // The day's screen time alone (its summary's activeSeconds).
    QFuture<double> activeSeconds(const QDateTime &day);
    QFuture<QList<DaySummary>> summaries(const QDateTime &since);
    QFuture<QList<AppUsageSummary>> appUsage(const QDateTime &day, qint64 limit);
    QFuture<QList<AppTotal>> appTotals(const QDateTime &since);
    QFuture<void> addWebsiteTime(double seconds, const QString &domain, const QDateTime &dayStart);
    QFuture<QList<WebsiteUsageSummary>> websiteUsage(const QDateTime &day, qint64 limit);
    QFuture<QList<WebsiteTotal>> websiteTotals(const QDateTime &since);
    QFuture<double> longestStretch(const QDateTime &day, const QDateTime &now);
    QFuture<void> recordPause(
        const QDateTime &startedAt, double seconds, PauseReason kind, const QDateTime &dayStart);
    QFuture<QList<HistoryEntry>> history(const QDateTime &since, qint64 limit);
    QFuture<std::optional<QString>> historyCSV(const QDateTime &since);
    QFuture<std::optional<QDateTime>> newestDayBefore(const QDateTime &day);
    QFuture<qint64> pruneHistory(const QDateTime &before);
    QFuture<qint64> deleteEmptyDaysAfter(const QDateTime &day);
    QFuture<std::optional<qint64>> deleteAllHistory();
    QFuture<QList<TaskSummary>> tasks();
    // None when the read failed, where tasks() gives an empty list.
    QFuture<std::optional<QList<TaskSummary>>> readTasks();
    QFuture<std::optional<TaskSummary>> createTask(const QString &title, const QString &notes,
        const std::optional<QDateTime> &dueOn, qint64 estimatedBreaks, const QDateTime &now);
    QFuture<void> setTaskCompleted(PersistentIdentifier task, bool completed, const QDateTime &now);
    QFuture<void> creditBreak(PersistentIdentifier task);
    QFuture<void> deleteTask(PersistentIdentifier task);
    QFuture<qint64> deleteCompletedTasks();

private:
    FarlookStore(std::unique_ptr<HistoryDatabase> database, int checkpointMs);

    // Queues `operation(database)` on the worker thread behind everything
    // queued before it.
    template<typename Operation>
    auto enqueue(Operation operation)
        -> QFuture<std::invoke_result_t<Operation, HistoryDatabase &>>;
    void post(std::function<void()> job);
    // On the worker thread, after each job and each retry.
    void retryWaitingWritesLater();
    void retryWaitingWrites();
    // On the worker thread: writes what waits for up to writeStepMs; while
    // more is left that the history takes (a large journal), the next step
    // is queued behind the jobs that came meanwhile, so they are not held.
    void writeWaitingStep();
    // On the worker thread after each job and each retry: checkpoints,
    // keeps the journal and tells the observers.
    void afterWork();
    // On the worker thread: the next checkpoint is due while a landed write
    // is in the log alone, and not at all otherwise.
    void scheduleCheckpoint();
    // On the worker thread: takes the database's backlog and tells the
    // observer when it changed, and whoever waits for the history to be ready.
    void publishBacklog();

    static constexpr int firstRetryMs = 1000;
    static constexpr int longestRetryMs = 16000;
    // Changes of screen and website seconds alone reach the journal this
    // much later, so a flush of many does not rewrite it for each.
    static constexpr int journalSecondsMs = 2000;
    static constexpr int writeStepMs = 50;

    std::unique_ptr<HistoryDatabase> m_database;
    QThread m_thread;
    // Lives on m_thread; receives the queued jobs.
    std::unique_ptr<QObject> m_worker;
    // A child of m_worker, so it lives and fires on m_thread.
    QTimer *m_retry = nullptr;
    QTimer *m_checkpoint = nullptr;
    QTimer *m_journal = nullptr;
    int m_retryMs = firstRetryMs;
    bool m_stepQueued = false;

    mutable QMutex m_backlogMutex;
    SaveBacklog m_backlog;
    SaveBacklogNotifier m_backlogNotifier;
    QMetaObject::Connection m_backlogConnection;
    bool m_ready = false;
    bool m_writable = false;
};

template<typename Operation>
auto FarlookStore::enqueue(Operation operation)
    -> QFuture<std::invoke_result_t<Operation, HistoryDatabase &>>
{
    using Result = std::invoke_result_t<Operation, HistoryDatabase &>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    HistoryDatabase *database = m_database.get();
    post([promise, operation, database]() {
        if constexpr (std::is_void_v<Result>) {
            operation(*database);
        } else {
            promise->addResult(operation(*database));
        }
        promise->finish();
    });
    return future;
}
