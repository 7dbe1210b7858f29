#pragma once

#include "platform/displaypower.h"
#include "platform/sessionevents.h"

#include <QTimer>

class X11Connection;

// Display sleep and wake from the X server's DPMS state. The main display is
// awake when DPMS is disabled or its level is On; standby, suspend and off
// count as asleep. Emits displaysDidSleep/displaysDidWake on transitions
// (only while started) and answers isMainDisplayAwake() from the last poll.
//
// The DPMS state is polled every few seconds on the shared X connection for
// the object's whole life: a sleeping display is noticed a few seconds late,
// which is soon enough for a pause that only matters after minutes. The
// timer is coarse so its wakeup can share one with the other second timers.
// Without an X server or the DPMS extension the displays always count as
// awake, no events come (logged once) and nothing is polled.
//
// `x` must outlive this object. Owned by the composition root; GUI thread.
class DpmsDisplayEvents final : public SessionEvents, public DisplayPower
{
    Q_OBJECT
public:
    static constexpr int pollIntervalMs = 5000;

    explicit DpmsDisplayEvents(X11Connection &x, QObject *parent = nullptr);

    void start() override;
    void stop() override;
    bool isMainDisplayAwake() const override { return m_awake; }
    // Whether the server offers DPMS at all.
    bool isSupported() const { return m_supported; }
    bool isPolling() const { return m_timer.isActive(); }

    // Reads the state now (the timer calls this).
    void poll();

private:
    X11Connection &m_x;
    bool m_supported = false;
    bool m_awake = true;
    bool m_started = false;
    QTimer m_timer;
};
