// HistoryDatabase: the task list.
#include "store/historydatabase.h"

#include "store/guarded.h"
#include "store/sqliteconnection.h"

#include <QByteArray>

namespace
{

// The order here is what taskFromRow reads by position; changing one means changing the other.
constexpr const char *taskColumns = "id, title, notes, createdAt, completedAt, dueOn, sortIndex,"
                                    " estimatedBreaks, completedBreaks";

// Columns 0 to 8 in taskColumns order; completedAt and dueOn may be null.
TaskSummary taskFromRow(const Query &q)
{
    return TaskSummary {PersistentIdentifier {q.integer(0)}, q.text(1), q.text(2), q.instant(3),
        q.optionalInstant(4), q.optionalInstant(5), q.integer(6), q.integer(7), q.integer(8)};
}

} // namespace

// Any failure comes back as an empty list, so callers cannot tell it from having no tasks.
QList<TaskSummary> HistoryDatabase::tasks()
{
    return readTasks().value_or(QList<TaskSummary>());
}

std::optional<QList<TaskSummary>> HistoryDatabase::readTasks()
{
    using Answer = std::optional<QList<TaskSummary>>;
    // guarded gets an empty optional as its fallback answer.
    return guarded("tasks", Answer(), [&]() -> Answer {
        // Open tasks by sort index, then completed ones, most recently completed
        // first; equal keys keep creation order.
        static const QByteArray sql = QByteArray("SELECT ") + taskColumns
            + " FROM TaskRecord ORDER BY completedAt IS NOT NULL,"
              " CASE WHEN completedAt IS NULL THEN sortIndex END, completedAt DESC, id";
        // The CASE gives completed rows a NULL key, so sortIndex only ranks open tasks; completed
        // ones are then ordered by completedAt.
        Query q = connection().query(sql.constData());
        QList<TaskSummary> result;
        while (q.next())
            result.append(taskFromRow(q));
        return result;
    });
}

std::optional<TaskSummary> HistoryDatabase::fetchTask(qint64 rowID)
{
    static const QByteArray sql
        = QByteArray("SELECT ") + taskColumns + " FROM TaskRecord WHERE id = ?1";
    Query q = connection().query(sql.constData());
    q.bind(1, rowID);
    if (!q.next())
        return std::nullopt;
    return taskFromRow(q);
}

// One past the highest index, e.g. indexes 0 and 3 give 4; an empty table gives 0. Gaps left by
// deleted tasks are never reused.
qint64 HistoryDatabase::nextSortIndex()
{
    Query q
        = connection().query("SELECT sortIndex FROM TaskRecord ORDER BY sortIndex DESC LIMIT 1");
    return q.next() ? q.integer(0) + 1 : 0;
}

std::optional<TaskSummary> HistoryDatabase::createTask(const QString &title, const QString &notes,
    const std::optional<QDateTime> &dueOn, qint64 estimatedBreaks, const QDateTime &now)
{
    const QString trimmed = title.trimmed();
    // Trimmed first, so a title of only spaces is refused with none and nothing is written.
    if (trimmed.isEmpty())
        return std::nullopt;
    return guardedWrite("createTask", std::optional<TaskSummary>(), [&] {
        Transaction transaction(connection());
        // Read inside the transaction, so the index and the insert that uses it are not split by
        // another write.
        const qint64 sortIndex = nextSortIndex();
        // A negative estimate is stored as 0.
        connection()
            .query("INSERT INTO TaskRecord (title, notes, createdAt, dueOn, sortIndex, "
                   "estimatedBreaks)"
                   " VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
            .bind(1, trimmed)
            .bind(2, notes)
            .bind(3, now)
            .bind(4, dueOn)
            .bind(5, sortIndex)
            .bind(6, std::max<qint64>(estimatedBreaks, 0))
            .run();
        // Read back so the result carries the row's id and the database's defaults, such as
        // completedBreaks.
        std::optional<TaskSummary> created = fetchTask(connection().lastInsertRowId());
        transaction.commit();
        return created;
    });
}

void HistoryDatabase::setTaskCompleted(
    PersistentIdentifier task, bool completed, const QDateTime &now)
{
    recordWrite(TaskChangeWrite {
        completed ? TaskChangeWrite::Change::complete : TaskChangeWrite::Change::reopen, task,
        now});
}

void HistoryDatabase::creditBreak(PersistentIdentifier task)
{
    // Only the task is carried; a credit needs no time.
    recordWrite(TaskChangeWrite {TaskChangeWrite::Change::creditBreak, task, {}});
}

void HistoryDatabase::deleteTask(PersistentIdentifier task)
{
    recordWrite(TaskChangeWrite {TaskChangeWrite::Change::remove, task, {}});
}

void HistoryDatabase::writeTaskChange(const TaskChangeWrite &write)
{
    Transaction transaction(connection());
    // Task changes are deduplicated only by journalID; there is no start-time fallback.
    if (alreadyRecorded(write.journalID))
        return;
    switch (write.change) {
    case TaskChangeWrite::Change::complete:
    case TaskChangeWrite::Change::reopen:
        // Reopening binds null, which clears completedAt and moves the task back among the open
        // ones.
        connection()
            .query("UPDATE TaskRecord SET completedAt = ?2 WHERE id = ?1")
            .bind(1, write.task.rowID)
            .bind(2,
                write.change == TaskChangeWrite::Change::complete
                    ? std::optional<QDateTime>(write.at)
                    : std::nullopt)
            .run();
        break;
    case TaskChangeWrite::Change::creditBreak:
        connection()
            .query("UPDATE TaskRecord SET completedBreaks = completedBreaks + 1 WHERE id = ?1")
            .bind(1, write.task.rowID)
            .run();
        break;
    case TaskChangeWrite::Change::remove:
        // An id that matches no row changes nothing and is not an error.
        connection().query("DELETE FROM TaskRecord WHERE id = ?1").bind(1, write.task.rowID).run();
        break;
    }
    transaction.commit();
}

qint64 HistoryDatabase::deleteCompletedTasks()
{
    // The count comes from changes() right after the delete; 0 is also the fallback on failure.
    return guardedWrite("deleteCompletedTasks", qint64(0), [&] {
        Transaction transaction(connection());
        connection().query("DELETE FROM TaskRecord WHERE completedAt IS NOT NULL").run();
        const qint64 deleted = connection().changes();
        transaction.commit();
        qCInfo(lcStore, "cleared %lld completed task(s)", deleted);
        return deleted;
    });
}
