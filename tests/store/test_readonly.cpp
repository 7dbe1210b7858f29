// A history that can only be read: the opening says so once, reads work,
// no write is attempted, and nothing appears beside the file. Runs as an
// ordinary user (tests/support/as-unprivileged.sh), since root writes anyway.
#include "storefixture.h"

#include "store/farlookstore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace
{

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QDateTime day = localDay(2025, 3, 1);

// A closed history of ours with a break, a pause, app time and a task.
void makeHistory(const QString &path)
{
    auto opened = HistoryDatabase::open(path);
    ASSERT_TRUE(opened.database) << qPrintable(opened.error);
    HistoryDatabase &db = *opened.database;
    db.recordBreak(
        localTime(2025, 3, 1, 10, 0), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, day);
    db.recordPause(localTime(2025, 3, 1, 11, 0), 60, PauseReason::manual, day);
    db.addActiveTime(300, QStringLiteral("code"), QStringLiteral("Code"), 7, day);
    db.createTask(QStringLiteral("Report"), {}, std::nullopt, 2, localTime(2025, 3, 1, 9, 0));
}

struct ReadOnlyCase {
    const char *name;
    // Takes write access away from the history at `path`, in `folder`.
    std::function<void(const QString &path, const QString &folder)> protect;
    const char *reason;
};

void PrintTo(const ReadOnlyCase &c, std::ostream *os)
{
    *os << c.name;
}

} // namespace

class ReadOnlyHistory : public ::testing::TestWithParam<ReadOnlyCase>
{
protected:
    void SetUp() override
    {
        if (geteuid() == 0)
            GTEST_SKIP() << "root writes read-only files; run through as-unprivileged.sh";
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(folder());
        makeHistory(path());
        GetParam().protect(path(), folder());
    }
    void TearDown() override
    {
        ::chmod(QFile::encodeName(folder()).constData(), 0700);
        ::chmod(QFile::encodeName(path()).constData(), 0600);
    }
    QString folder() const { return m_dir.filePath(QStringLiteral("farlook")); }
    QString path() const { return folder() + QStringLiteral("/Farlook.sqlite"); }

private:
    QTemporaryDir m_dir;
};

TEST_P(ReadOnlyHistory, IsReadAndNeverWritten)
{
    const QByteArray before = readAll(path());
    const QStringList filesBefore = QDir(folder()).entryList(QDir::Files);
    ASSERT_EQ(filesBefore, QStringList {QStringLiteral("Farlook.sqlite")});

    StoreLogCapture log;
    {
        std::unique_ptr<FarlookStore> store = FarlookStore::make(path());
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->isReadOnly());
        ASSERT_EQ(log.lines().size(), 1) << qPrintable(log.lines().join('\n'));
        EXPECT_TRUE(
            log.lines().first().startsWith(QStringLiteral("warning: history is read-only: ")))
            << qPrintable(log.lines().first());
        EXPECT_TRUE(log.lines().first().contains(GetParam().reason))
            << qPrintable(log.lines().first());

        const DaySummary summary = store->summary(day).result();
        EXPECT_EQ(summary.breaksCompleted, 1);
        EXPECT_EQ(summary.activeSeconds, 300);
        EXPECT_EQ(summary.pausedSeconds, 60);
        EXPECT_EQ(store->history(day, 10).result().size(), 2);
        EXPECT_EQ(store->appUsage(day, 10).result().size(), 1);
        ASSERT_EQ(store->tasks().result().size(), 1);

        // Every kind of write, each given its neutral value without an attempt.
        const PersistentIdentifier task = store->tasks().result().first().id;
        store->recordBreak(localTime(2025, 3, 1, 12, 0), 20, 20, false, BreakOutcome::skipped, 1,
            std::nullopt, day);
        store->recordPause(localTime(2025, 3, 1, 13, 0), 30, PauseReason::userIdle, day);
        store->addActiveTime(5, QStringLiteral("code"), QStringLiteral("Code"), 7, day);
        store->addWebsiteTime(5, QStringLiteral("example.org"), day);
        EXPECT_EQ(store->createTask(QStringLiteral("New"), {}, std::nullopt, 1, day).result(),
            std::nullopt);
        store->setTaskCompleted(task, true, day);
        store->creditBreak(task);
        store->deleteTask(task);
        EXPECT_EQ(store->deleteCompletedTasks().result(), 0);
        EXPECT_EQ(store->pruneHistory(day.addDays(10)).result(), 0);
        EXPECT_EQ(store->deleteAllHistory().result(), std::nullopt)
            << "the wipe reports that it did not happen";

        EXPECT_EQ(store->summary(day).result(), summary);
        EXPECT_EQ(store->tasks().result().size(), 1);
    }
    EXPECT_EQ(log.lines().size(), 1) << qPrintable(log.lines().join('\n'));
    EXPECT_EQ(readAll(path()), before);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), filesBefore) << "nothing beside the file";
}

INSTANTIATE_TEST_SUITE_P(Protections, ReadOnlyHistory,
    ::testing::Values(ReadOnlyCase {"ReadOnlyFile",
                          [](const QString &path, const QString &) {
                              ::chmod(QFile::encodeName(path).constData(), 0444);
                          },
                          "cannot write"},
        ReadOnlyCase {"ReadOnlyFolder",
            [](const QString &, const QString &folder) {
                ::chmod(QFile::encodeName(folder).constData(), 0555);
            },
            "cannot create files in"}),
    [](const auto &info) { return std::string(info.param.name); });

// An empty file cannot become a history when it cannot be written: no store,
// with the reason, and the file left alone.
// An empty file the person may not write to holds nothing to read: the
// store waits for the permission to be fixed, as for a lock, and touches
// nothing meanwhile.
TEST(ReadOnlyHistoryOpening, AnEmptyReadOnlyFileIsWaitedFor)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes read-only files; run through as-unprivileged.sh";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Farlook.sqlite"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ::chmod(QFile::encodeName(path).constData(), 0444);
    StoreLogCapture log;
    auto store = FarlookStore::make(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->summary(march1).result().breaksCompleted, 0);
    ASSERT_EQ(log.lines().size(), 1) << qPrintable(log.lines().join('\n'));
    EXPECT_TRUE(
        log.lines().first().startsWith(QStringLiteral("warning: history cannot be opened yet (")))
        << qPrintable(log.lines().first());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {"Farlook.sqlite"});
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

// The history's folder cannot be made where the person may not write: the
// store waits, says why in words of permission, and once the permission is
// fixed the folder is made and every waiting write lands.
TEST(ReadOnlyHistoryOpening, AFolderThatMayNotBeMadeIsWaitedFor)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere; run through as-unprivileged.sh";
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data));
    ::chmod(QFile::encodeName(data).constData(), 0555);
    const QString path = data + QStringLiteral("/farlook/Farlook.sqlite");
    const StateHomeIn stateHome(dir.filePath(QStringLiteral("state")));
    StoreLogCapture log;
    auto store = FarlookStore::make(path);
    ASSERT_NE(store, nullptr);
    store->recordBreak(
        march1.addSecs(60), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, march1);
    EXPECT_EQ(store->summary(march1).result().breaksCompleted, 0);
    EXPECT_EQ(store->backlog().cause, SaveBacklog::Cause::ReadOnly);
    EXPECT_EQ(store->backlog().waitingBreaks, 1);
    EXPECT_TRUE(log.lines().contains(QStringLiteral(
        "warning: history cannot be opened yet (cannot create the folder %1/farlook: %1 may "
        "not be written to): writes wait")
                                         .arg(data)))
        << qPrintable(log.lines().join('\n'));

    ::chmod(QFile::encodeName(data).constData(), 0755);
    QDeadlineTimer deadline(30000);
    while (store->summary(march1).result().breaksCompleted == 0 && !deadline.hasExpired())
        QThread::msleep(100);
    EXPECT_EQ(store->summary(march1).result().breaksCompleted, 1);
}

// While writes wait for a lock, the history's folder, then the state folder
// too, may no longer be written to: the journal goes to the state folder
// while it can, each failure names its cause and its true counts, and the
// quit says how many of the breaks the journal kept earlier holds and how
// many are lost. The next start brings back those it holds.
TEST(ReadOnlyFolders, TheQuitCountsWhatTheJournalKeptEarlierHolds)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere; run through as-unprivileged.sh";
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString state = dir.filePath(QStringLiteral("state"));
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_TRUE(QDir().mkpath(state));
    const QString path = data + QStringLiteral("/Farlook.sqlite");
    const QString journal = state + QStringLiteral("/Farlook-waiting.jsonl");
    StoreLogCapture log;
    auto opened = HistoryDatabase::open(path, nullptr, state);
    ASSERT_TRUE(opened.database) << qPrintable(opened.error);
    HistoryDatabase &db = *opened.database;
    EXPECT_EQ(db.summary(day).breaksCompleted, 0);
    SqliteConnection holder(path, SqliteConnection::Mode::ReadWrite);
    holder.execute("BEGIN EXCLUSIVE");
    int minute = 0;
    const auto aBreak = [&] {
        db.recordBreak(localTime(2025, 3, 1, 10, ++minute), 20, 20, false, BreakOutcome::completed,
            1, std::nullopt, day);
        db.keepJournal(false);
    };

    ::chmod(QFile::encodeName(data).constData(), 0555);
    aBreak();
    EXPECT_TRUE(QFileInfo(journal).isFile());
    ::chmod(QFile::encodeName(state).constData(), 0555);
    aBreak();
    aBreak();
    db.finish(0);
    opened.database.reset();
    holder.execute("COMMIT");
    ::chmod(QFile::encodeName(data).constData(), 0755);
    ::chmod(QFile::encodeName(state).constData(), 0755);

    const QStringList lines = log.lines();
    const QString cannotKeep = QStringLiteral(
        "error: cannot keep the %1 waiting write(s), %1 break(s) among them, on disk (%2: the "
        "folder %3 may not be written to; %4: the folder %5 may not be written to): %6 of them, "
        "%6 break(s) among them, are lost if Farlook stops before the history takes them");
    const QString beside = data + QStringLiteral("/Farlook-waiting.jsonl");
    EXPECT_TRUE(lines.contains(cannotKeep.arg(2).arg(beside, data, journal, state).arg(1)))
        << qPrintable(lines.join('\n'));
    EXPECT_TRUE(lines.contains(cannotKeep.arg(3).arg(beside, data, journal, state).arg(2)))
        << qPrintable(lines.join('\n'));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("error: 3 write(s) still wait at quit, 3 break(s) among them, and the "
                       "journal cannot be kept: %1 holds 1 of them, 1 break(s) among them, as "
                       "kept earlier, for the next start; the other 2, 2 break(s) among them, "
                       "and any seconds added since are lost")
            .arg(journal)))
        << qPrintable(lines.join('\n'));

    auto next = HistoryDatabase::open(path, nullptr, state);
    ASSERT_TRUE(next.database) << qPrintable(next.error);
    EXPECT_TRUE(next.database->writeWaiting());
    EXPECT_EQ(next.database->summary(day).breaksCompleted, 1);
}
