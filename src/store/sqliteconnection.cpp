/*
 * Wraps one SQLite connection. It opens the file in one of four modes, caches each prepared
 * statement by its SQL text for the connection's life, and hands out Query objects that bind, step
 * and read on a cached statement and reset it when they go out of scope. Every failing call ends
 * in throwFor(), which turns SQLite's result code and the system's error number into the exception
 * that tells the store whether to wait and why. Transaction wraps BEGIN IMMEDIATE and rolls back
 * from its destructor when no commit ended it.
 */
#include "store/sqliteconnection.h"

#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>

Query::Query(SqliteConnection &connection, sqlite3_stmt *statement)
    : m_connection(connection)
    , m_statement(statement)
{
}

Query::~Query()
{
    // Resetting here lets the next query() of the same text reuse the statement. Clearing the
    // bindings keeps this run's values out of a later run.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

Query &Query::bind(int index, qint64 value)
{
    if (const int rc = sqlite3_bind_int64(m_statement, index, value); rc != SQLITE_OK)
        m_connection.fail(rc);
    return *this;
}

Query &Query::bind(int index, double value)
{
    if (const int rc = sqlite3_bind_double(m_statement, index, value); rc != SQLITE_OK)
        m_connection.fail(rc);
    return *this;
}

Query &Query::bind(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is freed when this method returns.
    if (const int rc = sqlite3_bind_text(
            m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        rc != SQLITE_OK)
        m_connection.fail(rc);
    return *this;
}

Query &Query::bind(int index, const std::optional<QString> &value)
{
    if (value)
        return bind(index, *value);
    if (const int rc = sqlite3_bind_null(m_statement, index); rc != SQLITE_OK)
        m_connection.fail(rc);
    return *this;
}

Query &Query::bind(int index, const QDateTime &instant)
{
    return bind(index, instant.toMSecsSinceEpoch());
}

Query &Query::bind(int index, const std::optional<QDateTime> &instant)
{
    if (instant)
        return bind(index, *instant);
    if (const int rc = sqlite3_bind_null(m_statement, index); rc != SQLITE_OK)
        m_connection.fail(rc);
    return *this;
}

bool Query::next()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // fail() is [[noreturn]], so no value need follow: any code other than a row or done ends in
    // an exception.
    m_connection.fail(rc);
}

void Query::run()
{
    while (next()) { }
}

bool Query::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 Query::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double Query::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QString Query::text(int column) const
{
    // The text is read before its byte count, the order SQLite asks for, so the count is of the
    // UTF-8 form just produced.
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
}

std::optional<QString> Query::optionalText(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

QDateTime Query::instant(int column) const
{
    // Instants are stored as UTC epoch milliseconds, the form bind(QDateTime) writes.
    return QDateTime::fromMSecsSinceEpoch(integer(column), Qt::UTC);
}

std::optional<QDateTime> Query::optionalInstant(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return instant(column);
}

namespace
{

// A full disk shows as SQLITE_FULL where SQLite writes pages, but as an I/O
// or open error where it sizes the shared-memory file or creates the log;
// the system's error number tells the rest apart.
[[noreturn]] void throwFor(int resultCode, int systemErrno, const std::string &message)
{
    // Extended codes, turned on at open, carry the primary code in the low byte.
    // SQLITE_IOERR_WRITE, for example, masks to SQLITE_IOERR, while SQLITE_READONLY_DBMOVED is
    // compared whole below.
    const int primary = resultCode & 0xff;
    const bool fileError = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw SqliteBusy(message);
    // A full disk found behind an I/O or open error gets a plain message in place of the generic
    // I/O text.
    if (primary == SQLITE_FULL || (fileError && (systemErrno == ENOSPC || systemErrno == EDQUOT)))
        throw SqliteFull(primary == SQLITE_FULL ? message : "database or disk is full");
    // Written through a file that has since left its path: followPath()
    // carries on at the path before the write is tried again.
    if (resultCode == SQLITE_READONLY_DBMOVED)
        throw SqliteTransient(message, SaveBacklog::Cause::Other);
    // This test comes after the DBMOVED one, because that code's primary is SQLITE_READONLY too.
    if (primary == SQLITE_READONLY
        || (fileError && (systemErrno == EACCES || systemErrno == EPERM || systemErrno == EROFS)))
        throw SqliteTransient(message, SaveBacklog::Cause::ReadOnly);
    if (fileError && (systemErrno == ENOENT || systemErrno == ENOTDIR))
        throw SqliteTransient(message, SaveBacklog::Cause::FolderMissing);
    // A failed open with no known error number still counts as a failure that may pass.
    if (primary == SQLITE_CANTOPEN)
        throw SqliteTransient(message, SaveBacklog::Cause::Other);
    // Everything else is a lasting failure.
    throw SqliteError(message);
}

} // namespace

SqliteConnection::SqliteConnection(const QString &path, Mode mode)
{
    int flags = SQLITE_OPEN_NOMUTEX;
    QByteArray name = path.toUtf8();
    switch (mode) {
    case Mode::Snapshot:
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        // Snapshot opens by URI so that immutable=1 can be passed, and a file URI needs an
        // absolute path.
        name = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
        break;
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::ReadWriteCreate:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    const int rc = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open may still hand back a handle holding the message and the error number.
        // Both are read before the handle is closed; with no handle, the code's generic text is
        // used.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        const int systemErrno = m_db ? sqlite3_system_errno(m_db) : 0;
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throwFor(rc, systemErrno, message);
    }
    // Extended codes let throwFor() tell a moved database from other read-only errors.
    sqlite3_extended_result_codes(m_db, 1);
}

SqliteConnection::~SqliteConnection()
{
    // Every cached statement is finalized before the close, so the connection is not left open for
    // statements still held.
    for (auto &[sql, statement] : m_statements)
        sqlite3_finalize(statement);
    sqlite3_close_v2(m_db);
}

void SqliteConnection::execute(const char *sql)
{
    char *error = nullptr;
    if (const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &error); rc != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(m_db);
        sqlite3_free(error);
        throwFor(rc, sqlite3_system_errno(m_db), message);
    }
}

Query SqliteConnection::query(const char *sql)
{
    // The map is keyed by a std::string copy of the text, so equal SQL passed from different
    // pointers shares one statement.
    auto found = m_statements.find(sql);
    if (found == m_statements.end()) {
        sqlite3_stmt *statement = nullptr;
        const int rc
            = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        if (rc != SQLITE_OK)
            fail(rc);
        found = m_statements.emplace(sql, statement).first;
    }
    return Query(*this, found->second);
}

qint64 SqliteConnection::scalar(const char *sql)
{
    Query q = query(sql);
    return q.next() ? q.integer(0) : 0;
}

qint64 SqliteConnection::changes() const
{
    return sqlite3_changes64(m_db);
}

qint64 SqliteConnection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

bool SqliteConnection::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

void SqliteConnection::fail(int resultCode) const
{
    const char *message = sqlite3_errmsg(m_db);
    // An empty message falls back to the code's generic text.
    const std::string text = message && *message ? message : sqlite3_errstr(resultCode);
    throwFor(resultCode, sqlite3_system_errno(m_db), text);
}

bool SqliteConnection::hasMoved() const
{
    int moved = 0;
    // A failed file-control call is read as not moved.
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
        return false;
    return moved != 0;
}

void SqliteConnection::checkpointWhole()
{
    // SQLite will not checkpoint a moved file when it closes, and would
    // delete nothing: the pages in the log would stay behind at the old path.
    Query checkpoint = query("PRAGMA wal_checkpoint(TRUNCATE)");
    if (checkpoint.next() && checkpoint.integer(0) != 0)
        throw SqliteBusy("another program still reads the history");
}

bool SqliteConnection::checkpointPassive()
{
    int logFrames = 0;
    int copiedFrames = 0;
    const int rc = sqlite3_wal_checkpoint_v2(
        m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    if (rc != SQLITE_OK)
        fail(rc);
    // Equal counts mean every frame in the log reached the database file.
    return copiedFrames == logFrames;
}

Transaction::Transaction(SqliteConnection &connection)
    : m_connection(connection)
{
    // IMMEDIATE takes the write lock at once, so a busy history fails here, before any statement
    // of the write runs.
    m_connection.query("BEGIN IMMEDIATE").run();
}

Transaction::~Transaction()
{
    // Checking the connection rather than m_done also rolls back a commit that failed and left the
    // transaction open. ROLLBACK's own result is ignored here.
    if (m_connection.inTransaction())
        sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    m_connection.query("COMMIT").run();
    m_done = true;
}
