#include "storefixture.h"

#include "store/writejournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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
    qsizetype unreadable = -1;
    bool newer = true;
    const QByteArray bytes = WriteJournal::encode(oneOfEach());
    EXPECT_TRUE(bytes.startsWith("{\"farlookWaitingWrites\":1}\n")) << bytes.constData();
    EXPECT_EQ(WriteJournal::decode(bytes, &unreadable, &newer), oneOfEach());
    EXPECT_EQ(unreadable, 0);
    EXPECT_FALSE(newer);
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
    };
    for (const Case &row : cases) {
        qsizetype unreadable = 0;
        bool newer = false;
        const QList<RecordWrite> writes = WriteJournal::decode(row.bytes, &unreadable, &newer);
        EXPECT_EQ(writes.size(), row.writes) << row.name;
        EXPECT_EQ(unreadable, row.unreadable) << row.name;
        EXPECT_EQ(newer, row.newer) << row.name;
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
    EXPECT_EQ(reader.load().writes.size(), 2);

    db().addActiveTime(5, QStringLiteral("code"), QStringLiteral("Code"), 1, march1);
    db().addActiveTime(5, QStringLiteral("code"), QStringLiteral("Code"), 1, march1);
    EXPECT_TRUE(db().keepJournal(false)) << "seconds alone wait for a later keep";
    EXPECT_EQ(reader.load().writes.size(), 2);
    EXPECT_FALSE(db().keepJournal(true));
    const QList<RecordWrite> kept = reader.load().writes;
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
                  "read; kept as .*.damaged, the other 5 write\\(s\\) are written$")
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

// The history's folder cannot take the journal (here a folder stands where
// the file goes): it goes to the state folder, and is read back from there.
TEST_F(KeepingTheJournal, GoesToTheStateFolderWhenTheHistorysCannotTakeIt)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Farlook-waiting.jsonl")));
    sql("BEGIN EXCLUSIVE");
    db().recordBreak(
        march1.addSecs(60), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, march1);
    db().keepJournal(false);
    const QString fallback = journalFallback() + QStringLiteral("/Farlook-waiting.jsonl");
    EXPECT_TRUE(QFileInfo(fallback).isFile());
    closeStore();
    sql("COMMIT");

    reopen();
    EXPECT_TRUE(db().writeWaiting());
    db().keepJournal(false);
    EXPECT_EQ(db().summary(march1).breaksCompleted, 1);
    EXPECT_FALSE(QFileInfo::exists(fallback));
}

// Neither the history nor any place for the journal can take the waiting
// writes at quit (one disk, full): the loss is said with its count.
TEST_F(KeepingTheJournal, SaysWhatIsLostWhenNothingCanBeWritten)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Farlook-waiting.jsonl")));
    writeFile(journalFallback(), "a file where the state folder goes");
    sql("BEGIN EXCLUSIVE");
    for (int minute = 1; minute <= 2; ++minute) {
        db().recordBreak(march1.addSecs(60 * minute), 20, 20, false, BreakOutcome::completed, 1,
            std::nullopt, march1);
    }
    db().recordPause(march1.addSecs(200), 30, PauseReason::manual, march1);
    db().keepJournal(false);
    db().finish(0);
    sql("COMMIT");
    const QStringList lines = m_log.lines();
    EXPECT_EQ(
        journalLines(lines, "^error: cannot keep the 3 waiting write\\(s\\) on disk").size(), 1)
        << qPrintable(lines.join('\n'));
    EXPECT_EQ(journalLines(lines,
                  "^error: 3 write\\(s\\) still wait at quit, 2 break\\(s\\) "
                  "among them, and nothing can be written: they are lost$")
                  .size(),
        1)
        << qPrintable(lines.join('\n'));
}
