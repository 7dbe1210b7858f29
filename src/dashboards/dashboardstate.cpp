#include "dashboards/dashboardstate.h"

#include "engine/breakengine.h"
#include "platform/localday.h"
#include "tracker/screentimetracker.h"

QDateTime DashboardState::today() const
{
    return LocalDay::startOf(services.engine->now());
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
    const TodayLive today = todayLive();
    if (!m_sevenDays || m_sevenDays->today != today
        || m_sevenDays->storedDays != history.storedDays) {
        m_sevenDays = SevenDays {
            history.storedDays, today, WeekChart::lastSevenDays(history.storedDays, today)};
    }
    return m_sevenDays->bars;
}
