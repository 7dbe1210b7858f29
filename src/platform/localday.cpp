#include "platform/localday.h"

#include <QTimeZone>

namespace
{

// Building a QTimeZone parses zone data, so each thread keeps the zone it
// built last and rebuilds it only when the system zone's id changes.
const QTimeZone &systemZone()
{
    thread_local QByteArray cachedId;
    thread_local QTimeZone cachedZone;
    const QByteArray id = QTimeZone::systemTimeZoneId();
    if (id != cachedId || !cachedZone.isValid()) {
        cachedId = id;
        cachedZone = QTimeZone::systemTimeZone();
        if (!cachedZone.isValid())
            cachedZone = QTimeZone::utc();
    }
    return cachedZone;
}

} // namespace

namespace LocalDay
{

QDate dateOf(const QDateTime &instant)
{
    if (!instant.isValid())
        return {};
    return instant.toTimeZone(systemZone()).date();
}

QDateTime startOf(const QDateTime &instant)
{
    if (!instant.isValid())
        return {};
    return dateOf(instant).startOfDay(systemZone()).toUTC();
}

QDateTime startOfNext(const QDateTime &instant)
{
    if (!instant.isValid())
        return {};
    return dateOf(instant).addDays(1).startOfDay(systemZone()).toUTC();
}

} // namespace LocalDay
