/*
 * Stores per-day counts in the settings as a day-start stamp plus a count.
 */
#include "config/dailycounter.h"

#include "config/settings.h"

namespace DailyCounter
{

qint64 used(const SettingsKeys::DailyCounterKeys &counter, const QDateTime &dayStart)
{
    const QDateTime storedDay = Settings::value(counter.day);
    if (!storedDay.isValid() || storedDay != dayStart)
        return 0;
    return Settings::value(counter.count);
}

void increment(const SettingsKeys::DailyCounterKeys &counter, const QDateTime &dayStart)
{
    // An invalid or other day's stamp makes used() return 0, so yesterday's count of 5 becomes 1
    // today.
    const qint64 next = used(counter, dayStart) + 1;
    Settings::setValue(counter.day, dayStart);
    Settings::setValue(counter.count, next);
}

} // namespace DailyCounter
