#pragma once

#include "platform/displaypower.h"
#include "platform/sessionevents.h"

#include <QTimer>

// Display sleep and wake from the X server's DPMS state, polled every two
// seconds for the object's whole life (the extension sends no events);
// events are emitted only while started. The main display is
// awake when DPMS is disabled or its level is On; standby, suspend and off
// count as asleep. Emits displaysDidSleep/displaysDidWake on transitions and
// answers isMainDisplayAwake() from the last poll.
//
// Keeps one X connection; without an X server or the DPMS extension the
// displays always count as awake and no events come (logged once). Owned by
// the composition root; GUI thread.
class DpmsDisplayEvents final : public SessionEvents, public DisplayPower
{
    Q_OBJECT
public:
    static constexpr int pollIntervalMs = 2000;

    // `displayName` empty: $DISPLAY.
    explicit DpmsDisplayEvents(const QString &displayName = QString(), QObject *parent = nullptr);
    ~DpmsDisplayEvents() override;

    void start() override;
    void stop() override;
    bool isMainDisplayAwake() const override { return m_awake; }
    // Whether the server offers DPMS at all.
    bool isSupported() const { return m_supported; }

    // Reads the state now (the timer calls this).
    void poll();

private:
    struct _XDisplay *m_display = nullptr;
    bool m_supported = false;
    bool m_awake = true;
    bool m_started = false;
    QTimer m_timer;
};
