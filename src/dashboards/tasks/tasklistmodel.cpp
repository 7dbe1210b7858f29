/*
 * Keeps the task list in step with the store: every change is one store call followed by reload(),
 * whose read result replaces m_tasks through takeTasks, which also drops an active task that
 * vanished and rebuilds the QML rows. Methods that change the active mark or remove a task also
 * call publishRows at once, so the rows update before the reload lands. The Q_INVOKABLE entry
 * points drop the futures that their asynchronous twins return. Without a store, operations return
 * an already finished future and change nothing.
 */
#include "dashboards/tasks/tasklistmodel.h"

#include "config/settings.h"
#include "engine/breakengine.h"
#include "platform/clock.h"
#include "platform/continueon.h"
#include "shell/activetask.h"
#include "store/farlookstore.h"

#include <algorithm>

namespace
{
// An already finished future, returned where no store call is made, so callers can still wait on
// it.
QFuture<void> done()
{
    return QtFuture::makeReadyFuture();
}
} // namespace

TaskListModel::TaskListModel(const TaskListServices &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_activeTaskID(Settings::activeTaskID())
{
    // The engine moves its count before the shell queues the active task's
    // credit; reloading on the next turn queues the read behind that credit,
    // so the row shows it.
    connect(m_services.engine, &BreakEngine::breaksCompletedTodayChanged, this,
        &TaskListModel::load, Qt::QueuedConnection);
    load();
}

QString TaskListModel::deleteTitle() const
{
    return TaskTexts::deleteTitle(
        m_pendingDeletion ? std::optional<QString>(m_pendingDeletion->title) : std::nullopt);
}

int TaskListModel::indexOfTask(qint64 taskId) const
{
    const auto found = std::find_if(m_tasks.cbegin(), m_tasks.cend(),
        [taskId](const TaskSummary &task) { return task.id.rowID == taskId; });
    // A position in m_tasks, which matches the rows because taskRows builds one row per task in
    // the same order.
    return found == m_tasks.cend() ? -1 : int(found - m_tasks.cbegin());
}

void TaskListModel::load()
{
    // The future is dropped; QML learns that the read is done from loadFinished.
    reload();
}

QFuture<void> TaskListModel::reload()
{
    // With no store there is nothing to read, but the model still counts as loaded, so the empty
    // title leaves "…" at once.
    if (!m_services.store) {
        m_hasLoaded = true;
        Q_EMIT changed();
        Q_EMIT loadFinished();
        return done();
    }
    return continueOn(this, m_services.store->readTasks(),
        [this](const std::optional<QList<TaskSummary>> &tasks) {
            // A failed read is no news about the tasks: keep the list and,
            // above all, the person's active task.
            if (tasks)
                takeTasks(*tasks);
            m_hasLoaded = true;
            Q_EMIT changed();
            Q_EMIT loadFinished();
        });
}

void TaskListModel::takeTasks(const QList<TaskSummary> &tasks)
{
    m_tasks = tasks;
    // An active identifier that the fresh list no longer holds, such as a task deleted elsewhere,
    // is cleared here and in the shell; no identifier means nothing to check.
    const bool known = m_activeTaskID
        && std::any_of(m_tasks.cbegin(), m_tasks.cend(),
            [this](const TaskSummary &task) { return task.id.rowID == *m_activeTaskID; });
    if (m_activeTaskID && !known)
        clearActive();
    m_services.activeTask->lookUpIn(m_activeTaskID, m_tasks);
    publishRows();
}

bool TaskListModel::add(const QString &title)
{
    if (!m_services.store)
        return false;
    // Returns true whenever a store exists, even for a title that the store will drop as blank.
    addTask(title);
    return true;
}

QFuture<void> TaskListModel::addTask(const QString &title)
{
    if (!m_services.store)
        return done();
    // The store runs its operations in order, so the reload queued next sees
    // the new task; the created task itself is not needed.
    m_services.store->createTask(title, QString(), std::nullopt, 0, m_services.clock->now());
    return reload();
}

void TaskListModel::toggle(qint64 taskId)
{
    toggleTask(taskId);
}

QFuture<void> TaskListModel::toggleTask(qint64 taskId)
{
    const std::optional<TaskSummary> task = find(taskId);
    if (!m_services.store || !task)
        return done();
    // A task with no completion time is open, so toggling completes it; a task with one is
    // reopened.
    const bool completing = !task->completedAt;
    m_services.store->setTaskCompleted(task->id, completing, m_services.clock->now());
    // Completing the active task ends its activity; reopening a task never makes it active again.
    if (completing && m_activeTaskID == task->id.rowID)
        clearActive();
    // Published before the reload so the active mark leaves the row at once; the completed flag
    // changes only when the reload brings the store's copy.
    publishRows();
    return reload();
}

void TaskListModel::setActive(qint64 taskId)
{
    const std::optional<TaskSummary> task = find(taskId);
    // A completed or unknown task cannot become active; a second call on the active task turns it
    // off.
    if (!task || task->completedAt)
        return;
    if (m_activeTaskID == task->id.rowID) {
        clearActive();
    } else {
        m_activeTaskID = task->id.rowID;
        m_services.activeTask->choose(*task);
    }
    publishRows();
    Q_EMIT changed();
}

void TaskListModel::requestDeletion(qint64 taskId)
{
    // An unknown identifier leaves nothing pending, so the confirmation hides and confirmDeletion
    // does nothing.
    m_pendingDeletion = find(taskId);
    Q_EMIT changed();
}

void TaskListModel::cancelDeletion()
{
    m_pendingDeletion.reset();
    Q_EMIT changed();
}

void TaskListModel::confirmDeletion()
{
    if (!m_pendingDeletion)
        return;
    deleteTask(*m_pendingDeletion);
}

QFuture<void> TaskListModel::deleteTask(const TaskSummary &task)
{
    if (!m_services.store)
        return done();
    // The deleted task stays in m_tasks until the reload, so the publishRows below still shows its
    // row, only without the active mark.
    m_services.store->deleteTask(task.id);
    if (m_activeTaskID == task.id.rowID)
        clearActive();
    m_pendingDeletion.reset();
    publishRows();
    Q_EMIT changed();
    return reload();
}

void TaskListModel::clearCompleted()
{
    clearCompletedTasks();
}

QFuture<void> TaskListModel::clearCompletedTasks()
{
    if (!m_services.store)
        return done();
    // The store alone decides which tasks count as completed; the list catches up on the reload.
    m_services.store->deleteCompletedTasks();
    return reload();
}

std::optional<TaskSummary> TaskListModel::find(qint64 taskId) const
{
    for (const TaskSummary &task : m_tasks) {
        // The first match wins, and it is returned by value, so later changes to m_tasks leave it
        // as it was.
        if (task.id.rowID == taskId)
            return task;
    }
    return std::nullopt;
}

qsizetype TaskListModel::completedCount() const
{
    return std::count_if(m_tasks.cbegin(), m_tasks.cend(),
        [](const TaskSummary &task) { return task.completedAt.has_value(); });
}

void TaskListModel::clearActive()
{
    // Clears both sides together, the identifier here and the shell's ActiveTask, so they never
    // disagree.
    m_activeTaskID.reset();
    m_services.activeTask->clear();
}

void TaskListModel::publishRows()
{
    m_rows.setRows(taskRows(m_tasks, m_activeTaskID));
}
