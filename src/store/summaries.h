#pragma once

#include "store/persistentidentifier.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Plain values the store hands out; none refers to a stored row, so they may
// cross threads and live in a view's state. Seconds are doubles, counts
// 64-bit, instants UTC QDateTime. Equality compares every field; id() is the
// value's identity, which is independent of equality.

// One day's totals, read from the day's counters.
struct DaySummary {
    QDateTime startOfDay;
    qint64 breaksCompleted = 0;
    qint64 breaksSkipped = 0;
    double activeSeconds = 0;
    double pausedSeconds = 0;
    qint64 longBreaksCompleted = 0;

    QDateTime id() const { return startOfDay; }
    // The value the store reports for a day without a record or after a failure.
    static DaySummary zero(const QDateTime &startOfDay) { return DaySummary {startOfDay}; }
    friend bool operator==(const DaySummary &, const DaySummary &) = default;
};

// One task of the task list.
struct TaskSummary {
    PersistentIdentifier id;
    QString title;
    QString notes;
    QDateTime createdAt;
    std::optional<QDateTime> completedAt;
    std::optional<QDateTime> dueOn;
    qint64 sortIndex = 0;
    qint64 estimatedBreaks = 0;
    qint64 completedBreaks = 0;

    friend bool operator==(const TaskSummary &, const TaskSummary &) = default;
};

// One app's time on one display on one day.
struct AppUsageSummary {
    QString bundleIdentifier;
    QString displayName;
    qint64 displayID = 0;
    double activeSeconds = 0;

    // "<bundle identifier>#<display id>": one app on two displays has two identities.
    QString id() const { return bundleIdentifier + u'#' + QString::number(displayID); }
    friend bool operator==(const AppUsageSummary &, const AppUsageSummary &) = default;
};

// One app's time over a range of days, all displays together.
struct AppTotal {
    QString bundleIdentifier;
    QString displayName;
    double activeSeconds = 0;
    qint64 displayCount = 0;

    QString id() const { return bundleIdentifier; }
    friend bool operator==(const AppTotal &, const AppTotal &) = default;
};

// One domain's time on one day.
struct WebsiteUsageSummary {
    QString domain;
    double activeSeconds = 0;

    QString id() const { return domain; }
    friend bool operator==(const WebsiteUsageSummary &, const WebsiteUsageSummary &) = default;
};

// One domain's time over a range of days.
struct WebsiteTotal {
    QString domain;
    double activeSeconds = 0;
    qint64 dayCount = 0;

    QString id() const { return domain; }
    friend bool operator==(const WebsiteTotal &, const WebsiteTotal &) = default;
};
