#include "dashboards/dashboardstate.h"

#include "engine/breakengine.h"
#include "platform/localday.h"
#include "tracker/screentimetracker.h"

QDateTime DashboardState::today() const
{
    // Several cards ask at each second's refresh; the zone is read again at
    // the next tick.
    const QDateTime now = services.engine->now();
    if (!m_today || m_today->now != now)
        m_today = Today {now, LocalDay::startOf(now)};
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
