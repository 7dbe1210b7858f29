#pragma once

#include "config/settingskeys.h"

#include <QDateTime>

// Per-day usage counts kept in the settings under the counter's name followed
// by ".day" (the day start the count belongs to) and ".count". A count stored
// for another day reads as 0, so counters never need resetting. Main thread.
namespace DailyCounter
{

// The two counters, named after their quota keys.
inline const SettingsKeys::DailyCounterKeys &snoozesPerDay = SettingsKeys::snoozesPerDayCounter;
inline const SettingsKeys::DailyCounterKeys &advanceSkipsPerDay
    = SettingsKeys::advanceSkipsPerDayCounter;

// The count for the day starting at `dayStart` (exact instant equality).
qint64 used(const SettingsKeys::DailyCounterKeys &counter, const QDateTime &dayStart);
// Adds one to the day's count; a count of another day restarts at 1.
void increment(const SettingsKeys::DailyCounterKeys &counter, const QDateTime &dayStart);

} // namespace DailyCounter
