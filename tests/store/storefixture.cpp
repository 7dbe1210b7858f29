/*
 * Test helpers for the store: a log capture that replaces the Qt message handler, guards that
 * change the file-size limit or $XDG_STATE_HOME and put back what they found, UTC builders for
 * local times, and a fixture holding a fresh history plus a side connection to the same file.
 */
#include "storefixture.h"

#include <QFile>
#include <QTimeZone>

#include <csignal>

#include <sys/resource.h>

namespace
{
QStringList *capturedLines = nullptr;
QtMessageHandler previousHandler = nullptr;

void captureStoreLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only messages in the store's category are kept; all others go on to the handler this one
    // replaced.
    if (capturedLines && context.category
        && QByteArray(context.category) == "org.farlook.Farlook.Store") {
        // Debug and fatal messages both come out as "other".
        const char *level = type == QtInfoMsg ? "info"
            : type == QtWarningMsg            ? "warning"
            : type == QtCriticalMsg           ? "error"
                                              : "other";
        capturedLines->append(QString::fromLatin1(level) + QStringLiteral(": ") + message);
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

StoreLogCapture::StoreLogCapture()
{
    // The handler is a plain function, so it reaches the list through this file-level pointer,
    // which every capture shares.
    capturedLines = new QStringList;
    previousHandler = qInstallMessageHandler(captureStoreLine);
}

StoreLogCapture::~StoreLogCapture()
{
    qInstallMessageHandler(previousHandler);
    delete capturedLines;
    capturedLines = nullptr;
}

QStringList StoreLogCapture::lines() const
{
    return *capturedLines;
}

void StoreLogCapture::clear()
{
    capturedLines->clear();
}

QDateTime localDay(int year, int month, int day)
{
    return QDate(year, month, day).startOfDay().toUTC();
}

QDateTime localTime(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second)).toUTC();
}

const QDateTime march1 = localDay(2025, 3, 1);

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    m_before = qint64(limit.rlim_cur);
    // SIGXFSZ is ignored so that a write past the limit fails with an error, as on a full disk,
    // instead of killing the process.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is put back; the hard limit read here is left as it is.
    limit.rlim_cur = rlim_t(m_before);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_handler);
}

StateHomeIn::StateHomeIn(const QString &folder)
    : m_before(qgetenv("XDG_STATE_HOME"))
    , m_wasSet(qEnvironmentVariableIsSet("XDG_STATE_HOME"))
{
    qputenv("XDG_STATE_HOME", QFile::encodeName(folder));
}

StateHomeIn::~StateHomeIn()
{
    if (m_wasSet)
        qputenv("XDG_STATE_HOME", m_before);
    else
        qunsetenv("XDG_STATE_HOME");
}

void StoreTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    reopen();
    m_raw = std::make_unique<SqliteConnection>(path(), SqliteConnection::Mode::ReadWrite);
    // With this timeout, side SQL waits up to two seconds for the store's locks instead of failing
    // at once.
    m_raw->execute("PRAGMA busy_timeout = 2000");
    // Drops what opening the store logged, so each test sees only its own lines.
    m_log.clear();
}

void StoreTest::TearDown()
{
    m_raw.reset();
    m_db.reset();
}

void StoreTest::reopen()
{
    // Closes the old connection before the new one opens; if the open fails, the assertion ends
    // only this helper and m_db stays empty.
    m_db.reset();
    HistoryDatabase::OpenResult opened
        = HistoryDatabase::open(path(), &m_openFiles, journalFallback());
    ASSERT_TRUE(opened.database) << qPrintable(opened.error);
    m_db = std::move(opened.database);
}

void StoreTest::sql(const char *statements)
{
    m_raw->execute(statements);
}

qint64 StoreTest::scalar(const char *query)
{
    return m_raw->scalar(query);
}
