// The history's file taken from under the running store (moved, deleted,
// replaced) and a history that another program holds, or a full disk
// refuses, when the store starts. Real files in a temporary folder; the store
// runs on its own thread as in the app, and the tests wait on what reaches
// the files, never on a time.
#include "storefixture.h"

#include "store/farlookstore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <functional>

namespace
{

// The open files as the app finds them, through /proc.
const OpenFiles *openFiles()
{
    static ProcOpenFiles files;
    return &files;
}

QStringList linesMatching(const QStringList &lines, const QString &pattern)
{
    return lines.filter(QRegularExpression(pattern));
}

void recordBreaks(FarlookStore &store, const QDateTime &day, int count, int firstMinute = 0)
{
    for (int i = 0; i < count; ++i) {
        store.recordBreak(day.addSecs(60 * (firstMinute + i)), 20, 20, false,
            BreakOutcome::completed, 1, std::nullopt, day);
    }
}

// Break rows in the database file at `path`, read as another program would.
qint64 breakRows(const QString &path)
{
    SqliteConnection reader(path, SqliteConnection::Mode::ReadOnly);
    return reader.scalar("SELECT count(*) FROM BreakRecord");
}

// Polls until `done` holds, for at most a minute (a bound for a hung store,
// not a wait for the store's pace).
bool eventually(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(60'000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// What is done to the open history's file, and what the store should then
// say and find at the path.
struct PathChange {
    const char *name;
    // Returns where the old file went (empty when it is gone).
    std::function<QString(const QString &path, const QString &folder)> change;
    // Rows already in whatever history lies at the path after the change.
    qint64 rowsFoundAtPath;
    const char *said;
};

void PrintTo(const PathChange &change, std::ostream *out)
{
    *out << change.name;
}

class FollowingThePath : public ::testing::TestWithParam<PathChange>
{
};

} // namespace

// Before the change 3 breaks; after it 2 more, which must land in the
// history at the path. A moved file must hold its 3 on its own, without the
// log that stayed behind; a deleted one takes them with it.
TEST_P(FollowingThePath, ClosesTheOldFileWholeAndCarriesOnAtThePath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Farlook.sqlite");
    StoreLogCapture log;
    QString movedTo;
    {
        auto store = FarlookStore::make(path, openFiles());
        ASSERT_TRUE(store);
        recordBreaks(*store, march1, 3);
        ASSERT_EQ(store->summary(march1).result().breaksCompleted, 3);
        ASSERT_GT(QFileInfo(path + "-wal").size(), 0) << "the rows are still in the log";

        movedTo = GetParam().change(path, dir.path());

        recordBreaks(*store, march1, 2, 10);
        EXPECT_EQ(store->summary(march1).result().breaksCompleted, 2 + GetParam().rowsFoundAtPath);
    }
    EXPECT_EQ(breakRows(path), 2 + GetParam().rowsFoundAtPath);
    if (!movedTo.isEmpty()) {
        // Alone in a folder of its own: no log of the old path can help it.
        QTemporaryDir elsewhere;
        const QString copy = elsewhere.filePath("copy.sqlite");
        ASSERT_TRUE(QFile::copy(movedTo, copy));
        EXPECT_FALSE(QFileInfo::exists(movedTo + "-wal"));
        EXPECT_EQ(breakRows(copy), 3);
    }
    const QStringList lines = log.lines();
    EXPECT_EQ(linesMatching(lines, GetParam().said).size(), 1) << qPrintable(lines.join('\n'));
    EXPECT_EQ(linesMatching(lines, "^error: ").size(), 0) << qPrintable(lines.join('\n'));
}

INSTANTIATE_TEST_SUITE_P(Changes, FollowingThePath,
    ::testing::Values(
        PathChange {"MovedWithoutItsLog",
            [](const QString &path, const QString &folder) {
                const QString to = folder + "/moved.sqlite";
                EXPECT_TRUE(QFile::rename(path, to));
                return to;
            },
            0,
            "^warning: history at .*/Farlook.sqlite was moved to .*/moved.sqlite while open and "
            "closed whole there; carrying on in a new history at .*/Farlook.sqlite$"},
        PathChange {"MovedToAnotherFolder",
            [](const QString &path, const QString &folder) {
                EXPECT_TRUE(QDir(folder).mkdir("backup"));
                const QString to = folder + "/backup/Farlook.sqlite";
                EXPECT_TRUE(QFile::rename(path, to));
                return to;
            },
            0, "^warning: history at .* was moved to .*/backup/Farlook.sqlite while open"},
        PathChange {"DeletedAlone",
            [](const QString &path, const QString &) {
                EXPECT_TRUE(QFile::remove(path));
                return QString();
            },
            0,
            "^warning: history at .*/Farlook.sqlite was deleted while open, or moved to another "
            "file system; carrying on in a new history there, which takes the 0 write\\(s\\) "
            "since the last checkpoint"},
        PathChange {"DeletedWithItsLogs",
            [](const QString &path, const QString &) {
                for (const char *suffix : {"", "-wal", "-shm"})
                    EXPECT_TRUE(QFile::remove(path + suffix));
                return QString();
            },
            0,
            "^warning: history at .* was deleted while open, or moved to another file system; "
            "carrying on in a new history"},
        // Another history (a backup put back) moved over the open one.
        PathChange {"ReplacedByAnotherHistory",
            [](const QString &path, const QString &folder) {
                const QString backup = folder + "/backup.sqlite";
                {
                    HistoryDatabase::OpenResult opened = HistoryDatabase::open(backup);
                    EXPECT_TRUE(opened.database);
                    for (int i = 0; i < 7; ++i) {
                        opened.database->recordBreak(march1.addSecs(-3600 + i), 20, 20, false,
                            BreakOutcome::completed, 1, std::nullopt, march1);
                    }
                }
                EXPECT_EQ(::rename(QFile::encodeName(backup).constData(),
                              QFile::encodeName(path).constData()),
                    0);
                return QString();
            },
            7,
            "^warning: history at .* was deleted while open, or moved to another file system; "
            "carrying on in the history there"}),
    [](const auto &info) { return std::string(info.param.name); });

// The move is noticed at quit too: with nothing written after it, the
// moved file still gets every page before the store lets go.
TEST(FollowingThePathAtQuit, AHistoryMovedJustBeforeQuitIsLeftWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Farlook.sqlite");
    const QString movedTo = dir.filePath("moved.sqlite");
    StoreLogCapture log;
    {
        auto store = FarlookStore::make(path, openFiles());
        ASSERT_TRUE(store);
        recordBreaks(*store, march1, 4);
        store->summary(march1).waitForFinished();
        ASSERT_TRUE(QFile::rename(path, movedTo));
    }
    EXPECT_EQ(breakRows(movedTo), 4);
    EXPECT_FALSE(QFileInfo::exists(path + "-wal")) << "no log left to be taken up at the path";
}

namespace
{

// How another program holds the history when the store starts.
struct HeldHistory {
    const char *name;
    const char *sql;
    // The store could read the history while it was held.
    bool readsWhileHeld;
    const char *saidWhileHeld;
    const char *saidWhenFree;
};

void PrintTo(const HeldHistory &held, std::ostream *out)
{
    *out << held.name;
}

class StartingOnAHeldHistory : public ::testing::TestWithParam<HeldHistory>
{
};

} // namespace

// A day of 2 breaks is stored; another program holds the history as the store
// starts and 3 breaks are recorded; once it lets go all 5 are there.
TEST_P(StartingOnAHeldHistory, KeepsTheWritesAndWritesThemOnceItFrees)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Farlook.sqlite");
    {
        auto store = FarlookStore::make(path, openFiles());
        ASSERT_TRUE(store);
        recordBreaks(*store, march1, 2);
    }
    auto holder = std::make_unique<SqliteConnection>(path, SqliteConnection::Mode::ReadWrite);
    holder->execute(GetParam().sql);

    StoreLogCapture log;
    auto store = FarlookStore::make(path, openFiles());
    ASSERT_TRUE(store) << "a held history is waited for, not given up";
    recordBreaks(*store, march1, 3, 10);
    EXPECT_EQ(store->summary(march1).result().breaksCompleted, GetParam().readsWhileHeld ? 2 : 0);
    EXPECT_EQ(linesMatching(log.lines(), GetParam().saidWhileHeld).size(), 1)
        << qPrintable(log.lines().join('\n'));

    holder->execute("COMMIT");
    holder.reset();
    EXPECT_TRUE(eventually([&] { return breakRows(path) == 5; })) << breakRows(path);
    EXPECT_EQ(store->summary(march1).result().breaksCompleted, 5);
    store.reset();
    const QStringList lines = log.lines();
    EXPECT_EQ(linesMatching(lines, GetParam().saidWhenFree).size(), 1)
        << qPrintable(lines.join('\n'));
    EXPECT_EQ(linesMatching(lines, "store unavailable|lost").size(), 0)
        << qPrintable(lines.join('\n'));
}

INSTANTIATE_TEST_SUITE_P(Holds, StartingOnAHeldHistory,
    ::testing::Values(
        // A writer (a backup tool, a shell): readers go on, the writes wait.
        HeldHistory {"Writing", "BEGIN EXCLUSIVE", true,
            "^warning: history locked \\(database is locked\\): recordBreak and every later "
            "write wait until it frees$",
            "^info: history free again: wrote 3 waiting write\\(s\\)$"},
        // Exclusive locking: not even a read gets through, so the store
        // opens late.
        HeldHistory {"LockedOutright",
            "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
            "INSERT INTO TaskRecord (title) VALUES ('held')",
            false, "^warning: history cannot be opened yet \\(database is locked\\): writes wait$",
            "^info: history open at .*/Farlook.sqlite$"}),
    [](const auto &info) { return std::string(info.param.name); });

// SQLite's "full" comes from a file that may not grow: such a write waits
// (said in its own words) instead of being dropped, and is written once
// there is room.
TEST(FullHistory, AFullDatabaseIsTransientAndItsWritesWaitForRoom)
{
    QTemporaryDir dir;
    SqliteConnection connection(
        dir.filePath("small.sqlite"), SqliteConnection::Mode::ReadWriteCreate);
    connection.execute("CREATE TABLE t (x); PRAGMA max_page_count = 3");
    EXPECT_THROW(connection.execute("INSERT INTO t VALUES (zeroblob(100000))"), SqliteFull);

    StoreLogCapture log;
    WaitingWrites waiting;
    bool full = true;
    int written = 0;
    const SqliteFull noRoom("database or disk is full");
    const auto apply = [&](const RecordWrite &) {
        if (full)
            throw noRoom;
        ++written;
        return true;
    };
    for (int i = 0; i < 2; ++i)
        waiting.add(PauseWrite {march1.addSecs(i), 60, PauseReason::manual, march1}, noRoom);
    EXPECT_EQ(waiting.writeAll(apply), WaitingWrites::Outcome::Blocked);
    full = false;
    EXPECT_EQ(waiting.writeAll(apply), WaitingWrites::Outcome::AllWritten);
    EXPECT_EQ(written, 2);
    const QStringList lines = log.lines();
    EXPECT_EQ(lines,
        QStringList({"warning: history full (database or disk is full): recordPause and every "
                     "later write wait until there is room",
            "info: history has room again: wrote 2 waiting write(s)"}));
}
