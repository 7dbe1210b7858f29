/*
 * Exercises the task list of the history database through the StoreTest fixture: creating,
 * ordering, completing, reopening and deleting tasks. Each test calls db() and checks the result
 * against what tasks() returns, raw counts from scalar(), or the lines in m_log. Some tests
 * rewrite rows with sql() to set up sort orders that the API alone would not produce.
 */
#include "storefixture.h"

namespace
{
// A fixed creation time, so that expected TaskSummary values can include it exactly.
const QDateTime nineAm = localTime(2025, 3, 1, 9, 0);

// Keeps the order of the given list, so one comparison checks both which sort indexes exist and
// the order tasks() returned them in.
QList<qint64> sortIndexes(const QList<TaskSummary> &tasks)
{
    QList<qint64> result;
    for (const TaskSummary &task : tasks)
        result << task.sortIndex;
    return result;
}
} // namespace

using Tasks = StoreTest;

TEST_F(Tasks, CreateTaskTrimsTheTitleClampsTheEstimateAndAppendsToTheList)
{
    // A title of only whitespace trims to empty, so nothing is created: no row and no log line.
    EXPECT_EQ(db().createTask(QStringLiteral(" \n\t "), QString(), std::nullopt, 0, nineAm),
        std::nullopt);
    EXPECT_EQ(scalar("SELECT count(*) FROM TaskRecord"), 0);
    EXPECT_TRUE(m_log.lines().isEmpty());

    const QDateTime due = localDay(2025, 3, 7);
    // The title loses its surrounding whitespace, the notes are kept as given, and the estimate -3
    // must come back as 0, since all three trailing counts are expected to be zero.
    const std::optional<TaskSummary> first = db().createTask(
        QStringLiteral("  Write report \n"), QStringLiteral(" notes "), due, -3, nineAm);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first,
        (TaskSummary {first->id, "Write report", " notes ", nineAm, std::nullopt, due, 0, 0, 0}));
    const std::optional<TaskSummary> second
        = db().createTask(QStringLiteral("Call"), QString(), std::nullopt, 2, nineAm);
    ASSERT_TRUE(second);
    // Appended after the first task: sort indexes 0 then 1.
    EXPECT_EQ(second->sortIndex, 1);
    EXPECT_NE(second->id, first->id);
    EXPECT_EQ(db().tasks(), (QList<TaskSummary> {*first, *second}));
}

TEST_F(Tasks, TheNextSortIndexFollowsTheHighestStoredOneOpenOrCompleted)
{
    // Creates t0, t1 and t2 with sort indexes 0, 1 and 2.
    for (int i = 0; i < 3; ++i)
        db().createTask(QStringLiteral("t%1").arg(i), QString(), std::nullopt, 0, nineAm);
    // Moves t2 to index 4 and marks it completed. The next task gets 5, so a completed row's index
    // still counts toward the maximum.
    sql("UPDATE TaskRecord SET sortIndex = 4 WHERE title = 't2'; UPDATE TaskRecord SET completedAt "
        "= 1 WHERE title = "
        "'t2'");
    EXPECT_EQ(
        db().createTask(QStringLiteral("next"), QString(), std::nullopt, 0, nineAm)->sortIndex, 5);

    const TaskSummary last
        = *db().createTask(QStringLiteral("last"), QString(), std::nullopt, 0, nineAm);
    // Deleting the newest task (index 6) makes 5 the highest again, so the next task reuses 6.
    db().deleteTask(last.id);
    const TaskSummary again
        = *db().createTask(QStringLiteral("again"), QString(), std::nullopt, 0, nineAm);
    EXPECT_EQ(again.sortIndex, last.sortIndex);
    // The row id is never handed out again, so a stale id cannot name the new task.
    EXPECT_GT(again.id.rowID, last.id.rowID);
}

TEST_F(Tasks, OpenTasksComeFirstBySortIndexThenCompletedOnesMostRecentFirst)
{
    QList<TaskSummary> made;
    for (int i = 0; i < 5; ++i)
        made << *db().createTask(QStringLiteral("t%1").arg(i), QString(), std::nullopt, 0, nineAm);
    // Sets t1 to 0, t0 to 2 and every other task to 1. Completed tasks then follow in order of
    // completion time, so t4 (11:00) comes before t3 (9:00).
    sql("UPDATE TaskRecord SET sortIndex = CASE title WHEN 't0' THEN 2 WHEN 't1' THEN 0 ELSE 1 "
        "END");
    db().setTaskCompleted(made[3].id, true, localTime(2025, 3, 1, 9, 0));
    db().setTaskCompleted(made[4].id, true, localTime(2025, 3, 1, 11, 0));

    QStringList titles;
    for (const TaskSummary &task : db().tasks())
        titles << task.title;
    EXPECT_EQ(titles, (QStringList {"t1", "t2", "t0", "t4", "t3"}));
}

TEST_F(Tasks, ReopeningATaskPutsItBackInItsPlaceWithItsCredits)
{
    QList<TaskSummary> made;
    for (int i = 0; i < 3; ++i)
        made << *db().createTask(QStringLiteral("t%1").arg(i), QString(), std::nullopt, 2, nineAm);
    // Three credits while open and one after completion. After completion the order is t0 (0), t2
    // (2), then the completed t1 (1).
    db().creditBreak(made[1].id);
    db().creditBreak(made[1].id);
    db().creditBreak(made[1].id);
    db().setTaskCompleted(made[1].id, true, nineAm);
    db().creditBreak(made[1].id);
    EXPECT_EQ(sortIndexes(db().tasks()), (QList<qint64> {0, 2, 1}));

    // Reopening restores t1 between t0 and t2, clears completedAt and keeps all four credits,
    // including the one given while it was completed.
    db().setTaskCompleted(made[1].id, false, nineAm.addSecs(60));
    const QList<TaskSummary> tasks = db().tasks();
    EXPECT_EQ(sortIndexes(tasks), (QList<qint64> {0, 1, 2}));
    EXPECT_EQ(tasks[1].completedAt, std::nullopt);
    EXPECT_EQ(tasks[1].completedBreaks, 4);
}

TEST_F(Tasks, ChangesToADeletedTaskDoNothingAndLogNothing)
{
    const TaskSummary gone
        = *db().createTask(QStringLiteral("gone"), QString(), std::nullopt, 0, nineAm);
    const TaskSummary kept
        = *db().createTask(QStringLiteral("kept"), QString(), std::nullopt, 0, nineAm);
    db().deleteTask(gone.id);
    // Clearing the log here means only the three calls on the stale id are checked.
    m_log.clear();
    db().creditBreak(gone.id);
    db().setTaskCompleted(gone.id, true, nineAm);
    db().deleteTask(gone.id);
    EXPECT_TRUE(m_log.lines().isEmpty());
    EXPECT_EQ(db().tasks(), QList<TaskSummary> {kept});
}

TEST_F(Tasks, DeleteCompletedTasksKeepsOpenOnesAndAlwaysLogs)
{
    const TaskSummary open
        = *db().createTask(QStringLiteral("open"), QString(), std::nullopt, 0, nineAm);
    // Even a clear that removes nothing writes its info line, with the count 0.
    EXPECT_EQ(db().deleteCompletedTasks(), 0);
    EXPECT_EQ(m_log.lines(), QStringList {"info: cleared 0 completed task(s)"});

    const TaskSummary done
        = *db().createTask(QStringLiteral("done"), QString(), std::nullopt, 0, nineAm);
    db().setTaskCompleted(done.id, true, nineAm);
    m_log.clear();
    EXPECT_EQ(db().deleteCompletedTasks(), 1);
    EXPECT_EQ(m_log.lines(), QStringList {"info: cleared 1 completed task(s)"});
    EXPECT_EQ(db().tasks(), QList<TaskSummary> {open});
}
