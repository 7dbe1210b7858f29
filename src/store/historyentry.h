#pragma once

#include "store/pausereason.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

// One row of the break-and-pause history, built by the store from a break or
// a pause record. `id` tells the rows of one result apart ("b-<row>" for a
// break, "p-<row>" for a pause); it is not meant to be kept.
namespace HistoryKind
{
struct Completed {
    bool isLong = false;
    friend bool operator==(const Completed &, const Completed &) = default;
};
struct Paused {
    PauseReason kind = PauseReason::manual;
    friend bool operator==(const Paused &, const Paused &) = default;
};
struct Skipped {
    friend bool operator==(const Skipped &, const Skipped &) = default;
};
} // namespace HistoryKind

struct HistoryEntry {
    using Completed = HistoryKind::Completed;
    using Paused = HistoryKind::Paused;
    using Skipped = HistoryKind::Skipped;
    // What the row is, in this order: a completed break, a pause, a skipped break.
    using Kind = std::variant<Completed, Paused, Skipped>;

    QString id;
    QDateTime startedAt;
    Kind kind;
    // None for a skipped break.
    std::optional<double> seconds;
    std::optional<QString> taskTitle;
    qint64 displayCount = 0;

    friend bool operator==(const HistoryEntry &, const HistoryEntry &) = default;
};
