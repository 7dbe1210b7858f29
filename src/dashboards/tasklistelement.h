#pragma once

#include "dashboards/tasks/tasklistmodel.h"
#include "shell/viewservices.h"

#include <QtQml/qqmlregistration.h>

// TaskListModel as QML makes it: a fresh one with each TasksView, over the
// services the composition root installed.
class TaskListElement : public TaskListModel
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TaskListModel)

public:
    explicit TaskListElement(QObject *parent = nullptr)
        : TaskListModel(servicesNow(), parent)
    {
    }

private:
    static TaskListServices servicesNow()
    {
        const ViewServices &services = ViewServices::current();
        return {services.engine, services.store, services.activeTask, services.clock};
    }
};
