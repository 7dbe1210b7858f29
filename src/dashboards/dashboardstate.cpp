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
    return WeekChart::lastSevenDays(history.storedDays, todayLive());
}
