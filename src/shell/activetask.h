#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class BreakEngine;
class FarlookStore;
struct TaskSummary;

// The task the person is working on: the identifier stored in the settings
// ("activeTaskID"), looked up among the store's tasks for its title and its
// credited breaks. The one owner of that lookup for every view (the popover,
// the task list). Each lookup also hands the title to the engine, which names
// the task in its notifications. Made by the application delegate for the
// whole run and reached from QML as the ActiveTask singleton; main thread.
class ActiveTask : public QObject
{
    Q_OBJECT
    // False until a lookup found the stored identifier among the tasks.
    Q_PROPERTY(bool isSet READ isSet NOTIFY changed)
    Q_PROPERTY(qint64 id READ id NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(qint64 completedBreaks READ completedBreaks NOTIFY changed)

public:
    // `store` may be absent (no history): there is never an active task then.
    ActiveTask(FarlookStore *store, BreakEngine &engine, QObject *parent = nullptr);

    bool isSet() const { return m_isSet; }
    qint64 id() const { return m_id; }
    QString title() const { return m_title; }
    qint64 completedBreaks() const { return m_completedBreaks; }

    // Looks the stored identifier up again; `changed` follows once the
    // store answers. Never changes the stored identifier.
    Q_INVOKABLE void reload();
    // Shows no task until the next lookup; the engine keeps its title.
    void forget();

    // The task list's writes, each in this order: the stored identifier, then
    // the engine's title, then what this object shows. Only the task list
    // calls these; everyone else only reads the identifier.
    void choose(const TaskSummary &task);
    void clear();
    // Takes the lookup from a list the caller already loaded: the engine's
    // title follows the task that `id` names there, or none when absent.
    void lookUpIn(std::optional<qint64> id, const QList<TaskSummary> &tasks);

Q_SIGNALS:
    void changed();

private:
    void publish(bool isSet, qint64 id, const QString &title, qint64 completedBreaks);

    FarlookStore *m_store;
    BreakEngine &m_engine;
    bool m_isSet = false;
    qint64 m_id = 0;
    QString m_title;
    qint64 m_completedBreaks = 0;
};
