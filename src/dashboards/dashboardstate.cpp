#include "dashboards/dashboardstate.h"

#include "engine/breakengine.h"
#include "platform/localday.h"
#include "tracker/screentimetracker.h"

QDateTime DashboardState::today() const
{
    // Several cards ask at each second's refresh: the day is worked out again
    // when the clock leaves it, either way, or the time zone changes.
    const QDateTime now = services.engine->now();
    const QByteArray zoneId = LocalDay::systemZoneId();
    if (!m_today || now < m_today->dayStart || now >= m_today->nextDayStart
        || zoneId != m_today->zoneId) {
        m_today = Today {LocalDay::startOf(now), LocalDay::startOfNext(now), zoneId};
    }
    return m_today->dayStart;
}

double DashboardState::todayActiveSeconds() const
{
    return services.tracker ? services.tracker->todayActiveSeconds() : 0;
}

TodayLive DashboardState::todayLive() const
{
    const BreakEngine &engine = *services.engine;
    return {engine.now(), engine.breaksCompletedToday(), engine.breaksSkippedToday(),
        todayActiveSeconds()};
}

QList<WeekBar> DashboardState::lastSevenDays() const
{
    const QDateTime day = today();
    const TodayLive live = todayLive();
    if (!m_sevenDays || m_sevenDays->day != day || m_sevenDays->storedDays != history.storedDays) {
        m_sevenDays = SevenDays {
            history.storedDays, day, WeekChart::lastSevenDays(history.storedDays, live)};
    }
    // Only today's figures move between loads: they are put in afresh.
    QList<WeekBar> bars = m_sevenDays->bars;
    if (!bars.isEmpty() && bars.last().isToday) {
        DaySummary &summary = bars.last().summary;
        summary.breaksCompleted = live.breaksCompleted;
        summary.breaksSkipped = live.breaksSkipped;
        summary.activeSeconds = live.activeSeconds;
    }
    return bars;
}
