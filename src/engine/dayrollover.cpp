#include "engine/dayrollover.h"

#include "platform/localday.h"

DayRollover::DayRollover(const QDateTime &now)
    : m_currentDayStart(LocalDay::startOf(now))
{
}

bool DayRollover::check(const QDateTime &at)
{
    const QDateTime start = LocalDay::startOf(at);
    if (!start.isValid() || start == m_currentDayStart)
        return false;
    const QDateTime old = m_currentDayStart;
    m_currentDayStart = start;
    if (onRollover)
        onRollover(old, start);
    return true;
}
