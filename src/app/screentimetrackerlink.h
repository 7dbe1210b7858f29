/*
 * Adapts ScreenTimeTracker to the TrackerLink interface: the link owns the tracker for its whole
 * life and passes each call straight through, returning the tracker's own futures and values.
 * tracker() hands out that same tracker by reference, valid only while the link lives. The
 * constructor must get a non-null tracker, since every call dereferences it.
 */
#pragma once

#include "app/trackerlink.h"
#include "tracker/screentimetracker.h"

#include <memory>

// The running app's TrackerLink: owns the ScreenTimeTracker and forwards to it.
class ScreenTimeTrackerLink final : public TrackerLink
{
public:
    explicit ScreenTimeTrackerLink(std::unique_ptr<ScreenTimeTracker> tracker)
        : m_tracker(std::move(tracker))
    {
    }

    void sample(const QDateTime &at, const BreakState &state, double idleThreshold) override
    {
        m_tracker->sample(at, state, idleThreshold);
    }
    QFuture<void> flush() override { return m_tracker->flush(); }
    QFuture<void> hydrate() override { return m_tracker->hydrate(); }
    QFuture<void> handleRollover(const QDateTime &dayStart) override
    {
        return m_tracker->handleRollover(dayStart);
    }
    double todayActiveSeconds() const override { return m_tracker->todayActiveSeconds(); }

    ScreenTimeTracker &tracker() const { return *m_tracker; }

private:
    std::unique_ptr<ScreenTimeTracker> m_tracker;
};
