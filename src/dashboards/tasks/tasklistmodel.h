#pragma once

#include "dashboards/history/rowlistmodel.h"
#include "dashboards/tasks/taskrows.h"
#include "store/summaries.h"

#include <QAbstractItemModel>
#include <QFuture>
#include <QObject>

#include <optional>

class ActiveTask;
class BreakEngine;
class Clock;
class FarlookStore;

using TaskRowListModel = RowListModel<TaskRow>;

// What the task list works with; `store` is null when there is no history.
struct TaskListServices {
    BreakEngine *engine = nullptr;
    FarlookStore *store = nullptr;
    ActiveTask *activeTask = nullptr;
    const Clock *clock = nullptr;
};

// The task list: the tasks as last loaded from the store, the operations on
// them (each one store call followed by a full reload) and the active task,
// kept in step here, in the settings and in the engine through ActiveTask.
// A load runs when the model is made and whenever the engine's count of
// breaks completed today changes, so a credited break shows without
// reopening the view. A failed read keeps the list and the active task as
// they were. Made fresh each time the view appears; main thread.
class TaskListModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool hasLoaded READ hasLoaded NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString footer READ footer NOTIFY changed)
    Q_PROPERTY(bool hasCompleted READ hasCompleted NOTIFY changed)
    Q_PROPERTY(QString clearTitle READ clearTitle NOTIFY changed)
    // The delete confirmation: shown while a task is pending.
    Q_PROPERTY(bool hasPendingDeletion READ hasPendingDeletion NOTIFY changed)
    Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY changed)

public:
    explicit TaskListModel(const TaskListServices &services, QObject *parent = nullptr);

    QAbstractItemModel *rows() { return &m_rows; }
    const QList<TaskSummary> &tasks() const { return m_tasks; }
    std::optional<qint64> activeTaskID() const { return m_activeTaskID; }
    bool hasLoaded() const { return m_hasLoaded; }
    bool isEmpty() const { return m_tasks.isEmpty(); }
    QString emptyTitle() const { return TaskTexts::emptyTitle(m_hasLoaded); }
    QString footer() const { return TaskTexts::footer(completedCount(), m_tasks.size()); }
    bool hasCompleted() const { return completedCount() > 0; }
    QString clearTitle() const { return TaskTexts::clearTitle(completedCount()); }
    bool hasPendingDeletion() const { return m_pendingDeletion.has_value(); }
    QString deleteTitle() const;
    // The task's place in the rows, -1 when it is not listed.
    Q_INVOKABLE int indexOfTask(qint64 taskId) const;

    // Each asynchronous operation's future finishes after its reload.
    Q_INVOKABLE void load();
    QFuture<void> reload();
    // Adds a task titled `title` (the store trims it; blank adds nothing).
    // Without a store nothing happens and false tells the composer to keep
    // its text.
    Q_INVOKABLE bool add(const QString &title);
    QFuture<void> addTask(const QString &title);
    // Completes an open task, reopens a completed one.
    Q_INVOKABLE void toggle(qint64 taskId);
    QFuture<void> toggleTask(qint64 taskId);
    // Makes an open task active, or ends its activity when it already is.
    Q_INVOKABLE void setActive(qint64 taskId);
    // The delete confirmation keeps the task it was asked for.
    Q_INVOKABLE void requestDeletion(qint64 taskId);
    Q_INVOKABLE void cancelDeletion();
    Q_INVOKABLE void confirmDeletion();
    QFuture<void> deleteTask(const TaskSummary &task);
    Q_INVOKABLE void clearCompleted();
    QFuture<void> clearCompletedTasks();

Q_SIGNALS:
    void changed();
    void loadFinished();

private:
    std::optional<TaskSummary> find(qint64 taskId) const;
    qsizetype completedCount() const;
    void clearActive();
    void takeTasks(const QList<TaskSummary> &tasks);
    void publishRows();

    TaskListServices m_services;
    TaskRowListModel m_rows;
    QList<TaskSummary> m_tasks;
    std::optional<qint64> m_activeTaskID;
    std::optional<TaskSummary> m_pendingDeletion;
    bool m_hasLoaded = false;
};
