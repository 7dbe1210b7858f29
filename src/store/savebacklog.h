#pragma once

#include <QMetaType>
#include <QtGlobal>

// What waits to be written to the history, and why it waits. A value the
// store hands out whole; the counts are of writes held in memory (and in the
// journal beside the history), not yet in the history itself.
struct SaveBacklog {
    enum class Cause { None, DiskFull, Locked, FolderMissing, ReadOnly, Other };
    Cause cause = Cause::None; // Locked: held by another program
    qint64 waitingWrites = 0; // every write that waits
    qint64 waitingBreaks = 0; // breaks among them
    bool operator==(const SaveBacklog &) const = default;
};

Q_DECLARE_METATYPE(SaveBacklog)
