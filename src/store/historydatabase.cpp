#include "store/historydatabase.h"

#include "platform/makefolder.h"
#include "platform/plainfile.h"
#include "store/farlookschema.h"
#include "store/guarded.h"
#include "store/quitbounds.h"
#include "store/sqliteconnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    if (version < FarlookSchema::firstVersion || version > FarlookSchema::currentVersion) {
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
        "PRAGMA foreign_keys = ON; PRAGMA synchronous = NORMAL; PRAGMA temp_store = MEMORY");
    connection.execute(
        ("PRAGMA busy_timeout = " + std::to_string(QuitBounds::lockWait.count())).c_str());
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
    if (const std::optional<FolderFailure> failure = makeFolder(info.absolutePath())) {
        // A folder that cannot be made yet: a drive not mounted, a link to
        // one, or one the person may not write to. Tried again later.
        attempt.transient = true;
        attempt.cause
            = failure->error == EACCES || failure->error == EPERM || failure->error == EROFS
            ? SaveBacklog::Cause::ReadOnly
            : SaveBacklog::Cause::FolderMissing;
        attempt.reason = QStringLiteral("cannot create the folder %1: %2")
                             .arg(info.absolutePath(), failure->reason);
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

HistoryDatabase::OpenResult HistoryDatabase::open(const QString &path, const OpenFiles *openFiles,
    const QString &journalFallback, bool takeUpJournal)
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
    if (takeUpJournal)
        database->takeUpJournal();
    return {std::move(database), reason};
}

bool HistoryDatabase::hasJournalToTakeUp() const
{
    if (m_readOnly || m_state.earlierJournalRead)
        return false;
    const QStringList places = m_journal.places();
    return std::any_of(places.begin(), places.end(),
        [](const QString &place) { return QFileInfo(place).exists(); });
}

void HistoryDatabase::takeUpJournal()
{
    if (m_readOnly || std::exchange(m_state.earlierJournalRead, true))
        return;
    const WriteJournal::Loaded loaded = m_journal.load(QDateTime::currentDateTimeUtc());
    if (loaded.paths.isEmpty())
        return;
    const QString path = loaded.paths.last();
    m_state.journal = WaitingState::Kept {path, FileIdentity::of(path)};
    // The history may hold numbers of its lines from a run that stopped
    // in the middle.
    m_state.lineNumbersHeld = true;
    const bool numbered = std::all_of(loaded.writes.begin(), loaded.writes.end(),
        [](const RecordWrite &write) { return journalID(write) != 0; });
    const bool othersWait = !m_waiting.isEmpty();
    m_waiting.prepend(loaded.writes);
    m_waiting.takeChanged();
    qsizetype breaks = 0;
    for (const RecordWrite &write : loaded.writes)
        breaks += std::holds_alternative<BreakWrite>(write) ? 1 : 0;
    qCInfo(lcStore,
        "%lld write(s) kept by an earlier run in %s, %lld break(s) among them, are written first",
        static_cast<long long>(loaded.writes.size()),
        qUtf8Printable(loaded.paths.join(QStringLiteral(", "))), static_cast<long long>(breaks));
    // Two files become one, damaged lines and copies leave it, and lines of
    // an older format get the numbers they are written with, before any is
    // written.
    if (othersWait || loaded.paths.size() > 1 || loaded.unreadable > 0 || loaded.copies > 0
        || !numbered) {
        m_state.lag = WaitingState::Lag::Events;
        keepJournal(true);
    }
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
        giveUpWaitingWrites();
    }
    return true;
}

void HistoryDatabase::giveUpWaitingWrites()
{
    keepJournal(false);
    const qsizetype writes = m_waiting.size();
    const qsizetype breaks = m_waiting.breaks();
    const Unkept lost = unkept();
    // The journal stays for a run that can write them.
    m_state.journalStaysForLaterRun = m_state.journal.has_value();
    if (lost.writes < writes) {
        qCWarning(lcStore,
            "%lld waiting write(s), %lld break(s) among them, cannot be written: the history can "
            "only be read; they stay in %s for a run that can write them",
            static_cast<long long>(writes - lost.writes),
            static_cast<long long>(breaks - lost.breaks), qUtf8Printable(m_state.journal->path));
    }
    if (lost.writes > 0) {
        qCCritical(lcStore,
            "%lld waiting write(s) lost, %lld break(s) among them: the history can only be read",
            static_cast<long long>(lost.writes), static_cast<long long>(lost.breaks));
    }
    m_waiting.takeAll();
    m_waiting.takeChanged();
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
                && !PlainFile::setAside(log, QStringLiteral(".orphaned"))))
            QFile::remove(log);
    }
    if (isSameFile(indexPath(m_path), m_index))
        QFile::remove(indexPath(m_path));
    m_log.reset();
    m_index.reset();
}
