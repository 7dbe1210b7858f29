#pragma once

#include <QDateTime>

#include <ctime>

// The source of "now" for everything above the platform layer. Instants are
// QDateTime in UTC; tests inject a FakeClock and advance it by hand.
//
// Two readings: the wall clock, which the person or NTP may set, and a boot
// clock, which only runs forward (through suspend too) and is never set.
// Comparing how far each moved between two readings tells a clock change
// from the passage of time.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Seconds since some fixed moment (boot); only differences mean anything.
    virtual double bootSeconds() const = 0;
};

// The wall clock and CLOCK_BOOTTIME.
class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    double bootSeconds() const override
    {
        timespec ts {};
        clock_gettime(CLOCK_BOOTTIME, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
    }
};
