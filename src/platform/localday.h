#pragma once

#include <QDateTime>

// The one definition of "a day" shared by the engine, the tracker, the shell
// and the store's callers: a day is identified by the instant of its local
// midnight in the system time zone (QDate::startOfDay), returned in UTC.
// A change of TZ is followed at the next call, a change of the system's zone
// file within seconds, so either moves later day starts while running.
// Callable from any thread.
namespace LocalDay
{

// The start of the local day on which `instant` falls, in UTC. An invalid
// instant gives an invalid result.
QDateTime startOf(const QDateTime &instant);

// The start of the local day after the one on which `instant` falls (23 or
// 25 hours later across a daylight-saving change), in UTC.
QDateTime startOfNext(const QDateTime &instant);

// The calendar date of `instant` in the system time zone.
QDate dateOf(const QDateTime &instant);

// The id of the zone the functions above use now; it changes when the zone
// does, so a caller may keep day starts computed under it until then.
QByteArray systemZoneId();

} // namespace LocalDay
