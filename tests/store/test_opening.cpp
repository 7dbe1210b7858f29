/*
 * Checks how HistoryDatabase::open and FarlookStore::make treat the file at a path. A missing file
 * and folder are created with the current schema in WAL mode. Existing and empty files are
 * accepted, and a 4.0.0 file is upgraded in place. Files that are not a Farlook history, or are
 * newer, older without an upgrade or damaged, are refused. Each refusal must log exactly one error
 * line and leave the file and its folder as they were. The StoreRefusal suite pairs each way of
 * making a bad file with the text its log line must contain.
 */
#include "storefixture.h"

#include "store/farlookschema.h"
#include "store/farlookstore.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <functional>

namespace
{

// A file that cannot be opened reads as empty, the same as a zero-length file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT here returns only from this helper, not from the test that called it.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A history of ours with a few rows, closed (its log folded back into the file).
void makeOurs(const QString &path)
{
    // 200 rows make the file span more than three 4096-byte pages, which DamagedPages asserts
    // before it overwrites pages.
    auto opened = HistoryDatabase::open(path);
    ASSERT_TRUE(opened.database) << qPrintable(opened.error);
    for (int i = 0; i < 200; ++i)
        opened.database->addWebsiteTime(
            1, QStringLiteral("site%1.example").arg(i), localDay(2025, 3, 1));
}

} // namespace

TEST(StoreOpening, CreatesAMissingFileAndFolderWithTheCurrentSchema)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("nested/farlook/Farlook.sqlite");
    auto opened = HistoryDatabase::open(path);
    ASSERT_TRUE(opened.database) << qPrintable(opened.error);
    opened.database->recordPause(
        localTime(2025, 3, 1, 9, 0), 60, PauseReason::manual, localDay(2025, 3, 1));

    SqliteConnection raw(path, SqliteConnection::Mode::ReadOnly);
    // The version appears to pack major, minor and patch in steps of a thousand: 4001000 is shown
    // as "4.1.0", just as 5000000 and 3000000 below are 5.0.0 and 3.0.0.
    EXPECT_EQ(raw.scalar("PRAGMA user_version"), 4001000);
    EXPECT_EQ(FarlookSchema::versionText(int(raw.scalar("PRAGMA user_version"))), "4.1.0");
    EXPECT_EQ(raw.scalar("PRAGMA application_id"), FarlookSchema::applicationID);
    Query mode = raw.query("PRAGMA journal_mode");
    ASSERT_TRUE(mode.next());
    EXPECT_EQ(mode.text(0), "wal");
    // All seven tables of the current schema must exist.
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN"
                         " ('DayRecord','BreakRecord','AppUsageRecord','TaskRecord','PauseRecord',"
                         "'WebsiteUsageRecord','JournalLineTaken')"),
        7);
}

TEST(StoreOpening, ReopeningKeepsTheHistory)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Farlook.sqlite");
    const QDateTime day = localDay(2025, 3, 1);
    {
        auto opened = HistoryDatabase::open(path);
        ASSERT_TRUE(opened.database);
        opened.database->recordBreak(localTime(2025, 3, 1, 10, 0), 20, 20, false,
            BreakOutcome::completed, 1, std::nullopt, day);
    }
    auto reopened = HistoryDatabase::open(path);
    ASSERT_TRUE(reopened.database) << qPrintable(reopened.error);
    EXPECT_EQ(reopened.database->summary(day).breaksCompleted, 1);
}

TEST(StoreOpening, AnEmptyFileIsTakenAsANewHistory)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Farlook.sqlite");
    // The file exists but has no bytes at all.
    writeAll(path, {});
    auto opened = HistoryDatabase::open(path);
    ASSERT_TRUE(opened.database) << qPrintable(opened.error);
    opened.database->addActiveTime(5, std::nullopt, std::nullopt, 0, localDay(2025, 3, 1));
    EXPECT_EQ(opened.database->summary(localDay(2025, 3, 1)).activeSeconds, 5);
}

// name labels the case, make builds the file at a path, and reason is the text the single log line
// must contain.
struct RefusedFile {
    const char *name;
    std::function<void(const QString &path)> make;
    const char *reason;
};

class StoreRefusal : public ::testing::TestWithParam<RefusedFile>
{
};

TEST_P(StoreRefusal, GivesNoStoreLogsOnceAndLeavesTheFileByteIdentical)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Farlook.sqlite");
    GetParam().make(path);
    const QByteArray before = readAll(path);
    ASSERT_FALSE(before.isEmpty());
    // The file list catches side files, such as SQLite's -wal or -shm files, created during a
    // refused open.
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);

    StoreLogCapture log;
    EXPECT_EQ(FarlookStore::make(path), nullptr);

    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), filesBefore);
    ASSERT_EQ(log.lines().size(), 1) << qPrintable(log.lines().join('\n'));
    EXPECT_TRUE(log.lines().first().startsWith("error: store unavailable: "))
        << qPrintable(log.lines().first());
    EXPECT_TRUE(log.lines().first().contains(GetParam().reason)) << qPrintable(log.lines().first());
}

INSTANTIATE_TEST_SUITE_P(Files, StoreRefusal,
    ::testing::Values(RefusedFile {"RandomBytes",
                          [](const QString &path) {
                              QByteArray noise(64 * 1024, '\0');
                              // A fixed seed gives the same 64 KiB of noise on every run.
                              QRandomGenerator generator(7);
                              for (char &byte : noise)
                                  byte = char(generator.bounded(256));
                              writeAll(path, noise);
                          },
                          "is not an SQLite database"},
        RefusedFile {"ShortText", [](const QString &path) { writeAll(path, "hello\n"); },
            "is not an SQLite database"},
        RefusedFile {"ForeignSQLite",
            [](const QString &path) {
                SqliteConnection foreign(path, SqliteConnection::Mode::ReadWriteCreate);
                foreign.execute(
                    "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('mine');");
            },
            "is not a Farlook history database"},
        RefusedFile {"ForeignSQLiteWithOurTableNames",
            [](const QString &path) {
                SqliteConnection foreign(path, SqliteConnection::Mode::ReadWriteCreate);
                // This file has one of the history's table names and a 4.0.0 user_version, but no
                // application_id is set; it must still be refused.
                foreign.execute("CREATE TABLE DayRecord (id INTEGER PRIMARY KEY);"
                                "PRAGMA user_version = 4000000;");
            },
            "is not a Farlook history database"},
        RefusedFile {"NewerSchema",
            [](const QString &path) {
                makeOurs(path);
                SqliteConnection raw(path, SqliteConnection::Mode::ReadWrite);
                raw.execute("PRAGMA user_version = 5000000");
            },
            "newer than 4.1.0"},
        RefusedFile {"OlderSchemaWithoutUpgrade",
            [](const QString &path) {
                makeOurs(path);
                SqliteConnection raw(path, SqliteConnection::Mode::ReadWrite);
                raw.execute("PRAGMA user_version = 3000000");
            },
            "no upgrade from schema version 3.0.0"},
        RefusedFile {"DamagedPages",
            [](const QString &path) {
                makeOurs(path);
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                const qint64 pageSize = 4096;
                ASSERT_GT(file.size(), 3 * pageSize);
                // Writing starts 8 bytes into the second page and covers two pages' worth of 0x5a
                // bytes. The first 4096 bytes stay untouched, so the file still begins like an
                // SQLite file.
                file.seek(pageSize + 8);
                file.write(QByteArray(pageSize * 2, '\x5a'));
            },
            "is damaged"}),
    [](const ::testing::TestParamInfo<RefusedFile> &info) { return std::string(info.param.name); });

// A history of the first schema on disk is brought up to date in place,
// with everything it held.
TEST(StoreOpening, UpgradesTheFirstSchemaKeepingItsRecords)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Farlook.sqlite");
    {
        auto opened = HistoryDatabase::open(path);
        ASSERT_TRUE(opened.database) << qPrintable(opened.error);
        opened.database->recordPause(
            localTime(2025, 3, 1, 9, 0), 60, PauseReason::manual, localDay(2025, 3, 1));
    }
    {
        SqliteConnection raw(path, SqliteConnection::Mode::ReadWrite);
        raw.execute("DROP TABLE JournalLineTaken; PRAGMA user_version = 4000000;");
    }
    auto opened = HistoryDatabase::open(path);
    ASSERT_TRUE(opened.database) << qPrintable(opened.error);
    EXPECT_EQ(opened.database->summary(localDay(2025, 3, 1)).pausedSeconds, 60);
    SqliteConnection raw(path, SqliteConnection::Mode::ReadOnly);
    EXPECT_EQ(raw.scalar("PRAGMA user_version"), FarlookSchema::currentVersion);
    // After the upgrade the table exists again but is empty.
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM JournalLineTaken"), 0);
}

TEST(StoreOpening, TheDefaultFileLivesInTheUsersDataFolder)
{
    QTemporaryDir dataHome;
    // The variable's previous value is kept so that the test leaves the environment as it found
    // it.
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    // Qt's test mode points QStandardPaths at test-only folders, so it is switched off just for
    // this lookup and on again afterwards.
    QStandardPaths::setTestModeEnabled(false);
    const QString path = FarlookStore::defaultPath();
    QStandardPaths::setTestModeEnabled(true);
    // isNull tells an unset variable from one set to an empty value, so each is restored as it
    // was.
    if (previous.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", previous);
    EXPECT_EQ(path, dataHome.path() + "/farlook/Farlook.sqlite");
}
