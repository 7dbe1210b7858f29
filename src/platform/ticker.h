#pragma once

#include <QObject>

// A repeating tick on the owner's thread. The engine's one-second main loop
// runs on one; tests use FakeTicker and fire ticks by hand, never sleeping.
class Ticker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~Ticker() override = default;

    virtual void start(int intervalMs) = 0;
    // While started: the next tick comes `msFromNow` from now instead of at
    // the period, and later ticks follow at the period from that one. Lets the
    // owner put its ticks on the instants that matter (a deadline's whole
    // seconds) instead of an arbitrary phase.
    virtual void aimNextTick(int msFromNow) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

Q_SIGNALS:
    void ticked();
};
