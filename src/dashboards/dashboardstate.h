#pragma once

#include "dashboards/weekchart.h"
#include "store/summaries.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <optional>

class BreakEngine;
class Clock;
class DesktopEntryResolver;
class FarlookStore;
class ScreenTimeTracker;

// What the dashboard reads, given by its creator, who keeps each alive
// longer than the dashboard. engine and clock are required; without a
// tracker today's screen time reads 0; without a store nothing is loaded and
// the banner shows. The clock gives the time of a tap.
struct DashboardServices {
    BreakEngine *engine = nullptr;
    ScreenTimeTracker *tracker = nullptr;
    FarlookStore *store = nullptr;
    const Clock *clock = nullptr;
    // Names apps by their desktop entries; null names them as recorded.
    const DesktopEntryResolver *desktopEntries = nullptr;
};

// The answers of the dashboard's last load, newest assignment wins.
struct LoadedHistory {
    // Stored days from 60 days before today up to today, newest first.
    QList<DaySummary> storedDays;
    // Today's rows, largest first, at most 20 each.
    QList<AppUsageSummary> apps;
    QList<WebsiteUsageSummary> websites;
    // Today's longest stretch without a completed break, seconds.
    double longestStretch = 0;
    // True once a load finished (at once without a store); never false again.
    bool hasLoaded = false;
};

// The services and the loaded history, owned by the ScreenTimeViewModel and
// read by its cards on the main thread. "Today" is the local day of the
// engine's last tick, never the wall clock.
struct DashboardState {
    explicit DashboardState(const DashboardServices &services)
        : services(services)
    {
    }

    DashboardServices services;
    LoadedHistory history;

    QDateTime today() const;
    double todayActiveSeconds() const;
    TodayLive todayLive() const;
    // The days are worked out once for the stored days and today; the week
    // and eye-score cards read them at each second's refresh.
    QList<WeekBar> lastSevenDays() const;

private:
    struct Today {
        QDateTime dayStart;
        QDateTime nextDayStart;
        QByteArray zoneId;
    };
    struct SevenDays {
        QList<DaySummary> storedDays;
        QDateTime day;
        QList<WeekBar> bars;
    };
    mutable std::optional<Today> m_today;
    mutable std::optional<SevenDays> m_sevenDays;
};
