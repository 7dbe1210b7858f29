#pragma once

#include "store/savebacklog.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

// A failed SQLite call; what() holds SQLite's own message. It never leaves
// the store: each operation catches it, logs it and returns its neutral value.
class SqliteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A failure that passes: the same write may succeed later. `cause` names
// what it waits for.
class SqliteTransient : public SqliteError
{
public:
    SqliteTransient(const std::string &what, SaveBacklog::Cause cause)
        : SqliteError(what)
        , m_cause(cause)
    {
    }
    SaveBacklog::Cause cause() const { return m_cause; }

private:
    SaveBacklog::Cause m_cause;
};

// The history is busy or locked by another connection (a backup, a person in
// a shell): the same write may succeed once that connection lets go.
class SqliteBusy : public SqliteTransient
{
public:
    explicit SqliteBusy(const std::string &what)
        : SqliteTransient(what, SaveBacklog::Cause::Locked)
    {
    }
};

// The disk (or the user's quota) is full: the same write may succeed once
// there is room again.
class SqliteFull : public SqliteTransient
{
public:
    explicit SqliteFull(const std::string &what)
        : SqliteTransient(what, SaveBacklog::Cause::DiskFull)
    {
    }
};

// The history is not open (yet), or waits to be closed after its file left
// its path: reads give their neutral value without a word, since the
// opening said why once.
class HistoryNotOpen : public SqliteTransient
{
public:
    using SqliteTransient::SqliteTransient;
};

class SqliteConnection;

// One execution of a cached prepared statement: binds by 1-based index, steps
// through rows and resets the statement when it goes out of scope. Instants
// are bound and read as integer milliseconds since the epoch (UTC).
class Query
{
public:
    Query(SqliteConnection &connection, sqlite3_stmt *statement);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    Query &bind(int index, qint64 value);
    Query &bind(int index, int value) { return bind(index, qint64(value)); }
    Query &bind(int index, bool value) { return bind(index, qint64(value ? 1 : 0)); }
    Query &bind(int index, double value);
    Query &bind(int index, const QString &value);
    Query &bind(int index, const std::optional<QString> &value);
    Query &bind(int index, const QDateTime &instant);
    Query &bind(int index, const std::optional<QDateTime> &instant);

    // Advances to the next row; false when the statement is done.
    bool next();
    // Runs a statement that returns no rows.
    void run();

    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    std::optional<QString> optionalText(int column) const;
    QDateTime instant(int column) const;
    std::optional<QDateTime> optionalInstant(int column) const;

private:
    SqliteConnection &m_connection;
    sqlite3_stmt *m_statement;
};

// Owns one SQLite connection and its prepared statements. Not thread-safe:
// exactly one thread uses it at a time (FarlookStore's worker thread).
class SqliteConnection
{
public:
    // Snapshot reads the main file alone, read-only, without locks and
    // without creating the -wal and -shm files beside it.
    enum class Mode { Snapshot, ReadOnly, ReadWrite, ReadWriteCreate };

    // Throws SqliteError when the file cannot be opened in that mode.
    SqliteConnection(const QString &path, Mode mode);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    // Runs one or more statements that return nothing.
    void execute(const char *sql);
    // A query on a statement prepared once per connection and cached by its text.
    Query query(const char *sql);
    // The first column of the first row as an integer, 0 when there is no row.
    qint64 scalar(const char *sql);

    qint64 changes() const;
    qint64 lastInsertRowId() const;
    bool inTransaction() const;

    // Whether the path it was opened by no longer names its file (the file
    // was moved, deleted or replaced). One stat() of the path.
    bool hasMoved() const;
    // Copies every page of the write-ahead log into the database file and
    // empties the log, through the open files, so a database moved away
    // from its log is whole. Throws SqliteBusy while another connection
    // still reads from the log.
    void checkpointWhole();
    // A passive checkpoint: copies what it can of the write-ahead log into
    // the database file without waiting for readers or blocking writers.
    // True when the file then holds every committed write.
    bool checkpointPassive();

    // Throws SqliteBusy for a busy or locked history, SqliteFull for a full
    // disk, SqliteTransient for a missing folder, a file that cannot be
    // written now or one that left its path, else SqliteError.
    [[noreturn]] void fail(int resultCode) const;
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt *> m_statements;
};

// One write transaction (BEGIN IMMEDIATE). Destroyed without commit(), or
// after a failed commit, it rolls back, so a failed write leaves nothing
// pending for a later write to save.
class Transaction
{
public:
    explicit Transaction(SqliteConnection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    SqliteConnection &m_connection;
    bool m_done = false;
};
