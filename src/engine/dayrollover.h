#pragma once

#include <QDateTime>

#include <functional>

// The local-day boundary of the engine: keeps the start of the day in force
// (local midnight in the system time zone, as LocalDay computes it, in UTC)
// and reports when a checked instant falls on another day, forwards or
// backwards (clock set back, zone changed). Owned by BreakEngine; the day
// start is the key of records, per-day counters and hydration. Main thread.
class DayRollover
{
public:
    explicit DayRollover(const QDateTime &now);

    QDateTime currentDayStart() const { return m_currentDayStart; }

    // True when `at` falls on another day than the one in force; the new day
    // is then taken and onRollover(old, new) called.
    bool check(const QDateTime &at);

    std::function<void(const QDateTime &oldDayStart, const QDateTime &newDayStart)> onRollover;

private:
    void take(const QDateTime &at);

    QDateTime m_currentDayStart;
    // The day in force ends here; checks before it under the same zone need
    // no zone arithmetic.
    QDateTime m_nextDayStart;
    QByteArray m_zoneId;
};
