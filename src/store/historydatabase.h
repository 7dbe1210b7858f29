#pragma once

#include "platform/openfiles.h"
#include "store/breakoutcome.h"
#include "store/guarded.h"
#include "store/historyentry.h"
#include "store/pausereason.h"
#include "store/persistentidentifier.h"
#include "store/savebacklog.h"
#include "store/sqliteconnection.h"
#include "store/summaries.h"
#include "store/waitingstate.h"
#include "store/waitingwrites.h"
#include "store/writejournal.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The synchronous core of the history store: owns the one SQLite connection
// and runs every read and write on it, on whatever thread calls it (exactly
// one thread at a time; FarlookStore gives it a worker thread of its own).
//
// Every operation catches its own failure, logs "<operation> failed: <reason>"
// on the Store category and returns its neutral value; every write is one
// transaction that is rolled back when any step of it fails. Days are keyed by
// the caller's local-midnight instant, compared exactly, never computed here.
//
// A record write (a break, a pause, a task change, app or website time) that
// finds the history busy, locked by another program, on a full disk, not
// open yet or not writable now is not lost: it waits, with every record
// write after it, and gives its neutral value at once (see WaitingWrites).
// The owner calls writeWaiting() until they are written, and keepJournal()
// after each operation, which keeps what waits in a WriteJournal on disk; a
// history opened with a journal of an earlier run writes its writes first.
// Each waiting write's journal line is marked taken in the write's own
// transaction, so a journal read again (after a kill in the middle of its
// replay) adds nothing twice.
// Any other write first writes those waiting, and fails while it cannot.
//
// Committed writes reach the database file itself, not only its write-ahead
// log, through the owner's calls to checkpoint(): after each break and
// pause, and now and then while other writes came. So the file alone (what
// a backup copies) holds every break.
//
// The history follows its path: before each operation the owner calls
// followPath(), which notices (with one stat()) a file moved, deleted or
// replaced under the open connection, closes that connection with every
// page in the file it has (so a moved history is left whole), and carries on
// in a history at the path, new or whatever lives there now. A file that
// went where its log cannot follow (deleted, or moved to another file
// system, which copies the file and deletes it) holds what was checkpointed;
// the writes since then are written again to the history at the path.
class HistoryDatabase
{
public:
    struct OpenResult {
        std::unique_ptr<HistoryDatabase> database;
        // Why the file could not be used, when `database` is null; why it is
        // only read, when the database isReadOnly(); why it is not open yet,
        // when it is not isOpen().
        QString error;
    };

    // Opens the history at `path`, creating the file (and its folder) when it
    // is missing. A file that is not an SQLite database, not ours, of a newer
    // schema or damaged gives no database and is left as it was. A file of
    // ours that cannot be written (or whose folder cannot take the log files
    // beside it) is opened read-only: reads work, and nothing is created
    // beside it. A history locked by another program or on a full disk gives
    // a database that is not open yet: writes wait, reads give their neutral
    // values, and writeWaiting() tries again.
    // `openFiles` tells where an open file went after it left its path (none:
    // it cannot be told). `journalFallback` is the folder for the journal
    // when the history's own cannot take it (empty: the XDG state folder).
    // A journal of an earlier run is taken up at once, or, without
    // `takeUpJournal`, by the owner's call to takeUpJournal() (a large one
    // takes seconds to read).
    static OpenResult open(const QString &path, const OpenFiles *openFiles = nullptr,
        const QString &journalFallback = {}, bool takeUpJournal = true);
    ~HistoryDatabase();

    // Every write is then skipped without an attempt and gives its neutral
    // value; the reads work as usual.
    bool isReadOnly() const { return m_readOnly; }
    // False while the history waits to be opened, or to be closed after its
    // file moved away.
    bool isOpen() const { return m_connection && !m_lostPath; }
    // Waiting writes, or a history still to be opened: writeWaiting() has
    // work to do.
    bool needsRetry() const { return !m_waiting.isEmpty() || !isOpen(); }

    // Notices a history moved, deleted or replaced since it was opened and
    // carries on at the path (see above). Says once what happened.
    void followPath();

    bool hasWaitingWrites() const { return !m_waiting.isEmpty(); }
    // Puts the writes an earlier run kept in the journal ahead of those
    // waiting; nothing on a history that can only be read, which cannot
    // take them (they stay on disk for a run that can).
    void takeUpJournal();
    // A journal is on disk that takeUpJournal() has not read yet.
    bool hasJournalToTakeUp() const;
    // Open, nothing waits, and no other program holds the write lock (a
    // history that can only be read counts: nothing will be written).
    bool takesWritesNow();
    // What waits, and why.
    SaveBacklog backlog() const;
    // Opens the history when it is not open yet, then writes the waiting
    // record writes in order until `bound` has passed; true when none is
    // left.
    bool writeWaiting(QDeadlineTimer bound = QDeadlineTimer(QDeadlineTimer::Forever));
    // The last writeWaiting() stopped at its bound with writes left that
    // the history takes: the caller goes on with them after other work.
    bool waitingStoppedAtBound() const { return m_state.stepping; }

    // Keeps the waiting writes in the journal when a break, a pause or a
    // task change came or went since it was last kept, or when `all` is
    // set and only seconds changed; removes it once nothing waits. True
    // when changes of seconds alone are still to be kept.
    bool keepJournal(bool all);
    // At quit: writes what waits for up to `boundMs` when the history takes
    // writes at once (a lock another program holds is not waited for), then
    // keeps what still waits in the journal, saying how many and where.
    void finish(int boundMs);

    // Copies the write-ahead log into the database file, passively (it
    // never waits for a reader): when `due` is set, after any write; else
    // only after a break or a pause.
    void checkpoint(bool due);
    // Writes landed that the database file does not hold yet.
    bool hasUncheckpointedWrites() const { return !m_sinceCheckpoint.isEmpty(); }

    // Recording. A pause, app or website time of seconds <= 0 (or an empty
    // domain) is ignored without a write.
    DaySummary recordBreak(const QDateTime &startedAt, double plannedSeconds, double actualSeconds,
        bool isLong, BreakOutcome outcome, qint64 displayCount,
        const std::optional<QString> &creditedTaskTitle, const QDateTime &dayStart);
    void addActiveTime(double seconds, const std::optional<QString> &bundleIdentifier,
        const std::optional<QString> &displayName, qint64 displayID, const QDateTime &dayStart);
    void addWebsiteTime(double seconds, const QString &domain, const QDateTime &dayStart);
    void recordPause(
        const QDateTime &startedAt, double seconds, PauseReason kind, const QDateTime &dayStart);

    // Day and range queries.
    DaySummary summary(const QDateTime &day);
    QList<DaySummary> summaries(const QDateTime &since);
    QList<AppUsageSummary> appUsage(const QDateTime &day, qint64 limit);
    QList<AppTotal> appTotals(const QDateTime &since);
    QList<WebsiteUsageSummary> websiteUsage(const QDateTime &day, qint64 limit);
    QList<WebsiteTotal> websiteTotals(const QDateTime &since);
    double longestStretch(const QDateTime &day, const QDateTime &now);

    // History list, export, pruning and wipe. The export and the wipe give
    // none on failure so the person who asked can be told.
    QList<HistoryEntry> history(const QDateTime &since, qint64 limit);
    // Every entry since `since`, however many: the export is the whole history.
    std::optional<QString> historyCSV(const QDateTime &since);
    // The newest day held before `day`; none when there is none, or the read failed.
    std::optional<QDateTime> newestDayBefore(const QDateTime &day);
    qint64 pruneHistory(const QDateTime &before);
    std::optional<qint64> deleteAllHistory();
    // Deletes the day records after `day` that hold nothing (no count, no
    // time, no row of their own): what a clock that ran ahead leaves behind.
    // Days with anything recorded are kept, wherever they lie.
    qint64 deleteEmptyDaysAfter(const QDateTime &day);

    // The task list.
    QList<TaskSummary> tasks();
    // The same list, but none when the read failed (logged as for tasks()),
    // so a caller can tell a failure from an empty list.
    std::optional<QList<TaskSummary>> readTasks();
    std::optional<TaskSummary> createTask(const QString &title, const QString &notes,
        const std::optional<QDateTime> &dueOn, qint64 estimatedBreaks, const QDateTime &now);
    void setTaskCompleted(PersistentIdentifier task, bool completed, const QDateTime &now);
    void creditBreak(PersistentIdentifier task);
    void deleteTask(PersistentIdentifier task);
    qint64 deleteCompletedTasks();

private:
    // The value forms of the record writes; each throws as a write does.
    DaySummary writeBreak(const BreakWrite &write);
    void writePause(const PauseWrite &write);
    void writeActiveTime(const ActiveTimeWrite &write);
    void writeWebsiteTime(const WebsiteTimeWrite &write);
    void writeTaskChange(const TaskChangeWrite &write);
    void apply(const RecordWrite &write);
    // Within a write's transaction: whether the history took it already.
    // A write with a journalID marks it taken, with the write; a line of an
    // older journal without one is matched by `heldQuery` (a count of
    // records of `day` started at `startedAt`), when given.
    bool alreadyRecorded(qint64 journalID, const char *heldQuery = nullptr, qint64 day = 0,
        const QDateTime &startedAt = {});
    // After a record write landed.
    void landed(const RecordWrite &write);
    // The waiting writes, and breaks among them, that the journal on disk
    // does not hold: what a stop now would lose.
    struct Unkept {
        qsizetype writes = 0;
        qsizetype breaks = 0;
    };
    Unkept unkept() const;

    // One try at opening the file at a path.
    struct Attempt {
        std::unique_ptr<SqliteConnection> connection;
        bool readOnly = false;
        // Why it failed or is read-only.
        QString reason;
        // The failure may pass (a lock, a full disk, a missing folder).
        bool transient = false;
        SaveBacklog::Cause cause = SaveBacklog::Cause::None;
    };
    static Attempt attemptOpen(const QString &path);

    HistoryDatabase(
        const QString &path, const OpenFiles *openFiles, const QString &journalFallback);
    // Empties JournalLineTaken once no journal is left.
    void forgetTakenLines();
    // Takes the connection of a successful attempt.
    void adopt(Attempt attempt);
    // Tries to open the history while it is not open; says when it opens.
    bool tryOpen();
    // The history opened read-only: the waiting writes cannot be written.
    // Says how many stay in the journal for a later run, and how many are
    // lost.
    void giveUpWaitingWrites();
    // Closes the connection to a file that left the path, once it has every
    // page of its log; false while that waits.
    bool closeLostFile();
    // Removes the log files of the closed connection left at the path; a log
    // that still holds pages goes beside `movedTo` instead, when given.
    void removeOwnLogs(const QString &movedTo);
    // The open connection; throws SqliteBusy while there is none.
    SqliteConnection &connection();

    // guarded() for writes. On a read-only history nothing is attempted and
    // nothing logged (the opening said why, once): the neutral value is given.
    // Writes asked for earlier are written first.
    template<typename Result, typename Body>
    Result guardedWrite(const char *operation, Result neutral, Body &&body)
    {
        if (m_readOnly)
            return neutral;
        return guarded(operation, std::move(neutral), [&] {
            writeWaitingOrThrow();
            return body();
        });
    }
    template<typename Body> void guardedWrite(const char *operation, Body &&body)
    {
        if (!m_readOnly) {
            guarded(operation, [&] {
                writeWaitingOrThrow();
                body();
            });
        }
    }
    void writeWaitingOrThrow();

    // Screen and website time are sums, so their order does not matter:
    // they go past writes that only wait their turn in a long backlog (a
    // large journal written a step at a time) rather than be held behind it,
    // and leave its journal as it is. Only while the history takes a write
    // now, checked without waiting: behind another program's lock they
    // wait like any write, without waiting out the lock on the store's
    // thread.
    bool goesPastBacklog(const RecordWrite &write);

    // A record write: waits when the history cannot take it, or when writes
    // already wait (see goesPastBacklog). `body` writes `write` and gives
    // the result.
    template<typename Result, typename Body>
    Result recordWrite(const RecordWrite &write, Result neutral, Body &&body)
    {
        if (m_readOnly)
            return neutral;
        if (!m_waiting.isEmpty() && !goesPastBacklog(write)) {
            m_waiting.add(write);
            return neutral;
        }
        try {
            Result result = body();
            landed(write);
            return result;
        } catch (const SqliteTransient &cause) {
            m_waiting.add(write, cause);
        } catch (const std::exception &error) {
            qCCritical(lcStore, "%s failed: %s", operationName(write), error.what());
        }
        return neutral;
    }
    void recordWrite(const RecordWrite &write)
    {
        recordWrite(write, 0, [&] {
            apply(write);
            return 0;
        });
    }

    std::optional<qint64> fetchDay(const QDateTime &day);
    qint64 fetchOrCreateDay(const QDateTime &day);
    DaySummary daySummary(qint64 dayRow);
    QList<HistoryEntry> fetchHistory(const QDateTime &since, qint64 limit);
    qint64 nextSortIndex();
    std::optional<TaskSummary> fetchTask(qint64 rowID);

    const QString m_path;
    const OpenFiles *m_openFiles;
    std::unique_ptr<SqliteConnection> m_connection;
    bool m_readOnly = false;
    // The file the connection holds, as it was when opened.
    std::optional<FileIdentity> m_file;
    std::optional<FileIdentity> m_log;
    std::optional<FileIdentity> m_index;
    // The path no longer names m_file; the connection waits to be closed.
    bool m_lostPath = false;
    // Why the history is not open, while it is not; said once per spell.
    QString m_notOpenReason;
    SaveBacklog::Cause m_notOpenCause = SaveBacklog::Cause::None;
    WaitingWrites m_waiting;
    // Written since the database file last held every commit: what a file
    // that leaves its path without its log lacks.
    WaitingWrites m_sinceCheckpoint {true};
    bool m_checkpointWanted = false;
    // The last checkpoint found the disk full; said once until one succeeds.
    bool m_checkpointWaitsForRoom = false;

    WriteJournal m_journal;
    // Where the waiting writes and their journal stand.
    WaitingState m_state;
    // Set by alreadyRecorded() when the history held the write already.
    bool m_lastWriteHeld = false;
};
