#pragma once

#include "platform/linux/procfs/procopenfiles.h"
#include "store/historydatabase.h"
#include "store/sqliteconnection.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Collects the Store category's log lines while it lives.
class StoreLogCapture
{
public:
    StoreLogCapture();
    ~StoreLogCapture();
    // "error: <text>" / "warning: <text>" / "info: <text>", in order.
    QStringList lines() const;
    void clear();
};

// Points $XDG_STATE_HOME, where a journal goes when the history's folder
// cannot take it, into `folder` while it lives, so no test writes one into
// the home of the person who runs it.
class StateHomeIn
{
public:
    explicit StateHomeIn(const QString &folder);
    ~StateHomeIn();

private:
    QByteArray m_before;
    bool m_wasSet;
};

// While it lives, no file of this process grows past `bytes` (a limit on
// file sizes, which fails a write past it as a full disk does), wherever
// it is: root writes read-only folders, but not past this.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();

private:
    qint64 m_before;
    void (*m_handler)(int);
};

// Local instants in the pinned zone (Europe/Berlin), as UTC QDateTimes like the callers pass.
QDateTime localDay(int year, int month, int day);
QDateTime localTime(int year, int month, int day, int hour, int minute, int second = 0);
// March 1, 2025: the day most cases record on.
extern const QDateTime march1;

// A fresh history file in a temporary folder, opened through HistoryDatabase,
// and a second connection to look at (or sabotage) what it wrote.
class StoreTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString path() const { return m_dir.filePath(QStringLiteral("Farlook.sqlite")); }
    // Where the journal goes when the history's folder cannot take it.
    QString journalFallback() const { return m_dir.filePath(QStringLiteral("state")); }
    HistoryDatabase &db() { return *m_db; }
    // Closes and reopens the store's own connection.
    void reopen();
    void closeStore() { m_db.reset(); }
    // Runs SQL on a separate connection to the same file.
    void sql(const char *statements);
    qint64 scalar(const char *query);

    QTemporaryDir m_dir;
    ProcOpenFiles m_openFiles;
    std::unique_ptr<HistoryDatabase> m_db;
    std::unique_ptr<SqliteConnection> m_raw;
    StoreLogCapture m_log;
};

// Readable failure messages for Qt texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
