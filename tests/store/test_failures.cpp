/*
 * Checks how HistoryDatabase handles failures that a side connection forces on it, either by
 * renaming a table away or by adding a trigger that aborts. Each operation must give its neutral
 * result (a zero summary, an empty list, nullopt or 0) and log "error: <name> failed: <reason>".
 * Two further cases check that a failed write, or a failed wipe, stays undone when a later write
 * succeeds.
 */
#include "storefixture.h"

#include <QRegularExpression>

#include <functional>

namespace
{
const QDateTime noon = localTime(2025, 3, 1, 12, 0);
} // namespace

using Failures = StoreTest;

// The name that the logged error must carry. Several rows share one name: historyCSV reports as
// "history", and both task updates report as "task mutation".
struct FailingOperation {
    const char *message;
    // SQL run on the side connection to make the operation fail.
    const char *sabotage;
    // Runs the operation; true when it gave its neutral result.
    std::function<bool(HistoryDatabase &, const TaskSummary &task)> givesNeutral;
};

TEST_F(Failures, EachOperationLogsItsMessageAndGivesItsNeutralResult)
{
    const FailingOperation operations[] = {
        {"recordBreak", "ALTER TABLE BreakRecord RENAME TO Hidden",
            [](HistoryDatabase &db, const TaskSummary &) {
                // A failed recordBreak returns the zero summary of the day it was asked to record
                // on.
                return db.recordBreak(
                           noon, 20, 20, true, BreakOutcome::completed, 1, std::nullopt, march1)
                    == DaySummary::zero(march1);
            }},
        {"recordPause", "ALTER TABLE PauseRecord RENAME TO Hidden",
            [](HistoryDatabase &db, const TaskSummary &) {
                // recordPause returns nothing to compare, so this row relies only on the logged
                // error.
                db.recordPause(noon, 60, PauseReason::manual, march1);
                return true;
            }},
        {"addActiveTime", "ALTER TABLE AppUsageRecord RENAME TO Hidden",
            [](HistoryDatabase &db, const TaskSummary &) {
                db.addActiveTime(5, QStringLiteral("code"), QStringLiteral("Code"), 1, march1);
                return true;
            }},
        {"addWebsiteTime", "ALTER TABLE WebsiteUsageRecord RENAME TO Hidden",
            [](HistoryDatabase &db, const TaskSummary &) {
                db.addWebsiteTime(5, QStringLiteral("example.org"), march1);
                return true;
            }},
        {"summary", "ALTER TABLE DayRecord RENAME TO Hidden",
            [](HistoryDatabase &db, const TaskSummary &) {
                return db.summary(march1) == DaySummary::zero(march1);
            }},
        {"summaries", "ALTER TABLE DayRecord RENAME TO Hidden",
            [](HistoryDatabase &db, const TaskSummary &) {
                return db.summaries(march1).isEmpty();
            }},
        {"appUsage", "ALTER TABLE AppUsageRecord RENAME TO Hidden",
            [](HistoryDatabase &db, const TaskSummary &) {
                return db.appUsage(march1, 20).isEmpty();
            }},
        {"appTotals", "ALTER TABLE AppUsageRecord RENAME TO Hidden",
            [](HistoryDatabase &db, const TaskSummary &) {
                return db.appTotals(march1).isEmpty();
            }},
        {"websiteUsage", "ALTER TABLE WebsiteUsageRecord RENAME TO Hidden",
            [](HistoryDatabase &db, const TaskSummary &) {
                return db.websiteUsage(march1, 20).isEmpty();
            }},
        {"websiteTotals", "ALTER TABLE WebsiteUsageRecord RENAME TO Hidden",
            [](HistoryDatabase &db, const TaskSummary &) {
                return db.websiteTotals(march1).isEmpty();
            }},
        {"longestStretch", "ALTER TABLE BreakRecord RENAME TO Hidden",
            [](HistoryDatabase &db, const TaskSummary &) {
                return db.longestStretch(march1, noon.addDays(1)) == 0;
            }},
        {"history", "ALTER TABLE PauseRecord RENAME TO Hidden",
            [](HistoryDatabase &db, const TaskSummary &) {
                return db.history(march1, 500).isEmpty();
            }},
        {"history", "ALTER TABLE PauseRecord RENAME TO Hidden",
            [](HistoryDatabase &db, const TaskSummary &) {
                // historyCSV reads the pause table as well, so it fails once PauseRecord is
                // renamed, and it returns nullopt instead of text.
                return db.historyCSV(march1) == std::nullopt;
            }},
        {"pruneHistory",
            "CREATE TRIGGER Sabotage BEFORE DELETE ON DayRecord BEGIN SELECT RAISE(ABORT, 'disk "
            "says no'); END",
            [](HistoryDatabase &db, const TaskSummary &) {
                return db.pruneHistory(march1.addDays(1)) == 0;
            }},
        {"deleteAllHistory",
            "CREATE TRIGGER Sabotage BEFORE DELETE ON DayRecord BEGIN SELECT RAISE(ABORT, 'disk "
            "says no'); END",
            [](HistoryDatabase &db, const TaskSummary &) {
                return db.deleteAllHistory() == std::nullopt;
            }},
        {"tasks", "ALTER TABLE TaskRecord RENAME TO Hidden",
            [](HistoryDatabase &db, const TaskSummary &) { return db.tasks().isEmpty(); }},
        {"createTask", "ALTER TABLE TaskRecord RENAME TO Hidden",
            [](HistoryDatabase &db, const TaskSummary &) {
                return db.createTask(QStringLiteral("x"), QString(), std::nullopt, 0, noon)
                    == std::nullopt;
            }},
        {"task mutation",
            "CREATE TRIGGER Sabotage BEFORE UPDATE ON TaskRecord BEGIN SELECT RAISE(ABORT, 'disk "
            "says no'); END",
            [](HistoryDatabase &db, const TaskSummary &task) {
                // The BEFORE UPDATE trigger aborts the change, so the only task stays open.
                db.setTaskCompleted(task.id, true, noon);
                return db.tasks().value(0).completedAt == std::nullopt;
            }},
        {"task mutation",
            "CREATE TRIGGER Sabotage BEFORE UPDATE ON TaskRecord BEGIN SELECT RAISE(ABORT, 'disk "
            "says no'); END",
            [](HistoryDatabase &db, const TaskSummary &task) {
                db.creditBreak(task.id);
                return db.tasks().value(0).completedBreaks == 0;
            }},
        {"deleteTask",
            "CREATE TRIGGER Sabotage BEFORE DELETE ON TaskRecord BEGIN SELECT RAISE(ABORT, 'disk "
            "says no'); END",
            [](HistoryDatabase &db, const TaskSummary &task) {
                // The task survives because the abort undoes the delete.
                db.deleteTask(task.id);
                return db.tasks().size() == 1;
            }},
        {"deleteCompletedTasks",
            "CREATE TRIGGER Sabotage BEFORE DELETE ON TaskRecord BEGIN SELECT RAISE(ABORT, 'disk "
            "says no'); END",
            [](HistoryDatabase &db, const TaskSummary &task) {
                // Here the trigger fires only on DELETE, so marking the task done succeeds. Only
                // the removal fails, leaving a count of 0 and one task still there.
                db.setTaskCompleted(task.id, true, noon);
                return db.deleteCompletedTasks() == 0 && db.tasks().size() == 1;
            }},
    };

    for (const FailingOperation &operation : operations) {
        SCOPED_TRACE(operation.sabotage);
        // Every row starts from the same data: one day that has a break at 11:00, and one open
        // task.
        sql("DELETE FROM DayRecord; DELETE FROM TaskRecord;");
        db().recordBreak(
            noon.addSecs(-3600), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, march1);
        // The dereference depends on the previous row's sabotage having been undone at the end of
        // its loop.
        const TaskSummary task
            = *db().createTask(QStringLiteral("task"), QString(), std::nullopt, 0, noon);
        // The sabotage comes after the setup writes, so only the operation under test meets it.
        sql(operation.sabotage);
        m_log.clear();

        EXPECT_TRUE(operation.givesNeutral(db(), task)) << operation.message;
        // ASSERT ends the whole test at the first operation that fails without logging anything,
        // since there are no lines to match.
        ASSERT_FALSE(m_log.lines().isEmpty()) << operation.message;
        // The escaped prefix must be followed by at least one character of the reason.
        const QString expected = QStringLiteral("error: %1 failed: ").arg(operation.message);
        EXPECT_FALSE(m_log.lines()
                         .filter(QRegularExpression(QRegularExpression::escape(expected) + ".+"))
                         .isEmpty())
            << qPrintable(m_log.lines().join('\n'));

        // IF EXISTS, because the rows that rename a table create no trigger.
        sql("DROP TRIGGER IF EXISTS Sabotage;");
        if (scalar("SELECT count(*) FROM sqlite_master WHERE name = 'Hidden'") == 1) {
            // Pointer arithmetic skips the 12-character prefix. For example, "ALTER TABLE
            // BreakRecord RENAME TO Hidden" becomes "BreakRecord RENAME TO Hidden", and cutting at
            // the first space gives "BreakRecord" as the name to restore.
            const std::string table = operation.sabotage + std::string("ALTER TABLE ").size();
            const std::string back
                = "ALTER TABLE Hidden RENAME TO " + table.substr(0, table.find(' '));
            sql(back.c_str());
        }
    }
}

TEST_F(Failures, AFailedWriteLeavesNothingForTheNextWriteToSave)
{
    // The abort happens after recordBreak has begun its transaction, which may already have
    // created the day's row.
    sql("CREATE TRIGGER Sabotage BEFORE INSERT ON BreakRecord BEGIN SELECT RAISE(ABORT, 'disk says "
        "no'); END");
    EXPECT_EQ(
        db().recordBreak(noon, 20, 20, false, BreakOutcome::completed, 1, std::nullopt, march1),
        DaySummary::zero(march1));
    sql("DROP TRIGGER Sabotage");
    // This pause is recorded on a different day. If the failed break's work were still pending,
    // this commit would save it along with the pause, and a March 1 row would show up.
    db().recordPause(noon, 60, PauseReason::manual, localDay(2025, 3, 2));

    // The day the failed break had created in its transaction is gone with it.
    EXPECT_EQ(scalar("SELECT count(*) FROM DayRecord"), 1);
    EXPECT_EQ(db().summary(march1), DaySummary::zero(march1));
}

TEST_F(Failures, AFailedWipeDoesNotHappenLaterBySurprise)
{
    db().recordPause(noon, 60, PauseReason::manual, march1);
    // Because the trigger is AFTER DELETE, it aborts only once the wipe has already deleted rows
    // from other tables. Everything depends on those deletions being rolled back.
    sql("CREATE TRIGGER Sabotage AFTER DELETE ON BreakRecord BEGIN SELECT RAISE(ABORT, 'disk says "
        "no'); END");
    db().recordBreak(noon, 20, 20, false, BreakOutcome::completed, 1, std::nullopt, march1);

    EXPECT_EQ(db().deleteAllHistory(), std::nullopt);
    sql("DROP TRIGGER Sabotage");
    // If the failed wipe had been left pending, this later write would commit it together with its
    // own change.
    db().addWebsiteTime(5, QStringLiteral("example.org"), march1);

    // The pause and the break from before the wipe must both still be there.
    EXPECT_EQ(db().summary(march1).pausedSeconds, 60);
    EXPECT_EQ(scalar("SELECT count(*) FROM PauseRecord"), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM BreakRecord"), 1);
}
