#include "storefixture.h"

#include "store/farlookstore.h"
#include "store/writejournal.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>

namespace
{

QStringList journalLines(const QStringList &lines, const char *pattern)
{
    return lines.filter(QRegularExpression(QString::fromLatin1(pattern)));
}

// One write of each kind, with every field set to something other than its
// default, as a journal of the running app would read it back.
QList<RecordWrite> oneOfEach()
{
    return {
        BreakWrite {march1.addSecs(3600), 20, 18.5, true, BreakOutcome::skipped, 2,
            QStringLiteral("Write the « report »"), march1, true},
        PauseWrite {march1.addSecs(4000), 61.25, PauseReason::screenSharing, march1, true},
        ActiveTimeWrite {
            12.5, QStringLiteral("org.gnome.Nautilus"), QStringLiteral("Files"), -3, march1},
        ActiveTimeWrite {4, std::nullopt, std::nullopt, 0, march1},
        WebsiteTimeWrite {7.75, QStringLiteral("example.org"), march1},
        TaskChangeWrite {TaskChangeWrite::Change::complete, {42}, march1.addSecs(5000)},
        TaskChangeWrite {TaskChangeWrite::Change::remove, {43}, {}},
    };
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

BreakWrite breakAt(qint64 seconds)
{
    return {
        march1.addSecs(seconds), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, march1};
}

} // namespace

TEST(WriteJournalFormat, ReadsBackEveryKindOfWriteAsItWasWritten)
{
    const QByteArray bytes = WriteJournal::encode(oneOfEach());
    EXPECT_TRUE(bytes.startsWith("{\"farlookWaitingWrites\":1}\n")) << bytes.constData();
    const WriteJournal::Decoded decoded = WriteJournal::decode(bytes);
    EXPECT_EQ(decoded.writes, oneOfEach());
    EXPECT_TRUE(decoded.rejected.isEmpty());
    EXPECT_FALSE(decoded.newer);

    // Numbered lines, as the running app writes them, are matched by their
    // number, not their start.
    QList<RecordWrite> numbered = oneOfEach();
    for (qsizetype i = 0; i < numbered.size(); ++i) {
        setJournalID(numbered[i], largestJournalID - i);
        if (auto *w = std::get_if<BreakWrite>(&numbered[i]))
            w->replayed = false;
        if (auto *w = std::get_if<PauseWrite>(&numbered[i]))
            w->replayed = false;
    }
    EXPECT_EQ(WriteJournal::decode(WriteJournal::encode(numbered)).writes, numbered)
        << "the largest number a line is given is read back";
}

// Whatever a crash, a full disk or a hand left in the file, every line that
// can be read is taken, and the others are counted.
TEST(WriteJournalFormat, TakesEveryReadableLineOfADamagedFile)
{
    const QByteArray whole = WriteJournal::encode({breakAt(60), breakAt(120)});
    const QByteArray good = whole.split('\n').at(1) + '\n';
    struct Case {
        const char *name;
        QByteArray bytes;
        qsizetype writes;
        qsizetype unreadable;
        bool newer;
    };
    const auto withSeconds = [&](const char *seconds) {
        return "{\"write\":\"websiteTime\",\"seconds\":" + QByteArray(seconds)
            + ",\"domain\":\"example.org\",\"dayStart\":"
            + QByteArray::number(march1.toMSecsSinceEpoch()) + "}\n";
    };
    const QByteArray farFuture
        = QByteArray(good).replace(QByteArray::number(march1.toMSecsSinceEpoch()),
            QByteArray::number(march1.addYears(30).toMSecsSinceEpoch()));
    const QList<Case> cases = {
        {"cut in the middle of its last line", whole.left(whole.size() - 20), 1, 1, false},
        {"no header line", good + good, 2, 0, false},
        {"a line of garbage", whole + "\x01\xff not json\n", 2, 1, false},
        {"an unknown kind of write", whole + "{\"write\":\"nap\",\"seconds\":3}\n", 2, 1, false},
        {"a field missing", whole + "{\"write\":\"pause\",\"seconds\":3}\n", 2, 1, false},
        {"a field of the wrong kind", good + QByteArray(good).replace("20", "\"20\""), 1, 1, false},
        {"an outcome it does not know", good + QByteArray(good).replace("completed", "abandoned"),
            1, 1, false},
        {"empty", "", 0, 0, false},
        {"a newer format", "{\"farlookWaitingWrites\":2}\n" + good, 0, 0, true},
        {"seconds of a day", good + withSeconds("86400"), 2, 0, false},
        {"negative seconds", good + withSeconds("-999999999"), 1, 1, false},
        {"huge seconds", good + withSeconds("1e308"), 1, 1, false},
        {"endless seconds", good + withSeconds("1e999"), 1, 1, false},
        {"NaN seconds", good + withSeconds("NaN"), 1, 1, false},
        {"a far-future day", good + farFuture, 1, 1, false},
        {"a number past JSON's integers", good + QByteArray(good).chopped(2) + ",\"id\":1e300}\n",
            1, 1, false},
    };
    for (const Case &row : cases) {
        const WriteJournal::Decoded decoded
            = WriteJournal::decode(row.bytes, QDateTime::currentDateTimeUtc());
        EXPECT_EQ(decoded.writes.size(), row.writes) << row.name;
        EXPECT_EQ(decoded.rejected.size(), row.unreadable) << row.name;
        EXPECT_EQ(decoded.newer, row.newer) << row.name;
    }
}

using KeepingTheJournal = StoreTest;

// While writes wait they are on disk beside the history: at once for a break,
// a pause or a task change, when asked for seconds alone; and gone once all
// have landed.
TEST_F(KeepingTheJournal, HoldsWhatWaitsAndGoesWhenItLands)
{
    const QString journal = m_dir.filePath(QStringLiteral("Farlook-waiting.jsonl"));
    sql("BEGIN EXCLUSIVE");
    db().recordBreak(
        march1.addSecs(60), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, march1);
    db().recordPause(march1.addSecs(90), 30, PauseReason::manual, march1);
    EXPECT_FALSE(db().keepJournal(false));
    WriteJournal reader(path(), journalFallback());
    EXPECT_EQ(reader.load(QDateTime::currentDateTimeUtc()).writes.size(), 2);

    db().addActiveTime(5, QStringLiteral("code"), QStringLiteral("Code"), 1, march1);
    db().addActiveTime(5, QStringLiteral("code"), QStringLiteral("Code"), 1, march1);
    EXPECT_TRUE(db().keepJournal(false)) << "seconds alone wait for a later keep";
    EXPECT_EQ(reader.load(QDateTime::currentDateTimeUtc()).writes.size(), 2);
    EXPECT_FALSE(db().keepJournal(true));
    const QList<RecordWrite> kept = reader.load(QDateTime::currentDateTimeUtc()).writes;
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(std::get<ActiveTimeWrite>(kept[2]).seconds, 10);
    EXPECT_FALSE(QFileInfo::exists(journal + ".damaged"));

    sql("COMMIT");
    EXPECT_TRUE(db().writeWaiting());
    db().keepJournal(false);
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(db().summary(march1).breaksCompleted, 1);
    EXPECT_EQ(db().summary(march1).activeSeconds, 10);
    EXPECT_EQ(journalLines(m_log.lines(),
                  "^info: kept 2 waiting write\\(s\\), 1 break\\(s\\) among them, in .*/"
                  "Farlook-waiting.jsonl$")
                  .size(),
        1)
        << qPrintable(m_log.lines().join('\n'));
}

// A run that was killed, or stopped while the history was held, left its
// journal: the next one writes it first, once, and removes it. A break the
// killed run had already written (it died before removing its journal) is
// not written twice, and an unreadable line costs only itself.
TEST_F(KeepingTheJournal, IsWrittenByTheNextStartOnceAndRemoved)
{
    db().recordBreak(
        march1.addSecs(60), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, march1);
    closeStore();
    const QString journal = m_dir.filePath(QStringLiteral("Farlook-waiting.jsonl"));
    QList<RecordWrite> writes = {breakAt(60), breakAt(120), breakAt(180),
        PauseWrite {march1.addSecs(200), 45, PauseReason::userIdle, march1},
        WebsiteTimeWrite {9, QStringLiteral("example.org"), march1}};
    writeFile(journal, WriteJournal::encode(writes) + "{\"write\":\"break\",\"startedAt\":");

    reopen();
    EXPECT_TRUE(db().hasWaitingWrites());
    EXPECT_EQ(db().backlog().waitingBreaks, 3);
    EXPECT_TRUE(db().writeWaiting());
    db().keepJournal(false);
    EXPECT_EQ(db().summary(march1).breaksCompleted, 3);
    EXPECT_EQ(db().summary(march1).pausedSeconds, 45);
    EXPECT_EQ(db().websiteUsage(march1, 1).value(0).activeSeconds, 9);
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_TRUE(QFileInfo::exists(journal + ".damaged")) << "kept for a person to look at";
    const QStringList lines = m_log.lines();
    EXPECT_EQ(journalLines(lines,
                  "^warning: 1 line\\(s\\) of .*Farlook-waiting.jsonl could not be "
                  "read or hold impossible values \\(negative, endless or far-future\\); kept "
                  "in .*.damaged, the other 5 write\\(s\\) are written$")
                  .size(),
        1)
        << qPrintable(lines.join('\n'));
    EXPECT_EQ(journalLines(lines,
                  "^info: 5 write\\(s\\) kept by an earlier run in "
                  ".*Farlook-waiting.jsonl, 3 break\\(s\\) among them, are written "
                  "first$")
                  .size(),
        1)
        << qPrintable(lines.join('\n'));

    reopen();
    EXPECT_FALSE(db().hasWaitingWrites());
    EXPECT_EQ(db().summary(march1).breaksCompleted, 3);
}

// A disk that takes only part of the file (here a limit on file sizes,
// which fails a write past it as a full disk does): the journal already
// there is never replaced by a shorter one, and the failure is told.
TEST_F(KeepingTheJournal, AShortWriteNeverReplacesAGoodJournal)
{
    WriteJournal journal(path(), journalFallback());
    QString error;
    ASSERT_TRUE(journal.save({breakAt(60)}, &error)) << qPrintable(error);
    const QString kept = journal.places().constFirst();
    const auto contents = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray good = contents(kept);

    rlimit unlimited {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    rlimit limited = unlimited;
    limited.rlim_cur = rlim_t(good.size() + 40);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::optional<QString> saved
        = journal.save({breakAt(60), breakAt(120), breakAt(180)}, &error);
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved) << "said kept in " << qPrintable(saved.value_or(QString()));
    EXPECT_EQ(contents(kept), good);
    EXPECT_FALSE(QFileInfo::exists(journal.places().constLast()));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral("*.jsonl*")}, QDir::Files),
        QStringList({QStringLiteral("Farlook-waiting.jsonl")}))
        << "no temporary file left";
}

// Neither the history nor any place for the journal can take the waiting
// writes (one disk, full): the failure is said with its count, again when
// a break joins what is not kept, and the loss at quit with its count.
TEST_F(KeepingTheJournal, SaysWhatIsLostWhenNothingCanBeWritten)
{
    sql("BEGIN EXCLUSIVE");
    {
        const FileSizeLimit full(20);
        for (int minute = 1; minute <= 2; ++minute) {
            db().recordBreak(march1.addSecs(60 * minute), 20, 20, false, BreakOutcome::completed, 1,
                std::nullopt, march1);
        }
        db().recordPause(march1.addSecs(200), 30, PauseReason::manual, march1);
        db().keepJournal(false);
        db().addActiveTime(5, QStringLiteral("code"), QStringLiteral("Code"), 1, march1);
        db().keepJournal(true);
        db().recordBreak(
            march1.addSecs(300), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, march1);
        db().keepJournal(false);
        db().finish(0);
    }
    sql("COMMIT");
    const QStringList lines = m_log.lines();
    EXPECT_EQ(journalLines(lines, "^error: cannot keep ").size(), 2)
        << qPrintable(lines.join('\n'));
    EXPECT_EQ(journalLines(lines,
                  "^error: cannot keep the 3 waiting write\\(s\\), 2 break\\(s\\) among them, "
                  "on disk \\(.*\\): 3 of them, 2 break\\(s\\) among them, are lost if Farlook "
                  "stops before the history takes them$")
                  .size(),
        1)
        << qPrintable(lines.join('\n'));
    EXPECT_EQ(journalLines(lines,
                  "^error: cannot keep the 5 waiting write\\(s\\), 3 break\\(s\\) among them, "
                  "on disk")
                  .size(),
        1)
        << qPrintable(lines.join('\n'));
    EXPECT_EQ(journalLines(lines,
                  "^error: 5 write\\(s\\) still wait at quit, 3 break\\(s\\) "
                  "among them, and nothing can be written: they are lost$")
                  .size(),
        1)
        << qPrintable(lines.join('\n'));
}

// A replay stopped after any number of its writes (a kill, a quit in the
// middle) and taken up again by the next start adds each write once,
// whatever its kind: a journal line's number lands with its write. The
// journal is the one the app kept while another program held the history.
TEST_F(KeepingTheJournal, AReplayStoppedAnywhereAddsEachWriteOnce)
{
    const std::optional<TaskSummary> task
        = db().createTask(QStringLiteral("Report"), QString(), std::nullopt, 3, march1);
    ASSERT_TRUE(task);
    const QString journal = m_dir.filePath(QStringLiteral("Farlook-waiting.jsonl"));
    sql("BEGIN EXCLUSIVE");
    db().recordBreak(
        march1.addSecs(60), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, march1);
    db().addActiveTime(100, QStringLiteral("code"), QStringLiteral("Code"), 1, march1);
    db().addWebsiteTime(100, QStringLiteral("example.org"), march1);
    db().creditBreak(task->id);
    db().recordPause(march1.addSecs(90), 30, PauseReason::manual, march1);
    db().addActiveTime(50, std::nullopt, std::nullopt, 0, march1);
    db().keepJournal(true);
    closeStore();
    sql("COMMIT");
    m_raw.reset();
    const QString pristine = m_dir.filePath(QStringLiteral("pristine"));
    ASSERT_TRUE(QDir().mkdir(pristine));
    for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(m_dir.filePath(name), pristine + '/' + name));

    constexpr int writes = 6;
    for (int stopAfter = 0; stopAfter <= writes; ++stopAfter) {
        SCOPED_TRACE(stopAfter);
        closeStore();
        m_raw.reset();
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(m_dir.filePath(name));
        for (const QString &name : QDir(pristine).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(pristine + '/' + name, m_dir.filePath(name)));
        reopen();
        ASSERT_EQ(db().backlog().waitingWrites, writes);
        for (int written = 0; written < stopAfter; ++written)
            db().writeWaiting(QDeadlineTimer(0));
        // Gone without a word, as a kill leaves it: the journal stays.
        closeStore();
        ASSERT_TRUE(QFileInfo::exists(journal));

        reopen();
        m_raw = std::make_unique<SqliteConnection>(path(), SqliteConnection::Mode::ReadWrite);
        EXPECT_TRUE(db().writeWaiting());
        db().keepJournal(false);
        const DaySummary day = db().summary(march1);
        EXPECT_EQ(day.breaksCompleted, 1);
        EXPECT_EQ(day.pausedSeconds, 30);
        EXPECT_EQ(day.activeSeconds, 150);
        EXPECT_EQ(db().appUsage(march1, 5).value(0).activeSeconds, 100);
        EXPECT_EQ(db().websiteUsage(march1, 5).value(0).activeSeconds, 100);
        EXPECT_EQ(db().tasks().value(0).completedBreaks, 1);
        EXPECT_FALSE(QFileInfo::exists(journal));
        EXPECT_EQ(scalar("SELECT count(*) FROM JournalLineTaken"), 0)
            << "the numbers go with the journal";
    }
}

// Screen time of the running session is not held behind a journal written
// a step at a time: it lands at once and leaves the journal as it was, so a
// quit in the middle has nothing to write again. Breaks still keep their
// turn, and behind a lock screen time waits like any write, at once.
TEST_F(KeepingTheJournal, ScreenTimeGoesPastALongReplayButNotPastALock)
{
    const QString journal = m_dir.filePath(QStringLiteral("Farlook-waiting.jsonl"));
    QList<RecordWrite> earlier = {breakAt(60), breakAt(120), breakAt(180)};
    for (qsizetype i = 0; i < earlier.size(); ++i)
        setJournalID(earlier[i], i + 1);
    closeStore();
    writeFile(journal, WriteJournal::encode(earlier));
    reopen();
    const auto bytes = [&] {
        QFile file(journal);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    db().writeWaiting(QDeadlineTimer(0));
    ASSERT_TRUE(db().waitingStoppedAtBound());
    ASSERT_EQ(db().backlog().waitingWrites, 2);

    db().addActiveTime(40, QStringLiteral("code"), QStringLiteral("Code"), 1, march1);
    db().addWebsiteTime(40, QStringLiteral("example.org"), march1);
    EXPECT_EQ(db().backlog().waitingWrites, 2) << "screen time waited behind the replay";
    EXPECT_EQ(scalar("SELECT sum(activeSeconds) FROM AppUsageRecord"), 40);
    EXPECT_EQ(scalar("SELECT sum(activeSeconds) FROM WebsiteUsageRecord"), 40);
    EXPECT_FALSE(db().keepJournal(true));
    EXPECT_EQ(bytes(), before) << "the journal was written again for seconds already on disk";

    db().recordBreak(
        march1.addSecs(240), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, march1);
    EXPECT_EQ(db().backlog().waitingWrites, 3) << "a break went before the earlier ones";

    // Another program takes the lock between two steps of the replay: the
    // screen time waits behind it, without waiting out the lock's busy
    // timeout (2 s) on the store's thread, which would hold every job.
    sql("BEGIN EXCLUSIVE");
    QElapsedTimer clock;
    clock.start();
    db().addActiveTime(5, QStringLiteral("code"), QStringLiteral("Code"), 1, march1);
    EXPECT_LT(clock.elapsed(), 1000) << "the write waited for the lock";
    EXPECT_EQ(db().backlog().waitingWrites, 4) << "behind a lock, screen time waits";
    sql("COMMIT");
    EXPECT_TRUE(db().writeWaiting());
    db().keepJournal(false);
    EXPECT_EQ(db().summary(march1).breaksCompleted, 4);
    EXPECT_EQ(db().summary(march1).activeSeconds, 45);
    EXPECT_EQ(scalar("SELECT sum(activeSeconds) FROM WebsiteUsageRecord"), 40);
    EXPECT_FALSE(QFileInfo::exists(journal));
}

// A journal an earlier run could not have written: lines of impossible
// values go to the .damaged file, said, and the others are written; what
// is not a file at all is set aside unopened, so a FIFO cannot hold the
// start and a device cannot fill the memory.
TEST_F(KeepingTheJournal, AHostileJournalCostsOnlyItself)
{
    const QString journal = m_dir.filePath(QStringLiteral("Farlook-waiting.jsonl"));
    const QByteArray day = QByteArray::number(march1.toMSecsSinceEpoch());
    const auto websiteLine = [&](const QByteArray &seconds, const QByteArray &dayStart) {
        return "{\"write\":\"websiteTime\",\"seconds\":" + seconds
            + ",\"domain\":\"example.org\",\"dayStart\":" + dayStart + "}\n";
    };
    const QByteArray farDay = QByteArray::number(march1.addYears(40).toMSecsSinceEpoch());
    struct Case {
        const char *name;
        std::function<void()> make;
        const char *aside;
        const char *said;
    };
    const char *damagedLine = "^warning: 1 line\\(s\\) of .*Farlook-waiting.jsonl could not be "
                              "read or hold impossible values";
    int row = 0;
    const auto lines = [&](const QByteArray &bad) {
        return [&, bad] { writeFile(journal, WriteJournal::encode({breakAt(60 * ++row)}) + bad); };
    };
    const QList<Case> cases = {
        {"negative seconds", lines(websiteLine("-999999999", day)), ".damaged", damagedLine},
        {"huge seconds", lines(websiteLine("1e308", day)), ".damaged", damagedLine},
        {"NaN seconds", lines(websiteLine("NaN", day)), ".damaged", damagedLine},
        {"a far-future day", lines(websiteLine("5", farDay)), ".damaged", damagedLine},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0); },
            ".set-aside",
            "^warning: .*Farlook-waiting.jsonl is not a file of waiting writes \\(a FIFO\\); "
            "set aside as .*Farlook-waiting.jsonl.set-aside, unread$"},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(journal)); }, ".set-aside",
            "is not a file of waiting writes \\(a folder\\); set aside as"},
        {"a link to a device",
            [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), journal)); }, ".set-aside",
            "is not a file of waiting writes \\(a link to /dev/zero\\); set aside as"},
        // Read, it would be written through at the next keep.
        {"a link to a file of waiting writes",
            [&] {
                const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere.jsonl"));
                writeFile(elsewhere, WriteJournal::encode({breakAt(3000)}));
                ASSERT_TRUE(QFile::link(elsewhere, journal));
            },
            ".set-aside",
            "is not a file of waiting writes \\(a link to .*elsewhere.jsonl\\); set aside as"},
    };
    qint64 breaks = 0;
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        closeStore();
        m_log.clear();
        row.make();
        const bool holdsABreak = QByteArray(row.aside) == ".damaged";
        reopen();
        EXPECT_TRUE(db().writeWaiting());
        db().keepJournal(false);
        breaks += holdsABreak ? 1 : 0;
        const DaySummary summary = db().summary(march1);
        EXPECT_EQ(summary.breaksCompleted, breaks);
        EXPECT_EQ(db().websiteUsage(march1, 5).size(), 0);
        EXPECT_EQ(scalar("SELECT count(*) FROM DayRecord"), 1) << "no far-future day";
        const QString aside = journal + QLatin1String(row.aside);
        EXPECT_TRUE(QFileInfo(aside).exists() || QFileInfo(aside).isSymLink());
        EXPECT_FALSE(QFileInfo(journal).exists() || QFileInfo(journal).isSymLink());
        if (holdsABreak) {
            QFile damaged(aside);
            ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
            EXPECT_EQ(damaged.readAll().count('\n'), 1) << "the bad line alone";
        }
        EXPECT_EQ(journalLines(m_log.lines(), row.said).size(), 1)
            << qPrintable(m_log.lines().join('\n'));
        QDir(aside).removeRecursively();
        QFile::remove(aside);
    }
}

// Something put at the journal's path while writes wait (a link to a
// person's file, a folder, a FIFO) is never written through nor replaced:
// the next keep sets it aside, says so, and keeps the journal in a file of
// its own; so does the quit when it is put there again, under a new name.
// The file the link pointed to keeps its bytes, and no break is lost.
TEST_F(KeepingTheJournal, WhatIsPutAtItsPathWhileWritesWaitIsNeverWrittenThrough)
{
    const QString journal = m_dir.filePath(QStringLiteral("Farlook-waiting.jsonl"));
    const QString theirs = m_dir.filePath(QStringLiteral("notes.txt"));
    const QByteArray theirBytes = "a person's notes\n";
    struct Case {
        const char *name;
        std::function<void(const QString &at)> put;
        const char *what;
    };
    const Case cases[] = {
        {"a link to a person's file",
            [&](const QString &at) { ASSERT_TRUE(QFile::link(theirs, at)); },
            "a link to .*notes.txt"},
        {"a folder", [&](const QString &at) { ASSERT_TRUE(QDir().mkdir(at)); }, "a folder"},
        {"a FIFO",
            [&](const QString &at) {
                ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0600), 0);
            },
            "a FIFO"},
    };
    const auto bytes = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    int minute = 0;
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        writeFile(theirs, theirBytes);
        m_log.clear();
        sql("BEGIN EXCLUSIVE");
        const auto aBreak = [&] {
            db().recordBreak(march1.addSecs(60 * ++minute), 20, 20, false, BreakOutcome::completed,
                1, std::nullopt, march1);
        };
        aBreak();
        db().keepJournal(false);
        ASSERT_TRUE(QFile::remove(journal));
        row.put(journal);

        aBreak();
        db().keepJournal(false);
        EXPECT_EQ(bytes(theirs), theirBytes);
        EXPECT_TRUE(QFileInfo(journal).isFile() && !QFileInfo(journal).isSymLink());
        EXPECT_EQ(WriteJournal::decode(bytes(journal)).writes.size(), 2);
        const QString aside = journal + QStringLiteral(".set-aside");
        EXPECT_TRUE(QFileInfo(aside).isSymLink() || QFileInfo::exists(aside));

        // Again, just before the quit, which keeps nothing new.
        ASSERT_TRUE(QFile::remove(journal));
        row.put(journal);
        db().finish(0);
        EXPECT_EQ(bytes(theirs), theirBytes);
        EXPECT_TRUE(QFileInfo(journal).isFile() && !QFileInfo(journal).isSymLink());
        EXPECT_TRUE(QFileInfo(aside + "-2").isSymLink() || QFileInfo::exists(aside + "-2"))
            << "the first one set aside was replaced";
        const QString said = QStringLiteral("^warning: .*Farlook-waiting.jsonl is not a file of "
                                            "waiting writes \\(%1\\); set aside as .*%2, unread$");
        const QStringList lines = m_log.lines();
        EXPECT_EQ(journalLines(lines, qPrintable(said.arg(row.what, "set-aside"))).size(), 1)
            << qPrintable(lines.join('\n'));
        EXPECT_EQ(journalLines(lines, qPrintable(said.arg(row.what, "set-aside-2"))).size(), 1)
            << qPrintable(lines.join('\n'));
        EXPECT_EQ(journalLines(lines,
                      "^warning: 2 write\\(s\\) still wait at quit, 2 break\\(s\\) "
                      "among them: kept in .*Farlook-waiting.jsonl, the next "
                      "start writes them$")
                      .size(),
            1)
            << qPrintable(lines.join('\n'));
        sql("COMMIT");

        reopen();
        EXPECT_TRUE(db().writeWaiting());
        db().keepJournal(false);
        EXPECT_EQ(db().summary(march1).breaksCompleted, minute);
        EXPECT_EQ(bytes(theirs), theirBytes);
        for (const QString &name : {aside, aside + "-2"}) {
            QDir(name).removeRecursively();
            QFile::remove(name);
        }
    }
}

// A second damaged journal, or a second one of a newer Farlook, never
// replaces the file the first one left for a person to look at.
TEST_F(KeepingTheJournal, ASetAsideFileNeverReplacesAnEarlierOne)
{
    const QString journal = m_dir.filePath(QStringLiteral("Farlook-waiting.jsonl"));
    const auto bytes = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    struct Case {
        const char *name;
        QByteArray first;
        QByteArray second;
        const char *suffix;
    };
    const Case cases[] = {
        {"damaged lines", "first damaged line\n", "second damaged line\n", ".damaged"},
        {"a newer format", "{\"farlookWaitingWrites\":2}\nfirst line\n",
            "{\"farlookWaitingWrites\":3}\nsecond line\n", ".newer"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        const QString aside = journal + QLatin1String(row.suffix);
        for (const QByteArray &contents : {row.first, row.second}) {
            closeStore();
            writeFile(journal, contents);
            reopen();
        }
        EXPECT_TRUE(bytes(aside).contains("first")) << qPrintable(bytes(aside));
        EXPECT_TRUE(bytes(aside + "-2").contains("second")) << qPrintable(bytes(aside + "-2"));
        QFile::remove(aside);
        QFile::remove(aside + "-2");
    }
}

// The same writes in both places (beside the history and in the state
// folder): each is written once, and every line says what happened, in
// true counts. A sum kept again later with more seconds counts with its
// later seconds; a line that gives another write's number is kept aside.
TEST_F(KeepingTheJournal, TheSameWritesInBothPlacesAreWrittenOnceAndCountedOnce)
{
    QList<RecordWrite> writes = {breakAt(60), breakAt(120), breakAt(180), breakAt(240),
        ActiveTimeWrite {30, QStringLiteral("code"), QStringLiteral("Code"), 1, march1},
        ActiveTimeWrite {20, QStringLiteral("mail"), QStringLiteral("Mail"), 1, march1},
        WebsiteTimeWrite {10, QStringLiteral("example.org"), march1}};
    for (qsizetype i = 0; i < writes.size(); ++i)
        setJournalID(writes[i], 100 + i);
    const QString beside = m_dir.filePath(QStringLiteral("Farlook-waiting.jsonl"));
    const QString inState = journalFallback() + QStringLiteral("/Farlook-waiting.jsonl");
    ASSERT_TRUE(QDir().mkpath(journalFallback()));

    QList<RecordWrite> later = writes;
    std::get<ActiveTimeWrite>(later[4]).seconds = 45;
    BreakWrite clash = breakAt(900);
    clash.journalID = 101;
    later.append(clash);
    closeStore();
    writeFile(beside, WriteJournal::encode(writes));
    writeFile(inState, WriteJournal::encode(later));
    // The state folder's file is the later one.
    QFile(beside).setFileTime(
        QDateTime::currentDateTimeUtc().addSecs(-60), QFileDevice::FileModificationTime);
    reopen();
    EXPECT_EQ(db().backlog().waitingWrites, 7);
    EXPECT_EQ(db().backlog().waitingBreaks, 4);
    EXPECT_TRUE(db().writeWaiting());
    db().keepJournal(false);

    const DaySummary day = db().summary(march1);
    EXPECT_EQ(day.breaksCompleted, 4);
    EXPECT_EQ(day.activeSeconds, 65);
    EXPECT_EQ(db().websiteUsage(march1, 5).value(0).activeSeconds, 10);
    EXPECT_FALSE(QFileInfo::exists(beside));
    EXPECT_FALSE(QFileInfo::exists(inState));
    const QStringList lines = m_log.lines();
    const char *said[] = {
        "^info: 7 write\\(s\\) of .*state/Farlook-waiting.jsonl were read before \\(the same "
        "write kept twice\\): each is written once$",
        "^warning: 1 line\\(s\\) of .*state/Farlook-waiting.jsonl give the number of another "
        "write read before; kept in .*state/Farlook-waiting.jsonl.damaged, unwritten$",
        "^info: 7 write\\(s\\) kept by an earlier run in .*Farlook-waiting.jsonl, "
        ".*Farlook-waiting.jsonl, 4 break\\(s\\) among them, are written first$",
        "^info: kept 7 waiting write\\(s\\), 4 break\\(s\\) among them, in .*",
        "^info: wrote 7 waiting write\\(s\\)$",
    };
    for (const char *line : said)
        EXPECT_EQ(journalLines(lines, line).size(), 1) << line << "\n"
                                                       << qPrintable(lines.join('\n'));
    EXPECT_EQ(journalLines(lines, "14|8 break").size(), 0) << qPrintable(lines.join('\n'));
}

// The journal of a very long full disk: some 50 MB, 257,000 breaks. The
// store writes it a step at a time, so other questions are answered while
// it does, and a store destroyed in the middle stops there and keeps the
// rest for the next start, which adds each break once.
TEST(LargeJournal, IsWrittenInStepsAndAStopKeepsTheRest)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const StateHomeIn state(dir.filePath(QStringLiteral("state")));
    const QString history = dir.filePath(QStringLiteral("Farlook.sqlite"));
    const QString journal = dir.filePath(QStringLiteral("Farlook-waiting.jsonl"));
    constexpr qsizetype breaks = 257000;
    {
        QList<RecordWrite> writes;
        writes.reserve(breaks);
        // A hundred a day, over seven years up to March 1.
        for (qsizetype i = 0; i < breaks; ++i) {
            BreakWrite write = breakAt(3600 + i % 100 * 60);
            write.dayStart = march1.addDays(-(i / 100));
            write.startedAt = write.dayStart.addSecs(3600 + i % 100 * 60);
            write.creditedTaskTitle = QStringLiteral("Write the quarterly report, part %1").arg(i);
            write.journalID = i + 1;
            writes.append(write);
        }
        writeFile(journal, WriteJournal::encode(writes));
    }
    std::printf("journal: %.1f MB\n", double(QFileInfo(journal).size()) / 1e6);
    ASSERT_GT(QFileInfo(journal).size(), 50'000'000);

    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<FarlookStore> store = FarlookStore::make(history);
    ASSERT_NE(store, nullptr);
    std::printf(
        "opened with the journal read in %lld ms\n", static_cast<long long>(clock.restart()));
    SqliteConnection raw(history, SqliteConnection::Mode::ReadOnly);
    const QDateTime firstDay = march1.addDays(-(breaks / 100));
    qint64 landed = 0;
    for (int question = 0; question < 3; ++question) {
        QFuture<QList<DaySummary>> answer = store->summaries(firstDay);
        const QDeadlineTimer bound(60000);
        while (!answer.isFinished() && !bound.hasExpired())
            QThread::msleep(1);
        ASSERT_TRUE(answer.isFinished());
        const qint64 now = raw.scalar("SELECT count(*) FROM BreakRecord");
        std::printf("a question answered in %lld ms: %lld break(s) in\n",
            static_cast<long long>(clock.restart()), static_cast<long long>(now));
        EXPECT_LT(now, breaks) << "answered only after the whole replay";
        EXPECT_GE(now, landed);
        landed = now;
    }
    store.reset();
    std::printf("destroyed mid-replay in %lld ms\n", static_cast<long long>(clock.restart()));

    // Every line is still in the journal, and each written one is marked
    // taken: the next start adds the others, each once.
    const qint64 written = raw.scalar("SELECT count(*) FROM BreakRecord");
    EXPECT_GE(written, landed);
    EXPECT_LT(written, breaks);
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM JournalLineTaken"), written);
    EXPECT_EQ(raw.scalar("SELECT sum(breaksCompleted) FROM DayRecord"), written);
    QFile kept(journal);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(WriteJournal::decode(kept.readAll()).writes.size(), breaks);
}
