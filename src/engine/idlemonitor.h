#pragma once

#include <QtGlobal>

#include <optional>

class Clock;
class IdleSource;

// The one measure of idleness shared by the engine and the screen-time
// tracker: seconds since the last user input, from the platform's IdleSource.
// A reading that is missing or not a number gives 0 (not idle) so a machine
// without an idle source never pauses for idleness; that is logged once per
// monitor. Readings are capped at the largest finite double. Does not own the
// source or the clock. Main thread.
class IdleMonitor
{
public:
    // With a clock, hasBeenIdleLongerThan() asks the source only when the
    // answer could have changed; without one, every question reads it.
    explicit IdleMonitor(IdleSource *source = nullptr, const Clock *clock = nullptr);

    // A fresh reading, every call.
    double secondsSinceLastInput();

    // Whether secondsSinceLastInput() would be above `seconds` now. Idle time
    // grows no faster than the boot clock and input only lowers it, so after
    // a reading of r the idle time stays at or below r plus the time passed:
    // until that bound passes `seconds` the answer is no, without a reading.
    // An active person is thus read about once per threshold instead of once
    // per tick; an idle one every time, so a return is seen at once.
    bool hasBeenIdleLongerThan(double seconds);

private:
    struct Reading {
        double seconds;
        double atBootSeconds;
    };
    std::optional<double> upperBound() const;

    IdleSource *m_source;
    const Clock *m_clock;
    std::optional<Reading> m_lastReading;
    bool m_loggedUnavailable = false;
};
