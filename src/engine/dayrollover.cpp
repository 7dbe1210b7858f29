/*
 * Keeps the local day in force and reports when a checked instant, or a changed system zone, puts
 * it on another day.
 */
#include "engine/dayrollover.h"

#include "platform/localday.h"

DayRollover::DayRollover(const QDateTime &now)
{
    take(now);
}

void DayRollover::take(const QDateTime &at)
{
    m_zoneId = LocalDay::systemZoneId();
    m_currentDayStart = LocalDay::startOf(at);
    m_nextDayStart = LocalDay::startOfNext(at);
}

bool DayRollover::check(const QDateTime &at)
{
    if (!at.isValid())
        return false;
    // Inside [current, next) under the same zone, nothing needs recomputing.
    if (m_currentDayStart.isValid() && m_currentDayStart <= at && at < m_nextDayStart
        && LocalDay::systemZoneId() == m_zoneId)
        return false;
    const QDateTime old = m_currentDayStart;
    take(at);
    // A zone change that leaves the day start unchanged reports no rollover.
    if (m_currentDayStart == old)
        return false;
    if (onRollover)
        onRollover(old, m_currentDayStart);
    return true;
}
