#include "storefixture.h"

#include <QTimeZone>

namespace
{
QStringList *capturedLines = nullptr;
QtMessageHandler previousHandler = nullptr;

void captureStoreLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (capturedLines && context.category
        && QByteArray(context.category) == "org.farlook.Farlook.Store") {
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

void StoreTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    reopen();
    m_raw = std::make_unique<SqliteConnection>(path(), SqliteConnection::Mode::ReadWrite);
    m_raw->execute("PRAGMA busy_timeout = 2000");
    m_log.clear();
}

void StoreTest::TearDown()
{
    m_raw.reset();
    m_db.reset();
}

void StoreTest::reopen()
{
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
