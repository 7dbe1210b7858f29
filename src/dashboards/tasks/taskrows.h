#pragma once

#include "store/summaries.h"

#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// One row of the task list as the view draws it: the task's title verbatim,
// whether it is completed or the active one, and its interval credit.
struct TaskRow {
    qint64 rowId = 0;
    QString title;
    bool completed = false;
    bool active = false; // open and named by the active identifier
    QString credit; // "—", "1 interval", "3 intervals"
    bool hasCredit = false;
    QString spokenName; // the title and its state for a screen reader

    static QByteArrayList roleNames();
    QVariant value(int role) const;
    friend bool operator==(const TaskRow &, const TaskRow &) = default;
};

namespace TaskTexts
{
QString credit(qint64 completedBreaks);
// "Title, active, 3 intervals", "Title, completed", "Title": the task and its
// state, as its row is named for a screen reader.
QString spokenName(const QString &title, bool completed, bool active, qint64 completedBreaks);
// "2 of 5 done"
QString footer(qsizetype completed, qsizetype total);
// "…" until the first load, then "No tasks yet".
QString emptyTitle(bool hasLoaded);
// "Delete “Title”?", or "Delete task?" with nothing pending.
QString deleteTitle(const std::optional<QString> &title);
// "Delete 1 completed task?" / "Delete 3 completed tasks?"
QString clearTitle(qsizetype completed);
} // namespace TaskTexts

QList<TaskRow> taskRows(const QList<TaskSummary> &tasks, std::optional<qint64> activeID);
