/*
 * Runs every history access on one worker thread. Each public call hands its HistoryDatabase work
 * to enqueue() and returns a QFuture. Jobs queued through post() run on m_worker, and each job is
 * followed by afterWork(). afterWork() retries waiting writes with growing delays, runs
 * checkpoints and journal keeping on timers, and publishes the backlog. The backlog and the ready
 * and writable flags are shared with other threads under m_backlogMutex and announced through
 * m_backlogNotifier. The destructor queues shutdown behind every job already posted.
 */
#include "store/farlookstore.h"

#include "store/quitbounds.h"
#include "store/storelog.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>

std::unique_ptr<FarlookStore> FarlookStore::make(
    const QString &path, const OpenFiles *openFiles, int checkpointMs)
{
    // The journal is read on the store's thread: a large one takes seconds.
    HistoryDatabase::OpenResult opened = HistoryDatabase::open(path, openFiles, {}, false);
    // Only a missing database object means no store, and make() returns null; a database that is
    // not open yet, or is read-only, still yields a store and is only logged.
    if (!opened.database) {
        qCCritical(lcStore, "store unavailable: %s", qUtf8Printable(opened.error));
        return nullptr;
    }
    if (!opened.database->isOpen()) {
        qCWarning(lcStore, "history cannot be opened yet (%s): writes wait",
            qUtf8Printable(opened.error));
    } else if (opened.database->isReadOnly())
        qCWarning(lcStore, "history is read-only: %s", qUtf8Printable(opened.error));
    return std::unique_ptr<FarlookStore>(
        new FarlookStore(std::move(opened.database), checkpointMs));
}

QString FarlookStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/farlook/Farlook.sqlite");
}

FarlookStore::FarlookStore(std::unique_ptr<HistoryDatabase> database, int checkpointMs)
    : m_database(std::move(database))
    , m_worker(std::make_unique<QObject>())
{
    m_thread.setObjectName(QStringLiteral("FarlookStore"));
    // Writes an earlier run left in the journal land before the first read
    // that waits for readiness.
    m_ready = m_database->isOpen() && !m_database->hasWaitingWrites()
        && !m_database->hasJournalToTakeUp();
    // The three timers are children of m_worker, so they move with it to the store thread and fire
    // there; each is single-shot and is re-armed by afterWork() or by its own handler.
    m_retry = new QTimer(m_worker.get());
    m_retry->setSingleShot(true);
    QObject::connect(m_retry, &QTimer::timeout, m_worker.get(), [this] { retryWaitingWrites(); });
    m_checkpoint = new QTimer(m_worker.get());
    m_checkpoint->setSingleShot(true);
    m_checkpoint->setInterval(checkpointMs);
    QObject::connect(m_checkpoint, &QTimer::timeout, m_worker.get(), [this] {
        // The timed checkpoint passes true where afterWork() passes false; scheduleCheckpoint()
        // then re-arms the timer only while uncheckpointed writes remain.
        m_database->checkpoint(true);
        scheduleCheckpoint();
    });
    m_journal = new QTimer(m_worker.get());
    m_journal->setSingleShot(true);
    m_journal->setInterval(journalSecondsMs);
    QObject::connect(
        m_journal, &QTimer::timeout, m_worker.get(), [this] { m_database->keepJournal(true); });
    // Moving m_worker makes its queued lambdas and its timers' timeouts run on m_thread.
    m_worker->moveToThread(&m_thread);
    m_thread.start();
    // A history that could not be opened yet is tried again, and writes an
    // earlier run kept are written.
    post([this] {
        m_database->takeUpJournal();
        // Only one bounded step is written here; afterWork() queues further steps while writing
        // keeps stopping at its bound.
        if (m_database->hasWaitingWrites())
            writeWaitingStep();
    });
}

FarlookStore::~FarlookStore()
{
    // Queued last, so every operation asked for before runs to its end first.
    post([this] {
        // Timers are deleted on their own thread. The null pointers make the afterWork() that
        // post() runs after this job, and any retryWaitingWritesLater() call, return at once.
        delete m_retry;
        m_retry = nullptr;
        delete m_checkpoint;
        m_checkpoint = nullptr;
        delete m_journal;
        m_journal = nullptr;
        // quit() then ends the thread's event loop, so that m_thread.wait() below returns.
        m_database->finish(int(QuitBounds::storeFinish.count()));
        QThread::currentThread()->quit();
    });
    m_thread.wait();
    // The worker and the database are released only after the thread has stopped, so no job can
    // still be using them.
    m_worker.reset();
    m_database.reset();
}

void FarlookStore::post(std::function<void()> job)
{
    QMetaObject::invokeMethod(
        m_worker.get(),
        [this, job = std::move(job)] {
            // Each job is preceded by followPath() and followed by afterWork(), so retries,
            // checkpoints, journal keeping and the published backlog are brought up to date after
            // every job.
            m_database->followPath();
            job();
            afterWork();
        },
        Qt::QueuedConnection);
}

void FarlookStore::retryWaitingWritesLater()
{
    // Null once the destructor's last job has deleted the timers.
    if (!m_retry)
        return;
    // Also tried until the history first takes writes, for whenWritable().
    if (!m_database->needsRetry() && m_writable) {
        // Only when nothing needs a retry and the history is writable is the timer stopped, and
        // the delay reset to firstRetryMs for the next failure.
        m_retry->stop();
        m_retryMs = firstRetryMs;
        return;
    }
    // A timer that is already armed is left alone, so repeated calls don't push the next try
    // later.
    if (!m_retry->isActive())
        m_retry->start(m_retryMs);
}

// Called from the retry timer rather than through post(), so it calls afterWork() itself. A try
// where writeWaiting() returns false, and writing did not stop at its bound, doubles the delay up
// to longestRetryMs: starting from F, the waits run F, 2F, 4F and so on.
void FarlookStore::retryWaitingWrites()
{
    // Each try waits out the connection's busy timeout before it gives up,
    // so a long lock is tried less and less often.
    if (!m_database->writeWaiting(QDeadlineTimer(writeStepMs))
        && !m_database->waitingStoppedAtBound())
        m_retryMs = std::min(m_retryMs * 2, longestRetryMs);
    afterWork();
}

void FarlookStore::writeWaitingStep()
{
    m_database->writeWaiting(QDeadlineTimer(writeStepMs));
}

void FarlookStore::afterWork()
{
    if (!m_retry)
        return;
    // A step that stopped at its bound with writes still left queues one follow-up step.
    // m_stepQueued keeps at most one such step queued, so a long backlog is written in bounded
    // steps between other jobs.
    if (m_database->waitingStoppedAtBound() && m_database->hasWaitingWrites() && !m_stepQueued) {
        m_stepQueued = true;
        post([this] {
            m_stepQueued = false;
            writeWaitingStep();
        });
    }
    retryWaitingWritesLater();
    // checkpoint(false) is tried after every job; scheduleCheckpoint() then arms or stops the
    // timed checkpoint.
    m_database->checkpoint(false);
    scheduleCheckpoint();
    // The journal timer starts only when keepJournal(false) returns true and the timer is not
    // already running.
    if (m_database->keepJournal(false) && !m_journal->isActive())
        m_journal->start();
    publishBacklog();
}

void FarlookStore::scheduleCheckpoint()
{
    // Started by the first write after a checkpoint and left running by the
    // later ones, so writes that keep coming are checkpointed on its steps.
    if (!m_database->hasUncheckpointedWrites())
        m_checkpoint->stop();
    else if (!m_checkpoint->isActive())
        m_checkpoint->start();
}

SaveBacklog FarlookStore::backlog() const
{
    // publishBacklog() writes m_backlog on the store thread, so readers on other threads take the
    // mutex.
    QMutexLocker lock(&m_backlogMutex);
    return m_backlog;
}

void FarlookStore::setBacklogObserver(
    QObject *context, std::function<void(const SaveBacklog &)> observer)
{
    // A new observer replaces the previous one; only one backlog connection is kept.
    QObject::disconnect(m_backlogConnection);
    // The notifier emits on the store thread. Connecting with `context` runs the observer on that
    // object's thread and drops the connection when the object is destroyed.
    m_backlogConnection = QObject::connect(&m_backlogNotifier, &SaveBacklogNotifier::changed,
        context, [observer = std::move(observer)](const SaveBacklog &now) { observer(now); });
}

void FarlookStore::whenReady(QObject *context, std::function<void()> ready)
{
    QMutexLocker lock(&m_backlogMutex);
    // A store that is already ready still calls back queued, never inline; a waiting callback
    // fires once, through the single-shot connection.
    if (m_ready) {
        QMetaObject::invokeMethod(context, std::move(ready), Qt::QueuedConnection);
        return;
    }
    QObject::connect(&m_backlogNotifier, &SaveBacklogNotifier::ready, context, std::move(ready),
        Qt::SingleShotConnection);
}

void FarlookStore::whenWritable(QObject *context, std::function<void()> writable)
{
    QMutexLocker lock(&m_backlogMutex);
    // Same pattern as whenReady(), for the flag that publishBacklog() sets the first time
    // takesWritesNow() holds.
    if (m_writable) {
        QMetaObject::invokeMethod(context, std::move(writable), Qt::QueuedConnection);
        return;
    }
    QObject::connect(&m_backlogNotifier, &SaveBacklogNotifier::writable, context,
        std::move(writable), Qt::SingleShotConnection);
}

void FarlookStore::publishBacklog()
{
    const SaveBacklog now = m_database->backlog();
    QMutexLocker lock(&m_backlogMutex);
    // m_ready and m_writable only ever go from false to true, so each signal is emitted at most
    // once.
    if (!m_ready && m_database->isOpen() && !m_database->hasWaitingWrites()) {
        m_ready = true;
        // Under the lock, so whenReady() either sees it ready or is connected.
        Q_EMIT m_backlogNotifier.ready();
    }
    // Tried after every job and retry until it holds: without a wait, so a
    // lock another program holds costs nothing.
    if (!m_writable && m_database->takesWritesNow()) {
        m_writable = true;
        Q_EMIT m_backlogNotifier.writable();
    }
    // An unchanged backlog emits nothing, so observers hear only changes.
    if (now == m_backlog)
        return;
    m_backlog = now;
    // Emitted on the worker thread; delivered queued on the observer's.
    Q_EMIT m_backlogNotifier.changed(now);
}

// Each public call captures its arguments by value into a HistoryDatabase job for enqueue(); the
// returned QFuture carries that job's result.
QFuture<DaySummary> FarlookStore::recordBreak(const QDateTime &startedAt, double plannedSeconds,
    double actualSeconds, bool isLong, BreakOutcome outcome, qint64 displayCount,
    const std::optional<QString> &creditedTaskTitle, const QDateTime &dayStart)
{
    return enqueue([=](HistoryDatabase &db) {
        return db.recordBreak(startedAt, plannedSeconds, actualSeconds, isLong, outcome,
            displayCount, creditedTaskTitle, dayStart);
    });
}

QFuture<void> FarlookStore::addActiveTime(double seconds,
    const std::optional<QString> &bundleIdentifier, const std::optional<QString> &displayName,
    qint64 displayID, const QDateTime &dayStart)
{
    return enqueue([=](HistoryDatabase &db) {
        db.addActiveTime(seconds, bundleIdentifier, displayName, displayID, dayStart);
    });
}

QFuture<DaySummary> FarlookStore::summary(const QDateTime &day)
{
    return enqueue([=](HistoryDatabase &db) { return db.summary(day); });
}

QFuture<double> FarlookStore::activeSeconds(const QDateTime &day)
{
    // Reuses the day summary and keeps only its activeSeconds.
    return enqueue([=](HistoryDatabase &db) { return db.summary(day).activeSeconds; });
}

QFuture<QList<DaySummary>> FarlookStore::summaries(const QDateTime &since)
{
    return enqueue([=](HistoryDatabase &db) { return db.summaries(since); });
}

QFuture<QList<AppUsageSummary>> FarlookStore::appUsage(const QDateTime &day, qint64 limit)
{
    return enqueue([=](HistoryDatabase &db) { return db.appUsage(day, limit); });
}

QFuture<QList<AppTotal>> FarlookStore::appTotals(const QDateTime &since)
{
    return enqueue([=](HistoryDatabase &db) { return db.appTotals(since); });
}

QFuture<void> FarlookStore::addWebsiteTime(
    double seconds, const QString &domain, const QDateTime &dayStart)
{
    return enqueue([=](HistoryDatabase &db) { db.addWebsiteTime(seconds, domain, dayStart); });
}

QFuture<QList<WebsiteUsageSummary>> FarlookStore::websiteUsage(const QDateTime &day, qint64 limit)
{
    return enqueue([=](HistoryDatabase &db) { return db.websiteUsage(day, limit); });
}

QFuture<QList<WebsiteTotal>> FarlookStore::websiteTotals(const QDateTime &since)
{
    return enqueue([=](HistoryDatabase &db) { return db.websiteTotals(since); });
}

QFuture<double> FarlookStore::longestStretch(const QDateTime &day, const QDateTime &now)
{
    return enqueue([=](HistoryDatabase &db) { return db.longestStretch(day, now); });
}

QFuture<void> FarlookStore::recordPause(
    const QDateTime &startedAt, double seconds, PauseReason kind, const QDateTime &dayStart)
{
    return enqueue(
        [=](HistoryDatabase &db) { db.recordPause(startedAt, seconds, kind, dayStart); });
}

QFuture<QList<HistoryEntry>> FarlookStore::history(const QDateTime &since, qint64 limit)
{
    return enqueue([=](HistoryDatabase &db) { return db.history(since, limit); });
}

QFuture<std::optional<QString>> FarlookStore::historyCSV(const QDateTime &since)
{
    return enqueue([=](HistoryDatabase &db) { return db.historyCSV(since); });
}

QFuture<std::optional<QDateTime>> FarlookStore::newestDayBefore(const QDateTime &day)
{
    return enqueue([=](HistoryDatabase &db) { return db.newestDayBefore(day); });
}

QFuture<qint64> FarlookStore::pruneHistory(const QDateTime &before)
{
    return enqueue([=](HistoryDatabase &db) { return db.pruneHistory(before); });
}

QFuture<qint64> FarlookStore::deleteEmptyDaysAfter(const QDateTime &day)
{
    return enqueue([=](HistoryDatabase &db) { return db.deleteEmptyDaysAfter(day); });
}

// The database's optional result is passed on unchanged to the future.
QFuture<std::optional<qint64>> FarlookStore::deleteAllHistory()
{
    return enqueue([](HistoryDatabase &db) { return db.deleteAllHistory(); });
}

QFuture<QList<TaskSummary>> FarlookStore::tasks()
{
    return enqueue([](HistoryDatabase &db) { return db.tasks(); });
}

QFuture<std::optional<QList<TaskSummary>>> FarlookStore::readTasks()
{
    return enqueue([](HistoryDatabase &db) { return db.readTasks(); });
}

QFuture<std::optional<TaskSummary>> FarlookStore::createTask(const QString &title,
    const QString &notes, const std::optional<QDateTime> &dueOn, qint64 estimatedBreaks,
    const QDateTime &now)
{
    return enqueue([=](HistoryDatabase &db) {
        return db.createTask(title, notes, dueOn, estimatedBreaks, now);
    });
}

QFuture<void> FarlookStore::setTaskCompleted(
    PersistentIdentifier task, bool completed, const QDateTime &now)
{
    return enqueue([=](HistoryDatabase &db) { db.setTaskCompleted(task, completed, now); });
}

QFuture<void> FarlookStore::creditBreak(PersistentIdentifier task)
{
    return enqueue([=](HistoryDatabase &db) { db.creditBreak(task); });
}

QFuture<void> FarlookStore::deleteTask(PersistentIdentifier task)
{
    return enqueue([=](HistoryDatabase &db) { db.deleteTask(task); });
}

QFuture<qint64> FarlookStore::deleteCompletedTasks()
{
    return enqueue([](HistoryDatabase &db) { return db.deleteCompletedTasks(); });
}
