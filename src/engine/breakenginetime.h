#pragma once

#include "engine/formatters.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>

// Instant arithmetic and time-of-day texts shared by the engine's sources.
namespace BreakEngineTime
{

// `at` moved by `seconds` (millisecond precision). Lengths beyond ±10^12 s
// (some 30,000 years) are held there so the arithmetic cannot overflow.
inline QDateTime plusSeconds(const QDateTime &at, double seconds)
{
    if (std::isnan(seconds))
        seconds = 0;
    seconds = std::clamp(seconds, -1e12, 1e12);
    return at.addMSecs(static_cast<qint64>(std::llround(seconds * 1000.0)));
}

// b − a in seconds.
inline double secondsBetween(const QDateTime &a, const QDateTime &b)
{
    return a.msecsTo(b) / 1000.0;
}

// Milliseconds from `now` to the next instant a whole number of seconds
// before `deadline`, in (0, 1000]: ticking there lands a tick on the deadline
// itself and on every whole second of the countdown to it. A deadline already
// passed gives a full second.
inline int msToNextWholeSecondBefore(const QDateTime &now, const QDateTime &deadline)
{
    const qint64 left = now.msecsTo(deadline);
    if (left <= 0)
        return 1000;
    const int rest = int(left % 1000);
    return rest == 0 ? 1000 : rest;
}

// Hours and minutes in the user's short time style, local zone, no date: the
// views' form.
inline QString shortTime(const QDateTime &at)
{
    return Formatters::timeOfDay(at, QLocale::system());
}

// The user's short time style as the locale gives it (with seconds where it
// has them, as C does), local zone, no date: the log lines' form, where
// seconds tell apart the steps of a cycle seconds long.
inline QString logTime(const QDateTime &at)
{
    return QLocale::system().toString(at.toLocalTime().time(), QLocale::ShortFormat);
}

// A time of day with seconds, local zone, no date.
inline QString longTime(const QDateTime &at)
{
    return at.toLocalTime().time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace BreakEngineTime
