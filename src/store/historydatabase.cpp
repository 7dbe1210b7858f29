#include "store/historydatabase.h"

#include "store/farlookschema.h"
#include "store/guarded.h"
#include "store/sqliteconnection.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace
{

constexpr qsizetype sqliteHeaderSize = 100;
constexpr char sqliteMagic[] = "SQLite format 3";

qint32 bigEndian32(const QByteArray &bytes, qsizetype offset)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData() + offset);
    return qint32((quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]);
}

// Decides from the file's first bytes alone, before SQLite touches it, whether
// an existing file may be opened: SQLite would otherwise write to a foreign
// database (journal mode, schema) or try to recover a file that is not one.
// Returns an empty text when it is ours (or empty), else the reason.
QString refusalFromHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    if (file.size() == 0)
        return {};
    const QByteArray header = file.read(sqliteHeaderSize);
    if (header.size() < sqliteHeaderSize
        || !header.startsWith(QByteArray(sqliteMagic, sizeof sqliteMagic)))
        return QStringLiteral("%1 is not an SQLite database").arg(path);
    if (bigEndian32(header, 68) != FarlookSchema::applicationID)
        return QStringLiteral("%1 is not a Farlook history database").arg(path);
    return {};
}

// Reads an existing file of ours without writing to it, so that a newer or
// damaged file is refused untouched. With no write-ahead log pending the main
// file is the whole database and is read as an immutable snapshot (no -wal or
// -shm is created); with one pending, through an ordinary read-only connection.
QString refusalFromContents(const QString &path)
{
    const QFileInfo log(path + QStringLiteral("-wal"));
    const bool logPending = log.exists() && log.size() > 0;
    SqliteConnection probe(
        path, logPending ? SqliteConnection::Mode::ReadOnly : SqliteConnection::Mode::Snapshot);
    const int version = int(probe.scalar("PRAGMA user_version"));
    if (version > FarlookSchema::currentVersion) {
        return QStringLiteral("%1 has schema version %2, newer than %3")
            .arg(path, FarlookSchema::versionText(version),
                FarlookSchema::versionText(FarlookSchema::currentVersion));
    }
    Query check = probe.query("PRAGMA quick_check(1)");
    const QString result = check.next() ? check.text(0) : QString();
    if (result != QLatin1String("ok"))
        return QStringLiteral("%1 is damaged: %2").arg(path, result);
    return {};
}

// Why an existing file of ours can only be read, or an empty text when it can
// be written: the file itself cannot be opened for writing (permissions, a
// read-only mount), or its folder cannot take the -wal and -shm files that
// write-ahead logging keeps beside it.
QString readOnlyReason(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    file.close();
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::access(folder.constData(), W_OK) != 0) {
        return QStringLiteral("cannot create files in %1: %2")
            .arg(QFileInfo(path).absolutePath(), QString::fromLocal8Bit(std::strerror(errno)));
    }
    return {};
}

// A read-only history is read as it stands: no journal mode is set and no
// schema upgraded, since either would write. With no write-ahead log pending
// the main file is read as an immutable snapshot, which creates nothing
// beside it.
std::unique_ptr<SqliteConnection> openReadOnly(const QString &path)
{
    const QFileInfo log(path + QStringLiteral("-wal"));
    const bool logPending = log.exists() && log.size() > 0;
    auto connection = std::make_unique<SqliteConnection>(
        path, logPending ? SqliteConnection::Mode::ReadOnly : SqliteConnection::Mode::Snapshot);
    const int version = int(connection->scalar("PRAGMA user_version"));
    if (version != FarlookSchema::currentVersion) {
        throw SqliteError(QStringLiteral("%1 is read-only and has schema version %2, not %3")
                              .arg(path, FarlookSchema::versionText(version),
                                  FarlookSchema::versionText(FarlookSchema::currentVersion))
                              .toStdString());
    }
    return connection;
}

void configure(SqliteConnection &connection, bool isNew)
{
    if (isNew) {
        // Marked ours in its own commit, before anything else is written, so
        // every non-empty file we leave behind carries the mark in its header.
        connection.execute(
            ("PRAGMA application_id = " + std::to_string(FarlookSchema::applicationID)).c_str());
    }
    {
        Query journal = connection.query("PRAGMA journal_mode = WAL");
        if (!journal.next() || journal.text(0) != QLatin1String("wal"))
            throw SqliteError("cannot switch to write-ahead logging");
    }
    // NORMAL keeps every committed write through a crash of the process; only
    // a power loss may drop the last commits.
    connection.execute(
        "PRAGMA foreign_keys = ON; PRAGMA synchronous = NORMAL; PRAGMA busy_timeout = 2000;"
        " PRAGMA temp_store = MEMORY");
    if (connection.scalar("PRAGMA foreign_keys") != 1)
        throw SqliteError("foreign keys are not supported");
    // A history of the current schema needs no write to open, so one that
    // another program holds locked opens at once and only its writes wait.
    if (connection.scalar("PRAGMA user_version") == FarlookSchema::currentVersion)
        return;
    Transaction transaction(connection);
    const int version = int(connection.scalar("PRAGMA user_version"));
    if (version != FarlookSchema::currentVersion)
        FarlookSchema::upgrade(connection, version);
    transaction.commit();
}

// Log files beside a database at `path`.
QString logPath(const QString &path)
{
    return path + QStringLiteral("-wal");
}
QString indexPath(const QString &path)
{
    return path + QStringLiteral("-shm");
}

// Why `folder` cannot be made: ReadOnly when the nearest folder above it
// that exists may not be written to, FolderMissing otherwise (a link to a
// drive not mounted, a file in the way).
SaveBacklog::Cause whyFolderCannotBeMade(const QString &folder)
{
    QString existing = folder;
    while (!QFileInfo(existing).isDir() && !QFileInfo(existing).isSymLink()) {
        const QString parent = QFileInfo(existing).absolutePath();
        if (parent == existing)
            break;
        existing = parent;
    }
    if (QFileInfo(existing).isDir() && ::access(QFile::encodeName(existing).constData(), W_OK) != 0
        && (errno == EACCES || errno == EROFS || errno == EPERM))
        return SaveBacklog::Cause::ReadOnly;
    return SaveBacklog::Cause::FolderMissing;
}

bool isSameFile(const QString &path, const std::optional<FileIdentity> &file)
{
    const std::optional<FileIdentity> now = FileIdentity::of(path);
    return file && now && now->device == file->device && now->inode == file->inode;
}

} // namespace

HistoryDatabase::HistoryDatabase(
    const QString &path, const OpenFiles *openFiles, const QString &journalFallback)
    : m_path(path)
    , m_openFiles(openFiles)
    , m_journal(path, journalFallback)
{
}

HistoryDatabase::~HistoryDatabase() = default;

HistoryDatabase::Attempt HistoryDatabase::attemptOpen(const QString &path)
{
    Attempt attempt;
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        // A folder that cannot be made yet: a drive not mounted, a link to
        // one, or one the person may not write to. Tried again later.
        attempt.transient = true;
        attempt.cause = whyFolderCannotBeMade(info.absolutePath());
        attempt.reason = QStringLiteral("cannot create the folder %1: %2")
                             .arg(info.absolutePath(),
                                 attempt.cause == SaveBacklog::Cause::ReadOnly
                                     ? QStringLiteral("it may not be written to")
                                     : QStringLiteral("a folder above it is missing"));
        return attempt;
    }
    try {
        const bool exists = info.exists();
        if (exists && !info.isFile()) {
            attempt.reason = QStringLiteral("%1 is not a file").arg(path);
            return attempt;
        }
        const bool isNew = !exists || info.size() == 0;
        if (exists) {
            if (!QFileInfo(path).isReadable()) {
                // A permission a person may still fix: tried again later.
                attempt.reason = QStringLiteral("cannot read %1: permission denied").arg(path);
                attempt.transient = true;
                attempt.cause = SaveBacklog::Cause::ReadOnly;
                return attempt;
            }
            if (QString refusal = refusalFromHeader(path); !refusal.isEmpty()) {
                attempt.reason = refusal;
                return attempt;
            }
            if (!isNew) {
                if (QString refusal = refusalFromContents(path); !refusal.isEmpty()) {
                    attempt.reason = refusal;
                    return attempt;
                }
            }
            if (QString reason = readOnlyReason(path); !reason.isEmpty()) {
                if (isNew) {
                    attempt.reason = QStringLiteral("%1 is empty and %2").arg(path, reason);
                    attempt.transient = true;
                    attempt.cause = SaveBacklog::Cause::ReadOnly;
                    return attempt;
                }
                attempt.reason = reason;
                attempt.readOnly = true;
                attempt.connection = openReadOnly(path);
                return attempt;
            }
        }
        auto connection = std::make_unique<SqliteConnection>(path,
            exists ? SqliteConnection::Mode::ReadWrite : SqliteConnection::Mode::ReadWriteCreate);
        configure(*connection, isNew);
        attempt.connection = std::move(connection);
    } catch (const SqliteTransient &error) {
        attempt.reason = QString::fromUtf8(error.what());
        attempt.transient = true;
        attempt.cause = error.cause();
    } catch (const std::exception &error) {
        attempt.reason = QString::fromUtf8(error.what());
    }
    return attempt;
}

HistoryDatabase::OpenResult HistoryDatabase::open(
    const QString &path, const OpenFiles *openFiles, const QString &journalFallback)
{
    Attempt attempt = attemptOpen(path);
    if (!attempt.connection && !attempt.transient)
        return {nullptr, attempt.reason};
    const QString reason = attempt.reason;
    std::unique_ptr<HistoryDatabase> database(
        new HistoryDatabase(path, openFiles, journalFallback));
    if (attempt.connection)
        database->adopt(std::move(attempt));
    else {
        database->m_notOpenReason = reason;
        database->m_notOpenCause = attempt.cause;
    }
    // A history that can only be read cannot take them: they stay on disk
    // for a run that can.
    if (!database->m_readOnly)
        database->replayJournal();
    return {std::move(database), reason};
}

void HistoryDatabase::replayJournal()
{
    const WriteJournal::Loaded loaded = m_journal.load();
    if (loaded.paths.isEmpty())
        return;
    m_journalPath = loaded.paths.last();
    m_journalEventsBehind = loaded.paths.size() > 1 || loaded.unreadable > 0;
    m_waiting.prepend(loaded.writes);
    m_waiting.takeChanged();
    qsizetype breaks = 0;
    for (const RecordWrite &write : loaded.writes)
        breaks += std::holds_alternative<BreakWrite>(write) ? 1 : 0;
    qCInfo(lcStore,
        "%lld write(s) kept by an earlier run in %s, %lld break(s) among them, are written first",
        static_cast<long long>(loaded.writes.size()),
        qUtf8Printable(loaded.paths.join(QStringLiteral(", "))), static_cast<long long>(breaks));
}

void HistoryDatabase::adopt(Attempt attempt)
{
    m_connection = std::move(attempt.connection);
    m_readOnly = attempt.readOnly;
    m_file = FileIdentity::of(m_path);
    m_log = FileIdentity::of(logPath(m_path));
    m_index = FileIdentity::of(indexPath(m_path));
    m_lostPath = false;
    m_notOpenReason.clear();
    m_notOpenCause = SaveBacklog::Cause::None;
}

SqliteConnection &HistoryDatabase::connection()
{
    if (m_lostPath) {
        throw HistoryNotOpen(
            "the history file left its path and waits to be closed", SaveBacklog::Cause::Locked);
    }
    if (!m_connection) {
        // In the words and of the kind that kept it closed, so waiting
        // writes say what they wait for.
        throw HistoryNotOpen(m_notOpenReason.toStdString(), m_notOpenCause);
    }
    return *m_connection;
}

bool HistoryDatabase::tryOpen()
{
    if (m_connection)
        return !m_lostPath;
    Attempt attempt = attemptOpen(m_path);
    if (!attempt.connection) {
        // Said once per reason, so a retry every few seconds stays quiet.
        if (attempt.reason != m_notOpenReason) {
            if (attempt.transient) {
                qCWarning(lcStore, "history cannot be opened yet (%s): writes wait",
                    qUtf8Printable(attempt.reason));
            } else {
                qCCritical(lcStore, "history at %s cannot be used: %s; writes wait",
                    qUtf8Printable(m_path), qUtf8Printable(attempt.reason));
            }
        }
        m_notOpenReason = attempt.reason;
        m_notOpenCause = attempt.transient ? attempt.cause : SaveBacklog::Cause::Other;
        return false;
    }
    const bool waited = !m_notOpenReason.isEmpty();
    const bool readOnly = attempt.readOnly;
    const QString reason = attempt.reason;
    adopt(std::move(attempt));
    if (waited)
        qCInfo(lcStore, "history open at %s", qUtf8Printable(m_path));
    if (readOnly) {
        qCWarning(lcStore, "history is read-only: %s", qUtf8Printable(reason));
        // The journal stays for a run that can write them.
        m_keepJournalFile = m_journalPath.has_value();
        m_waiting.abandon("the history can only be read");
    }
    return true;
}

void HistoryDatabase::followPath()
{
    if (!m_connection)
        return;
    if (!m_lostPath) {
        if (!m_connection->hasMoved())
            return;
        m_lostPath = true;
    }
    if (closeLostFile())
        tryOpen();
}

bool HistoryDatabase::closeLostFile()
{
    const std::optional<QString> nowAt
        = m_file && m_openFiles ? m_openFiles->currentPathOf(*m_file) : std::nullopt;
    const bool deleted = nowAt && nowAt->isEmpty();
    // A moved file gets the pages still in its log, which stays at the old
    // path; a deleted one is gone with whatever it held.
    bool whole = true;
    if (!m_readOnly && !deleted) {
        try {
            m_connection->checkpointWhole();
        } catch (const SqliteTransient &error) {
            if (m_notOpenReason.isEmpty()) {
                qCWarning(lcStore,
                    "history at %s was moved away while open; closing it waits (%s), and so "
                    "do writes",
                    qUtf8Printable(m_path), error.what());
                m_notOpenReason = QString::fromUtf8(error.what());
            }
            return false;
        } catch (const std::exception &error) {
            whole = false;
            qCCritical(lcStore,
                "history at %s was moved away while open; its log could not be "
                "copied into it: %s",
                qUtf8Printable(m_path), error.what());
        }
    }
    m_connection.reset();
    m_lostPath = false;
    m_notOpenReason.clear();
    if (!m_readOnly)
        removeOwnLogs(whole || deleted ? QString() : nowAt.value_or(QString()));
    m_file.reset();
    // Deleted, or moved to another file system (a copy, then a delete): the
    // file that left holds what was checkpointed, and the writes since then
    // go to the history at the path.
    const QList<RecordWrite> sinceCheckpoint = m_sinceCheckpoint.takeAll();
    if (deleted)
        m_waiting.prepend(sinceCheckpoint);
    const char *which = QFileInfo::exists(m_path) ? "the" : "a new";
    if (deleted) {
        qsizetype events = 0;
        for (const RecordWrite &write : sinceCheckpoint)
            events += isEvent(write) ? 1 : 0;
        qCWarning(lcStore,
            "history at %s was deleted while open, or moved to another file system; carrying on "
            "in %s history there, which takes the %lld write(s) since the last checkpoint "
            "(%lld break(s), pause(s) or task change(s)); a moved file holds every write "
            "before",
            qUtf8Printable(m_path), which, static_cast<long long>(sinceCheckpoint.size()),
            static_cast<long long>(events));
    } else {
        qCWarning(lcStore,
            "history at %s was moved to %s while open and closed%s there; carrying on in %s "
            "history at %s",
            qUtf8Printable(m_path), nowAt ? qUtf8Printable(*nowAt) : "another path",
            whole ? " whole" : "", which, qUtf8Printable(m_path));
    }
    return true;
}

void HistoryDatabase::removeOwnLogs(const QString &movedTo)
{
    // SQLite closes a moved file without touching its logs. Those still at
    // the path would be taken up by the next history made there; a log that
    // another file brought along is not ours and stays.
    const QString log = logPath(m_path);
    if (isSameFile(log, m_log)) {
        const bool holdsPages = !movedTo.isEmpty() && QFileInfo(log).size() > 0;
        if (!holdsPages
            || (!QFile::rename(log, logPath(movedTo))
                && !QFile::rename(log, log + QStringLiteral(".orphaned"))))
            QFile::remove(log);
    }
    if (isSameFile(indexPath(m_path), m_index))
        QFile::remove(indexPath(m_path));
    m_log.reset();
    m_index.reset();
}

SaveBacklog HistoryDatabase::backlog() const
{
    SaveBacklog backlog;
    backlog.waitingWrites = m_waiting.size();
    backlog.waitingBreaks = m_waiting.breaks();
    if (m_waiting.isEmpty() && isOpen())
        return backlog;
    backlog.cause = m_waiting.isEmpty() || !isOpen() ? m_notOpenCause : m_waiting.cause();
    if (backlog.cause == SaveBacklog::Cause::None)
        backlog.cause = m_lostPath ? SaveBacklog::Cause::Locked : SaveBacklog::Cause::Other;
    return backlog;
}

bool HistoryDatabase::writeWaiting()
{
    followPath();
    if (!tryOpen())
        return false;
    return m_waiting.writeAll([this](const RecordWrite &write) {
        apply(write);
        landed(write);
    });
}

void HistoryDatabase::writeWaitingOrThrow()
{
    if (!writeWaiting()) {
        if (!isOpen())
            connection();
        throw SqliteTransient(std::string("the history is ") + causeWord(m_waiting.cause())
                + "; earlier writes still wait",
            m_waiting.cause());
    }
}

bool HistoryDatabase::keepJournal(bool all)
{
    const WaitingWrites::Change change = m_waiting.takeChanged();
    m_journalEventsBehind = m_journalEventsBehind || change.events;
    m_journalSecondsBehind = m_journalSecondsBehind || (change.any && !change.events);
    if (m_waiting.isEmpty()) {
        if (m_journalPath && !m_keepJournalFile)
            m_journal.remove();
        m_journalPath.reset();
        m_journalEventsBehind = m_journalSecondsBehind = false;
        m_saidJournalFailed = false;
        return false;
    }
    if (!m_journalEventsBehind && !(all && m_journalSecondsBehind))
        return m_journalSecondsBehind;
    QString error;
    const std::optional<QString> kept = m_journal.save(m_waiting.all(), &error);
    if (!kept) {
        if (!m_saidJournalFailed) {
            m_saidJournalFailed = true;
            qCCritical(lcStore,
                "cannot keep the %lld waiting write(s) on disk (%s): they are lost if Farlook "
                "stops before the history takes them",
                static_cast<long long>(m_waiting.size()), qUtf8Printable(error));
        }
        return m_journalSecondsBehind;
    }
    if (m_journalEventsBehind || kept != m_journalPath) {
        qCInfo(lcStore, "kept %lld waiting write(s), %lld break(s) among them, in %s",
            static_cast<long long>(m_waiting.size()), static_cast<long long>(m_waiting.breaks()),
            qUtf8Printable(*kept));
    }
    m_journalPath = kept;
    m_saidJournalFailed = false;
    m_journalEventsBehind = m_journalSecondsBehind = false;
    return false;
}

void HistoryDatabase::finish(int boundMs)
{
    if (m_waiting.isEmpty() && isOpen()) {
        keepJournal(true);
        return;
    }
    const QDeadlineTimer deadline(boundMs);
    while (!writeWaiting() && !deadline.hasExpired())
        QThread::msleep(std::min<qint64>(250, deadline.remainingTime()));
    if (m_waiting.isEmpty()) {
        keepJournal(true);
        return;
    }
    const qsizetype writes = m_waiting.size();
    const qsizetype breaks = m_waiting.breaks();
    keepJournal(true);
    if (m_journalPath && !m_journalSecondsBehind && !m_journalEventsBehind) {
        qCWarning(lcStore,
            "%lld write(s) still wait at quit, %lld break(s) among them: kept in %s, the next "
            "start writes them",
            static_cast<long long>(writes), static_cast<long long>(breaks),
            qUtf8Printable(*m_journalPath));
    } else {
        qCCritical(lcStore,
            "%lld write(s) still wait at quit, %lld break(s) among them, and nothing can be "
            "written: they are lost",
            static_cast<long long>(writes), static_cast<long long>(breaks));
    }
}

void HistoryDatabase::checkpoint(bool due)
{
    if (!isOpen() || m_readOnly || !(m_checkpointWanted || (due && !m_sinceCheckpoint.isEmpty())))
        return;
    m_checkpointWanted = false;
    try {
        if (m_connection->checkpointPassive()) {
            m_sinceCheckpoint.takeAll();
            if (m_checkpointWaitsForRoom) {
                m_checkpointWaitsForRoom = false;
                qCInfo(lcStore,
                    "history has room again: the database file holds every committed write");
            }
        }
    } catch (const SqliteFull &error) {
        // The writes are safe in the log, which grows until it cannot:
        // then they wait as well. Tried again after the next break, or
        // within minutes.
        if (!m_checkpointWaitsForRoom) {
            m_checkpointWaitsForRoom = true;
            qCWarning(lcStore,
                "history full (%s): committed writes stay in its log until the database file "
                "has room",
                error.what());
        }
    } catch (const std::exception &error) {
        qCDebug(lcStore, "checkpoint put off: %s", error.what());
    }
}

void HistoryDatabase::landed(const RecordWrite &write)
{
    m_sinceCheckpoint.add(write);
    m_sinceCheckpoint.takeChanged();
    if (std::holds_alternative<BreakWrite>(write) || std::holds_alternative<PauseWrite>(write))
        m_checkpointWanted = true;
}

void HistoryDatabase::apply(const RecordWrite &write)
{
    if (const auto *w = std::get_if<BreakWrite>(&write))
        writeBreak(*w);
    else if (const auto *w = std::get_if<PauseWrite>(&write))
        writePause(*w);
    else if (const auto *w = std::get_if<ActiveTimeWrite>(&write))
        writeActiveTime(*w);
    else if (const auto *w = std::get_if<WebsiteTimeWrite>(&write))
        writeWebsiteTime(*w);
    else if (const auto *w = std::get_if<TaskChangeWrite>(&write))
        writeTaskChange(*w);
}

std::optional<qint64> HistoryDatabase::fetchDay(const QDateTime &day)
{
    Query q = connection().query("SELECT id FROM DayRecord WHERE startOfDay = ?1");
    q.bind(1, day);
    if (!q.next())
        return std::nullopt;
    return q.integer(0);
}

qint64 HistoryDatabase::fetchOrCreateDay(const QDateTime &day)
{
    if (const std::optional<qint64> existing = fetchDay(day))
        return *existing;
    connection().query("INSERT INTO DayRecord (startOfDay) VALUES (?1)").bind(1, day).run();
    return connection().lastInsertRowId();
}

DaySummary HistoryDatabase::daySummary(qint64 dayRow)
{
    Query q = connection().query(
        "SELECT startOfDay, breaksCompleted, breaksSkipped, activeSeconds, pausedSeconds,"
        " (SELECT count(*) FROM BreakRecord b WHERE b.day = d.id AND b.isLong"
        "  AND b.outcomeRawValue <> 'skipped')"
        " FROM DayRecord d WHERE d.id = ?1");
    q.bind(1, dayRow);
    if (!q.next())
        throw SqliteError("day record vanished");
    return DaySummary {
        q.instant(0), q.integer(1), q.integer(2), q.real(3), q.real(4), q.integer(5)};
}

DaySummary HistoryDatabase::recordBreak(const QDateTime &startedAt, double plannedSeconds,
    double actualSeconds, bool isLong, BreakOutcome outcome, qint64 displayCount,
    const std::optional<QString> &creditedTaskTitle, const QDateTime &dayStart)
{
    const BreakWrite write {startedAt, plannedSeconds, actualSeconds, isLong, outcome, displayCount,
        creditedTaskTitle, dayStart};
    return recordWrite(write, DaySummary::zero(dayStart), [&] { return writeBreak(write); });
}

void HistoryDatabase::recordPause(
    const QDateTime &startedAt, double seconds, PauseKind kind, const QDateTime &dayStart)
{
    if (!(seconds > 0))
        return;
    recordWrite(PauseWrite {startedAt, seconds, kind, dayStart});
}

void HistoryDatabase::addActiveTime(double seconds, const std::optional<QString> &bundleIdentifier,
    const std::optional<QString> &displayName, qint64 displayID, const QDateTime &dayStart)
{
    if (!(seconds > 0))
        return;
    recordWrite(ActiveTimeWrite {seconds, bundleIdentifier, displayName, displayID, dayStart});
}

void HistoryDatabase::addWebsiteTime(
    double seconds, const QString &domain, const QDateTime &dayStart)
{
    if (!(seconds > 0) || domain.isEmpty())
        return;
    recordWrite(WebsiteTimeWrite {seconds, domain, dayStart});
}

DaySummary HistoryDatabase::writeBreak(const BreakWrite &write)
{
    Transaction transaction(connection());
    const qint64 day = fetchOrCreateDay(write.dayStart);
    if (write.replayed) {
        // Already written by the run that kept it, which ended before it
        // could remove its journal.
        Query held = connection().query(
            "SELECT count(*) FROM BreakRecord WHERE day = ?1 AND startedAt = ?2");
        held.bind(1, day).bind(2, write.startedAt);
        if (held.next() && held.integer(0) > 0)
            return daySummary(day);
    }
    connection()
        .query("INSERT INTO BreakRecord (startedAt, plannedSeconds, actualSeconds, isLong,"
               " outcomeRawValue, displayCount, creditedTaskTitle, day)"
               " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
        .bind(1, write.startedAt)
        .bind(2, write.plannedSeconds)
        .bind(3, write.actualSeconds)
        .bind(4, write.isLong)
        .bind(5, rawValue(write.outcome))
        .bind(6, write.displayCount)
        .bind(7, write.creditedTaskTitle)
        .bind(8, day)
        .run();
    const char *raiseCounter = write.outcome == BreakOutcome::skipped
        ? "UPDATE DayRecord SET breaksSkipped = breaksSkipped + 1 WHERE id = ?1"
        : "UPDATE DayRecord SET breaksCompleted = breaksCompleted + 1 WHERE id = ?1";
    connection().query(raiseCounter).bind(1, day).run();
    const DaySummary result = daySummary(day);
    transaction.commit();
    return result;
}

void HistoryDatabase::writePause(const PauseWrite &write)
{
    Transaction transaction(connection());
    const qint64 day = fetchOrCreateDay(write.dayStart);
    if (write.replayed) {
        Query held = connection().query(
            "SELECT count(*) FROM PauseRecord WHERE day = ?1 AND startedAt = ?2");
        held.bind(1, day).bind(2, write.startedAt);
        if (held.next() && held.integer(0) > 0)
            return;
    }
    connection()
        .query("INSERT INTO PauseRecord (startedAt, seconds, kindRawValue, day)"
               " VALUES (?1, ?2, ?3, ?4)")
        .bind(1, write.startedAt)
        .bind(2, write.seconds)
        .bind(3, rawValue(write.kind))
        .bind(4, day)
        .run();
    connection()
        .query("UPDATE DayRecord SET pausedSeconds = pausedSeconds + ?2 WHERE id = ?1")
        .bind(1, day)
        .bind(2, write.seconds)
        .run();
    transaction.commit();
}

void HistoryDatabase::writeActiveTime(const ActiveTimeWrite &write)
{
    Transaction transaction(connection());
    const qint64 day = fetchOrCreateDay(write.dayStart);
    connection()
        .query("UPDATE DayRecord SET activeSeconds = activeSeconds + ?2 WHERE id = ?1")
        .bind(1, day)
        .bind(2, write.seconds)
        .run();
    if (write.bundleIdentifier) {
        // A row keeps the name it was created with; without one, the
        // identifier stands in so the row is never nameless.
        connection()
            .query("INSERT INTO AppUsageRecord (bundleIdentifier, displayName, displayID,"
                   " activeSeconds, day) VALUES (?1, ?2, ?3, ?4, ?5)"
                   " ON CONFLICT (day, bundleIdentifier, displayID)"
                   " DO UPDATE SET activeSeconds = activeSeconds + excluded.activeSeconds")
            .bind(1, *write.bundleIdentifier)
            .bind(2, write.displayName.value_or(*write.bundleIdentifier))
            .bind(3, write.displayID)
            .bind(4, write.seconds)
            .bind(5, day)
            .run();
    }
    transaction.commit();
}

void HistoryDatabase::writeWebsiteTime(const WebsiteTimeWrite &write)
{
    Transaction transaction(connection());
    const qint64 day = fetchOrCreateDay(write.dayStart);
    connection()
        .query("INSERT INTO WebsiteUsageRecord (domain, activeSeconds, day) VALUES (?1, ?2, ?3)"
               " ON CONFLICT (day, domain)"
               " DO UPDATE SET activeSeconds = activeSeconds + excluded.activeSeconds")
        .bind(1, write.domain)
        .bind(2, write.seconds)
        .bind(3, day)
        .run();
    transaction.commit();
}

DaySummary HistoryDatabase::summary(const QDateTime &day)
{
    return guarded("summary", DaySummary::zero(day), [&] {
        const std::optional<qint64> row = fetchDay(day);
        return row ? daySummary(*row) : DaySummary::zero(day);
    });
}

QList<DaySummary> HistoryDatabase::summaries(const QDateTime &since)
{
    return guarded("summaries", QList<DaySummary>(), [&] {
        Query q = connection().query(
            "SELECT startOfDay, breaksCompleted, breaksSkipped, activeSeconds, pausedSeconds,"
            " (SELECT count(*) FROM BreakRecord b WHERE b.day = d.id AND b.isLong"
            "  AND b.outcomeRawValue <> 'skipped')"
            " FROM DayRecord d WHERE d.startOfDay >= ?1 ORDER BY d.startOfDay DESC LIMIT 366");
        q.bind(1, since);
        QList<DaySummary> result;
        while (q.next())
            result.append(
                {q.instant(0), q.integer(1), q.integer(2), q.real(3), q.real(4), q.integer(5)});
        return result;
    });
}

QList<AppUsageSummary> HistoryDatabase::appUsage(const QDateTime &day, qint64 limit)
{
    return guarded("appUsage", QList<AppUsageSummary>(), [&] {
        // Equal seconds keep the order the rows were created in.
        Query q = connection().query(
            "SELECT a.bundleIdentifier, a.displayName, a.displayID, a.activeSeconds"
            " FROM AppUsageRecord a JOIN DayRecord d ON a.day = d.id WHERE d.startOfDay = ?1"
            " ORDER BY a.activeSeconds DESC, a.id LIMIT ?2");
        q.bind(1, day).bind(2, std::max<qint64>(limit, 0));
        QList<AppUsageSummary> result;
        while (q.next())
            result.append({q.text(0), q.text(1), q.integer(2), q.real(3)});
        return result;
    });
}

QList<WebsiteUsageSummary> HistoryDatabase::websiteUsage(const QDateTime &day, qint64 limit)
{
    return guarded("websiteUsage", QList<WebsiteUsageSummary>(), [&] {
        Query q = connection().query(
            "SELECT w.domain, w.activeSeconds"
            " FROM WebsiteUsageRecord w JOIN DayRecord d ON w.day = d.id WHERE d.startOfDay = ?1"
            " ORDER BY w.activeSeconds DESC, w.id LIMIT ?2");
        q.bind(1, day).bind(2, std::max<qint64>(limit, 0));
        QList<WebsiteUsageSummary> result;
        while (q.next())
            result.append({q.text(0), q.real(1)});
        return result;
    });
}

QList<AppTotal> HistoryDatabase::appTotals(const QDateTime &since)
{
    return guarded("appTotals", QList<AppTotal>(), [&] {
        // With max() as the only min/max aggregate, SQLite takes the bare
        // displayName from the row of the newest day: the latest name wins.
        Query q = connection().query(
            "SELECT a.bundleIdentifier, a.displayName, sum(a.activeSeconds) AS seconds,"
            " count(DISTINCT a.displayID), max(d.startOfDay)"
            " FROM DayRecord d CROSS JOIN AppUsageRecord a ON a.day = d.id WHERE d.startOfDay >= ?1"
            " GROUP BY a.bundleIdentifier ORDER BY seconds DESC");
        q.bind(1, since);
        QList<AppTotal> result;
        while (q.next())
            result.append({q.text(0), q.text(1), q.real(2), q.integer(3)});
        return result;
    });
}

QList<WebsiteTotal> HistoryDatabase::websiteTotals(const QDateTime &since)
{
    return guarded("websiteTotals", QList<WebsiteTotal>(), [&] {
        Query q = connection().query(
            "SELECT w.domain, sum(w.activeSeconds) AS seconds, count(DISTINCT w.day)"
            " FROM DayRecord d CROSS JOIN WebsiteUsageRecord w ON w.day = d.id WHERE d.startOfDay "
            ">= ?1"
            " GROUP BY w.domain ORDER BY seconds DESC");
        q.bind(1, since);
        QList<WebsiteTotal> result;
        while (q.next())
            result.append({q.text(0), q.real(1), q.integer(2)});
        return result;
    });
}

double HistoryDatabase::longestStretch(const QDateTime &day, const QDateTime &now)
{
    return guarded("longestStretch", 0.0, [&] {
        // Any outcome text but "skipped" reads as completed.
        Query q = connection().query("SELECT b.startedAt, b.actualSeconds FROM BreakRecord b JOIN "
                                     "DayRecord d ON b.day = d.id"
                                     " WHERE d.startOfDay = ?1 AND b.outcomeRawValue <> 'skipped' "
                                     "ORDER BY b.startedAt, b.id");
        q.bind(1, day);
        if (!q.next())
            return 0.0;
        // Instants stay in milliseconds until the end so whole-second gaps come out exact.
        double endMs = double(q.integer(0)) + q.real(1) * 1000.0;
        double longestMs = 0;
        while (q.next()) {
            const double startMs = double(q.integer(0));
            longestMs = std::max(longestMs, startMs - endMs);
            endMs = startMs + q.real(1) * 1000.0;
        }
        const double tailMs = double(now.toMSecsSinceEpoch()) - endMs;
        return std::max(longestMs, tailMs) / 1000.0;
    });
}
