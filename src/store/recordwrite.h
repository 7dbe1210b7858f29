#pragma once

#include "store/breakoutcome.h"
#include "store/pausereason.h"
#include "store/persistentidentifier.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

// The record writes as plain values, so that one that cannot be written yet
// can wait in memory, be kept in the journal and be written later, as it was
// asked for. Days are the caller's local-midnight instants.
struct BreakWrite {
    QDateTime startedAt;
    double plannedSeconds = 0;
    double actualSeconds = 0;
    bool isLong = false;
    BreakOutcome outcome = BreakOutcome::completed;
    qint64 displayCount = 0;
    std::optional<QString> creditedTaskTitle;
    QDateTime dayStart;
    // Read back from a journal: written only when the history does not hold
    // a break of the same start already (a journal of an earlier format,
    // whose lines carry no journalID).
    bool replayed = false;
    qint64 journalID = 0; // see journalID() below

    friend bool operator==(const BreakWrite &, const BreakWrite &) = default;
};

struct PauseWrite {
    QDateTime startedAt;
    double seconds = 0;
    PauseReason kind = PauseReason::manual;
    QDateTime dayStart;
    bool replayed = false; // as for BreakWrite
    qint64 journalID = 0;

    friend bool operator==(const PauseWrite &, const PauseWrite &) = default;
};

struct ActiveTimeWrite {
    double seconds = 0;
    std::optional<QString> bundleIdentifier;
    std::optional<QString> displayName;
    qint64 displayID = 0;
    QDateTime dayStart;
    qint64 journalID = 0;

    friend bool operator==(const ActiveTimeWrite &, const ActiveTimeWrite &) = default;
};

struct WebsiteTimeWrite {
    double seconds = 0;
    QString domain;
    QDateTime dayStart;
    qint64 journalID = 0;

    friend bool operator==(const WebsiteTimeWrite &, const WebsiteTimeWrite &) = default;
};

struct TaskChangeWrite {
    enum class Change { creditBreak, complete, reopen, remove };
    Change change = Change::creditBreak;
    PersistentIdentifier task;
    // When a task was completed; unused by the other changes.
    QDateTime at;
    qint64 journalID = 0;

    friend bool operator==(const TaskChangeWrite &, const TaskChangeWrite &) = default;
};

using RecordWrite
    = std::variant<BreakWrite, PauseWrite, ActiveTimeWrite, WebsiteTimeWrite, TaskChangeWrite>;

// The write's line in the journal: a random number given when the write
// first waits, 0 until then. The history keeps the numbers of the lines it
// took in the same transaction as the write, so a journal read again (after
// a kill during its replay, or while it was written a part at a time) adds
// nothing twice.
qint64 journalID(const RecordWrite &write);
void setJournalID(RecordWrite &write, qint64 id);
// The largest number a line may carry: JSON numbers are doubles, exact up
// to 2^53, and the reader takes only what is held exactly.
inline constexpr qint64 largestJournalID = (qint64(1) << 53) - 1;
// A new number for a line, from 1 to largestJournalID.
qint64 newJournalID();

// The operation's name, as the failure lines say it ("recordBreak").
const char *operationName(const RecordWrite &write);
// Breaks, pauses and task changes: each its own write. Screen and website
// seconds are sums and merge with others of the same key.
bool isEvent(const RecordWrite &write);
// The key a sum merges by (its day, and its app and display or its
// domain); empty for an event, which never merges.
QString sumKey(const RecordWrite &write);
