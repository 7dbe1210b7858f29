#pragma once

#include "engine/breakstate.h"

#include <QDateTime>
#include <QFuture>

// What the AppDelegate needs of the screen-time tracker: sampling on every
// tick, the flush before quitting and on pausing, today's stored total at
// launch, and the day change. The running app adapts the ScreenTimeTracker to
// it; tests drive a fake whose flush can be held open. Main thread only.
class TrackerLink
{
public:
    virtual ~TrackerLink() = default;

    virtual void sample(const QDateTime &at, const BreakState &state, double idleThreshold) = 0;
    // Finishes once the buffered seconds are written (or dropped without a store).
    virtual QFuture<void> flush() = 0;
    // Finishes once today's stored total has been loaded.
    virtual QFuture<void> hydrate() = 0;
    // Flushes the old day and starts `dayStart`; finishes when both are done.
    virtual QFuture<void> handleRollover(const QDateTime &dayStart) = 0;
    virtual double todayActiveSeconds() const = 0;
};
