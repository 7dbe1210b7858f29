#pragma once

#include <QDateTime>

#include <optional>

// Tells a change of the wall clock (set by hand, corrected by NTP, a time
// zone is not one: instants are UTC) from the passage of time: between two
// readings the wall clock should move as far as the boot clock, which runs on
// through suspend and is never set. A difference beyond the tolerance is a
// step, returned in seconds (positive when the clock was set forward).
//
// Owned by BreakEngine, fed once per tick with both readings of its clock.
// Pure logic, any thread, but one at a time.
class ClockStepDetector
{
public:
    // Smaller differences are the jitter of a late tick, not a step.
    static constexpr double tolerance = 2; // seconds

    // Takes a reading; returns the step since the previous one, if any. The
    // first reading after construction or reset() only sets the baseline.
    std::optional<double> check(const QDateTime &wall, double bootSeconds);
    void reset() { m_last.reset(); }

private:
    struct Reading {
        QDateTime wall;
        double bootSeconds = 0;
    };
    std::optional<Reading> m_last;
};
