#pragma once

#include "platform/displaypower.h"
#include "platform/sessionevents.h"

class Ticker;
class X11Connection;

// Display sleep and wake from the X server's DPMS state. The main display is
// awake when DPMS is disabled or its level is On; standby, suspend and off
// count as asleep. Emits displaysDidSleep/displaysDidWake on transitions
// (only while started) and answers isMainDisplayAwake() from the last poll.
//
// The server sends no event when the state changes, so it is polled on the
// shared X connection every few ticks of `ticker` (the engine's one-second
// tick): the poll rides on a wakeup the process takes anyway instead of a
// timer of its own, and stops while the ticker does, when nothing reads the
// state. A sleeping display is noticed a few seconds late, which is soon
// enough for a pause that only matters after minutes. Without an X server or
// the DPMS extension the displays always count as awake, no events come
// (logged once) and nothing is polled.
//
// `x` and `ticker` must outlive this object. Owned by the composition root;
// GUI thread.
class DpmsDisplayEvents final : public SessionEvents, public DisplayPower
{
    Q_OBJECT
public:
    static constexpr int ticksPerPoll = 5;

    DpmsDisplayEvents(X11Connection &x, Ticker &ticker, QObject *parent = nullptr);

    void start() override;
    void stop() override;
    bool isMainDisplayAwake() const override { return m_awake; }
    // Whether the server offers DPMS at all.
    bool isSupported() const { return m_supported; }
    bool isPolling() const { return m_supported; }

    // Reads the state now (every few ticks call this).
    void poll();

private:
    X11Connection &m_x;
    bool m_supported = false;
    bool m_awake = true;
    bool m_started = false;
    int m_ticksSincePoll = 0;
};
