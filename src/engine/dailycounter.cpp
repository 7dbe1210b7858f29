/*
 * Reads and bumps per-day counters stored as a day-start and count pair under the counter's name.
 */
#include "engine/dailycounter.h"

#include "engine/settings.h"

namespace DailyCounter
{

qint64 used(const QString &name, const QDateTime &dayStart)
{
    const std::optional<QDateTime> storedDay = Settings::dateValue(name + QStringLiteral(".day"));
    // A missing or different day start means the stored count belongs to another day.
    if (!storedDay || *storedDay != dayStart)
        return 0;
    return Settings::intValue(name + QStringLiteral(".count"), 0);
}

void increment(const QString &name, const QDateTime &dayStart)
{
    // Built on used(), so a stale count restarts at 1 instead of continuing.
    const qint64 next = used(name, dayStart) + 1;
    Settings::setValue(name + QStringLiteral(".day"), dayStart.toUTC());
    Settings::setValue(name + QStringLiteral(".count"), QVariant::fromValue<qint64>(next));
}

} // namespace DailyCounter
