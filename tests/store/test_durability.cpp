#include "storefixture.h"

#include "platform/fake/fakeopenfiles.h"
#include "store/farlookstore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace
{

QStringList saidLines(const QStringList &lines, const char *pattern)
{
    return lines.filter(QRegularExpression(QString::fromLatin1(pattern)));
}

qint64 breaksInFileAlone(const QString &path)
{
    // Immutable: the database file as a backup copies it, without its log.
    SqliteConnection alone(path, SqliteConnection::Mode::Snapshot);
    return alone.scalar("SELECT count(*) FROM BreakRecord");
}

// Ways the history's folder is not there yet at start, and how it comes.
struct LateFolder {
    const char *name;
    // Sets up `data` (the folder above the history's) so that it cannot be
    // used; returns what makes it usable.
    std::function<std::function<void()>(const QString &data)> hide;
    // How the log names the cause.
    const char *cause;
};

} // namespace

// The history's folder is not there at start (a link to a drive mounted
// later, a file in its way): the store waits for it, reads give their
// neutral value without a word, writes wait, and once it comes the history
// opens, the writes land, and whoever waited for it is told.
TEST(LateHistoryFolder, IsWaitedForAndTakesEveryWrite)
{
    const QList<LateFolder> cases = {
        {"a link to a drive not mounted yet",
            [](const QString &data) -> std::function<void()> {
                const QString drive = QFileInfo(data).absolutePath() + "/drive";
                QFile::link(drive + "/farlook", data);
                return [drive] { QDir().mkpath(drive + "/farlook"); };
            },
            "is a link to .*/drive/farlook, which is missing"},
        {"a file where the folder goes",
            [](const QString &data) -> std::function<void()> {
                QFile file(data);
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                return [data] { QFile::remove(data); };
            },
            "is a file, not a folder"},
    };
    for (const LateFolder &row : cases) {
        QTemporaryDir dir;
        const QString data = dir.filePath("data");
        const QString path = data + "/Farlook.sqlite";
        const std::function<void()> appear = row.hide(data);
        const StateHomeIn stateHome(dir.filePath("state"));
        StoreLogCapture log;
        auto store = FarlookStore::make(path);
        ASSERT_TRUE(store) << row.name;
        QObject receiver;
        bool ready = false;
        store->whenReady(&receiver, [&] { ready = true; });
        store->recordBreak(
            march1.addSecs(60), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, march1);
        store->recordPause(march1.addSecs(90), 30, PauseReason::manual, march1);
        EXPECT_EQ(store->summary(march1).result().breaksCompleted, 0) << row.name;
        EXPECT_EQ(store->backlog().cause, SaveBacklog::Cause::FolderMissing) << row.name;
        EXPECT_EQ(store->backlog().waitingBreaks, 1) << row.name;
        QCoreApplication::processEvents();
        EXPECT_FALSE(ready) << row.name;

        appear();
        QDeadlineTimer deadline(30000);
        while (!ready && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(ready) << row.name;
        EXPECT_EQ(store->summary(march1).result().breaksCompleted, 1) << row.name;
        EXPECT_EQ(store->summary(march1).result().pausedSeconds, 30) << row.name;
        EXPECT_EQ(store->backlog(), SaveBacklog()) << row.name;
        store.reset();
        const QStringList lines = log.lines();
        EXPECT_EQ(saidLines(lines,
                      QStringLiteral("^warning: history cannot be opened yet \\(cannot create "
                                     "the folder .*: .*/data %1\\): writes wait$")
                          .arg(QLatin1String(row.cause))
                          .toUtf8()
                          .constData())
                      .size(),
            1)
            << row.name << "\n"
            << qPrintable(lines.join('\n'));
        EXPECT_EQ(saidLines(lines, "^warning: history folder missing \\(").size(), 1)
            << row.name << "\n"
            << qPrintable(lines.join('\n'));
        EXPECT_TRUE(saidLines(lines, "failed|lost|^error").isEmpty())
            << row.name << "\n"
            << qPrintable(lines.join('\n'));
    }
}

// A history open at start is ready at once, even while writes wait for a lock.
TEST(LateHistoryFolder, AnOpenHistoryIsReadyAtOnce)
{
    QTemporaryDir dir;
    auto store = FarlookStore::make(dir.filePath("Farlook.sqlite"));
    ASSERT_TRUE(store);
    QObject receiver;
    bool ready = false;
    store->whenReady(&receiver, [&] { ready = true; });
    QDeadlineTimer deadline(10000);
    while (!ready && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(ready);
}

// Another program holds the history as the store starts: reads work, so it
// is ready at once, but it takes writes (the start-up clean-up) only once
// that program lets go.
TEST(LateHistoryFolder, AHeldHistoryIsWritableOnceItIsLetGo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Farlook.sqlite");
    FarlookStore::make(path).reset();
    SqliteConnection holder(path, SqliteConnection::Mode::ReadWrite);
    holder.execute("BEGIN EXCLUSIVE");
    auto store = FarlookStore::make(path);
    ASSERT_TRUE(store);
    QObject receiver;
    bool ready = false;
    bool writable = false;
    store->whenReady(&receiver, [&] { ready = true; });
    store->whenWritable(&receiver, [&] { writable = true; });
    QDeadlineTimer deadline(20000);
    while (!ready && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(ready);
    store->summary(march1).waitForFinished();
    QCoreApplication::processEvents();
    EXPECT_FALSE(writable);

    holder.execute("COMMIT");
    while (!writable && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(writable);
}

using Checkpoints = StoreTest;

// The database file alone, as a backup copies it, holds each break and pause
// as soon as the store has checkpointed after it; screen time alone waits
// for the periodic checkpoint.
TEST_F(Checkpoints, PutEveryBreakIntoTheDatabaseFileItself)
{
    sql("PRAGMA wal_checkpoint(TRUNCATE)");
    db().recordBreak(
        march1.addSecs(60), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, march1);
    EXPECT_EQ(breaksInFileAlone(path()), 0) << "still in the log only";
    db().checkpoint(false);
    EXPECT_EQ(breaksInFileAlone(path()), 1);

    db().addActiveTime(30, QStringLiteral("code"), QStringLiteral("Code"), 1, march1);
    db().checkpoint(false);
    SqliteConnection before(path(), SqliteConnection::Mode::Snapshot);
    EXPECT_EQ(before.scalar("SELECT activeSeconds FROM DayRecord"), 0);
    db().checkpoint(true);
    SqliteConnection after(path(), SqliteConnection::Mode::Snapshot);
    EXPECT_EQ(after.scalar("SELECT activeSeconds FROM DayRecord"), 30);
}

// A reader that holds an old snapshot keeps a passive checkpoint from
// finishing; it never waits for it, and the next one finishes the job.
TEST_F(Checkpoints, NeverWaitForAReader)
{
    sql("PRAGMA wal_checkpoint(TRUNCATE)");
    sql("BEGIN; SELECT count(*) FROM DayRecord");
    db().recordBreak(
        march1.addSecs(60), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, march1);
    db().checkpoint(false);
    EXPECT_EQ(breaksInFileAlone(path()), 0);
    sql("COMMIT");
    db().checkpoint(true);
    EXPECT_EQ(breaksInFileAlone(path()), 1);
}

// The words a spell of waiting starts with name its cause.
TEST(CauseWords, NameWhatTheWritesWaitFor)
{
    struct Case {
        SaveBacklog::Cause cause;
        const char *said;
    };
    const QList<Case> cases = {
        {SaveBacklog::Cause::DiskFull,
            "warning: history full (why): recordBreak and every later write wait until there "
            "is room"},
        {SaveBacklog::Cause::Locked,
            "warning: history locked (why): recordBreak and every later write wait until it "
            "frees"},
        {SaveBacklog::Cause::FolderMissing,
            "warning: history folder missing (why): recordBreak and every later write wait "
            "until it is back"},
        {SaveBacklog::Cause::ReadOnly,
            "warning: history read-only (why): recordBreak and every later write wait until it "
            "can be written"},
        {SaveBacklog::Cause::Other,
            "warning: history unavailable (why): recordBreak and every later write wait until "
            "it can be written"},
    };
    for (const Case &row : cases) {
        StoreLogCapture log;
        WaitingWrites waiting;
        const SqliteTransient cause("why", row.cause);
        waiting.add(
            BreakWrite {march1, 20, 20, false, BreakOutcome::completed, 1, std::nullopt, march1},
            cause);
        EXPECT_EQ(waiting.cause(), row.cause);
        EXPECT_EQ(log.lines(), QStringList {QString::fromLatin1(row.said)});
    }
}

// A full disk found while the writes waited for a lock is said once, in its
// own words, and the backlog names it.
TEST(CauseWords, AChangeOfCauseIsSaid)
{
    StoreLogCapture log;
    WaitingWrites waiting;
    waiting.add(
        PauseWrite {march1, 30, PauseReason::manual, march1}, SqliteBusy("database is locked"));
    const auto full
        = [](const RecordWrite &) -> bool { throw SqliteFull("database or disk is full"); };
    EXPECT_EQ(waiting.writeAll(full), WaitingWrites::Outcome::Blocked);
    EXPECT_EQ(waiting.writeAll(full), WaitingWrites::Outcome::Blocked);
    EXPECT_EQ(waiting.cause(), SaveBacklog::Cause::DiskFull);
    EXPECT_EQ(saidLines(log.lines(),
                  "^warning: history now full \\(database or disk is full\\): "
                  "1 write\\(s\\) wait$")
                  .size(),
        1)
        << qPrintable(log.lines().join('\n'));
}

// Moved to another file system while open: mv copies the database file
// without its log and deletes it. The copy holds what was checkpointed; a
// break still only in the log (a reader held the checkpoint back) goes to
// the history at the path with those that follow. Where the file went is
// asked once, when it left, never before each operation.
TEST_F(Checkpoints, AFileMovedWithoutItsLogLosesNothing)
{
    closeStore();
    FakeOpenFiles openFiles;
    auto opened = HistoryDatabase::open(path(), &openFiles, journalFallback());
    ASSERT_TRUE(opened.database);
    HistoryDatabase &history = *opened.database;
    const auto recordBreak = [&](int minute) {
        history.followPath();
        history.recordBreak(march1.addSecs(60 * minute), 20, 20, false, BreakOutcome::completed, 1,
            std::nullopt, march1);
        history.checkpoint(false);
    };
    sql("PRAGMA wal_checkpoint(TRUNCATE)");
    recordBreak(1);
    sql("BEGIN; SELECT count(*) FROM DayRecord");
    recordBreak(2);
    sql("COMMIT");
    m_raw.reset();

    const std::optional<FileIdentity> file = FileIdentity::of(path());
    ASSERT_TRUE(file);
    openFiles.place(*file, QString());
    QTemporaryDir elsewhere;
    const QString moved = elsewhere.filePath("Farlook.sqlite");
    ASSERT_TRUE(QFile::copy(path(), moved));
    ASSERT_TRUE(QFile::remove(path()));
    EXPECT_EQ(openFiles.questions(), 0);
    recordBreak(3);
    EXPECT_EQ(openFiles.questions(), 1);
    EXPECT_TRUE(history.writeWaiting());

    EXPECT_EQ(breaksInFileAlone(moved), 1);
    SqliteConnection atPath(path(), SqliteConnection::Mode::ReadOnly);
    EXPECT_EQ(atPath.scalar("SELECT count(*) FROM BreakRecord"), 2);
    const std::string second = "SELECT count(*) FROM BreakRecord WHERE startedAt = "
        + std::to_string(march1.addSecs(120).toMSecsSinceEpoch());
    EXPECT_EQ(atPath.scalar(second.c_str()), 1);
    EXPECT_EQ(saidLines(m_log.lines(),
                  "^warning: history at .*/Farlook.sqlite was deleted while open, or moved to "
                  "another file system; carrying on in a new history there, which takes the 1 "
                  "write\\(s\\) since the last checkpoint \\(1 break")
                  .size(),
        1)
        << qPrintable(m_log.lines().join('\n'));
}
