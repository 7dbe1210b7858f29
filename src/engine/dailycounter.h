#pragma once

#include <QDateTime>
#include <QString>

// Per-day usage counts kept in the settings under the counter's name followed
// by ".day" (the day start the count belongs to) and ".count". A count stored
// for another day reads as 0, so counters never need resetting. Main thread.
namespace DailyCounter
{

// The names of the two counters, equal to their quota keys.
inline const QString snoozesPerDay = QStringLiteral("snoozesPerDay");
inline const QString advanceSkipsPerDay = QStringLiteral("advanceSkipsPerDay");

// The count for the day starting at `dayStart` (exact instant equality).
qint64 used(const QString &name, const QDateTime &dayStart);
// Adds one to the day's count; a count of another day restarts at 1.
void increment(const QString &name, const QDateTime &dayStart);

} // namespace DailyCounter
