/*
 * Turns task summaries into the rows and texts that the task list shows. taskRows derives each
 * row's flags, credit and spoken name from one summary, and value() serves those fields to the
 * list model by role number, in the order that roleNames() gives them.
 */
#include "dashboards/tasks/taskrows.h"

#include <QCoreApplication>

QByteArrayList TaskRow::roleNames()
{
    return {"taskId", "title", "completed", "active", "credit", "hasCredit", "spokenName"};
}

QVariant TaskRow::value(int role) const
{
    // Role numbers are positions in roleNames(), so the two must change together.
    switch (role) {
    case 0:
        return rowId;
    case 1:
        return title;
    case 2:
        return completed;
    case 3:
        return active;
    case 4:
        return credit;
    case 5:
        return hasCredit;
    case 6:
        return spokenName;
    default:
        return {};
    }
}

namespace TaskTexts
{

QString credit(qint64 completedBreaks)
{
    // A zero or negative count shows a dash instead of a count.
    if (completedBreaks < 1)
        return QStringLiteral("\u2014");
    // %n lets the translation choose the plural form for the count.
    return QCoreApplication::translate(
        "TaskTexts", "%n interval(s)", nullptr, int(completedBreaks));
}

QString spokenName(const QString &title, bool completed, bool active, qint64 completedBreaks)
{
    QString text = title;
    // Completed wins over active, so a completed task is never read out as active.
    if (completed)
        text += QStringLiteral(", completed");
    else if (active)
        text += QStringLiteral(", active");
    if (completedBreaks >= 1)
        text += QStringLiteral(", ") + credit(completedBreaks);
    return text;
}

QString footer(qsizetype completed, qsizetype total)
{
    return QStringLiteral("%1 of %2 done").arg(completed).arg(total);
}

QString emptyTitle(bool hasLoaded)
{
    return hasLoaded ? QStringLiteral("No tasks yet") : QStringLiteral("\u2026");
}

QString deleteTitle(const std::optional<QString> &title)
{
    if (!title)
        return QStringLiteral("Delete task?");
    return QStringLiteral("Delete \u201C%1\u201D?").arg(*title);
}

QString clearTitle(qsizetype completed)
{
    return QCoreApplication::translate(
        "TaskTexts", "Delete %n completed task(s)?", nullptr, int(completed));
}

} // namespace TaskTexts

QList<TaskRow> taskRows(const QList<TaskSummary> &tasks, std::optional<qint64> activeID)
{
    QList<TaskRow> rows;
    rows.reserve(tasks.size());
    for (const TaskSummary &task : tasks) {
        const bool completed = task.completedAt.has_value();
        // A completed task is never marked active, even when its identifier is the active one.
        const bool active = !completed && activeID == task.id.rowID;
        rows.append(TaskRow {task.id.rowID, task.title, completed, active,
            TaskTexts::credit(task.completedBreaks), task.completedBreaks >= 1,
            TaskTexts::spokenName(task.title, completed, active, task.completedBreaks)});
    }
    return rows;
}
