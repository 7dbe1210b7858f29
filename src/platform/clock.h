#pragma once

#include <QDateTime>

// The source of "now" for everything above the platform layer. Instants are
// QDateTime in UTC; tests inject a FakeClock and advance it by hand.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// The wall clock.
class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
};
