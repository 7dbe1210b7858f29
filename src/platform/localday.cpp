#include "platform/localday.h"

#include <QDeadlineTimer>
#include <QTimeZone>

namespace
{

// Without TZ, the system zone's id is read from /etc/localtime and its
// neighbours, three file lookups, which the engine's tick would pay each
// second. A thread therefore reads it again only after this long, or at once
// when TZ changes; a new zone chosen in the system settings moves day starts
// within this delay.
constexpr qint64 kZoneIdRereadMs = 10'000;

struct ZoneCache {
    QByteArray tz; // TZ when the id was last read
    QByteArray id;
    QTimeZone zone;
    QDeadlineTimer idFresh {0};
};

// Building a QTimeZone parses zone data, so each thread keeps the zone it
// built last and rebuilds it only when the system zone's id changes.
ZoneCache &zoneCache()
{
    thread_local ZoneCache cache;
    const QByteArray tz = qgetenv("TZ");
    if (tz == cache.tz && !cache.idFresh.hasExpired() && cache.zone.isValid())
        return cache;
    cache.tz = tz;
    cache.idFresh.setRemainingTime(kZoneIdRereadMs);
    const QByteArray id = QTimeZone::systemTimeZoneId();
    if (id != cache.id || !cache.zone.isValid()) {
        cache.id = id;
        cache.zone = QTimeZone::systemTimeZone();
        if (!cache.zone.isValid())
            cache.zone = QTimeZone::utc();
    }
    return cache;
}

const QTimeZone &systemZone()
{
    return zoneCache().zone;
}

} // namespace

namespace LocalDay
{

QByteArray systemZoneId()
{
    return zoneCache().id;
}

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
