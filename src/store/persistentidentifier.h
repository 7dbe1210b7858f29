#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QtGlobal>

#include <optional>

// The identity of a task across the store's boundary: the row id of its
// TaskRecord. Row ids are never reused, so a stale identifier (a deleted
// task's, kept as the active task) can never name another task.
struct PersistentIdentifier {
    qint64 rowID = 0;

    friend bool operator==(const PersistentIdentifier &, const PersistentIdentifier &) = default;

    // The identifier's JSON encoding, {"entity":"TaskRecord","rowID":12},
    // the form kept in the settings under "activeTaskID".
    QByteArray toJson() const;
    // None for anything that is not such an encoding.
    static std::optional<PersistentIdentifier> fromJson(const QByteArray &json);
};

inline size_t qHash(const PersistentIdentifier &id, size_t seed = 0)
{
    return qHash(id.rowID, seed);
}
