/*
 * Holds the task named by the stored active-task identifier and publishes its identifier, title
 * and credited breaks. reload() reads the store asynchronously and passes the result to
 * lookUpIn(), which also hands the found title to the engine. choose() and clear() write the
 * setting first, and publish() signals only on a real change.
 */
#include "shell/activetask.h"

#include "config/settings.h"
#include "engine/breakengine.h"
#include "platform/continueon.h"
#include "store/farlookstore.h"

ActiveTask::ActiveTask(FarlookStore *store, BreakEngine &engine, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_engine(engine)
{
}

void ActiveTask::reload()
{
    const std::optional<qint64> activeID = Settings::activeTaskID();
    if (!m_store || !activeID) {
        lookUpIn(std::nullopt, {});
        return;
    }
    continueOn(this, m_store->readTasks(), [this](const std::optional<QList<TaskSummary>> &tasks) {
        // A failed read says nothing about the task: keep what is shown.
        if (tasks)
            lookUpIn(Settings::activeTaskID(), *tasks);
    });
}

void ActiveTask::lookUpIn(std::optional<qint64> id, const QList<TaskSummary> &tasks)
{
    const auto task = std::find_if(tasks.cbegin(), tasks.cend(),
        [id](const TaskSummary &summary) { return id && summary.id.rowID == *id; });
    if (task == tasks.cend())
        publish(false, 0, QString(), 0);
    else
        publish(true, task->id.rowID, task->title, task->completedBreaks);
    // Uses m_title after publish(), so the engine receives an empty title whenever no task was
    // found.
    m_engine.setActiveTaskTitle(m_title);
}

void ActiveTask::choose(const TaskSummary &task)
{
    Settings::setActiveTaskID(task.id.rowID);
    m_engine.setActiveTaskTitle(task.title);
    publish(true, task.id.rowID, task.title, task.completedBreaks);
}

void ActiveTask::clear()
{
    Settings::setActiveTaskID(std::nullopt);
    m_engine.setActiveTaskTitle(QString());
    publish(false, 0, QString(), 0);
}

void ActiveTask::forget()
{
    publish(false, 0, QString(), 0);
}

void ActiveTask::publish(bool isSet, qint64 id, const QString &title, qint64 completedBreaks)
{
    // Repeated lookups that find the same task emit nothing.
    if (isSet == m_isSet && id == m_id && title == m_title && completedBreaks == m_completedBreaks)
        return;
    m_isSet = isSet;
    m_id = id;
    m_title = title;
    m_completedBreaks = completedBreaks;
    Q_EMIT changed();
}
