#pragma once

#include "store/pausereason.h"

#include <QList>
#include <QMetaObject>

#include <functional>

class SessionEvents;

// Turns the session's sleep, wake, display and lock events into pause and
// resume signals for the break engine. It knows nothing of settings or
// states: the engine's hooks decide whether a pause is enabled and whether a
// resume applies. Owned by BreakEngine, which sets the hooks, starts it in
// start() and stops it in stop(). The sources are owned by the composition
// root and must outlive the monitor. GUI thread only; hooks run synchronously
// inside the delivery of the event.
class SystemEventMonitor final
{
public:
    explicit SystemEventMonitor(QList<SessionEvents *> sources = {});
    ~SystemEventMonitor();
    SystemEventMonitor(const SystemEventMonitor &) = delete;
    SystemEventMonitor &operator=(const SystemEventMonitor &) = delete;

    std::function<void(PauseReason)> onPause;
    std::function<void(PauseReason)> onResume;

    // Starts the sources and observes their eight events; does nothing when
    // already started.
    void start();
    // Stops observing and stops the sources; start() observes again afterwards.
    void stop();
    bool isStarted() const { return !m_observations.isEmpty(); }

private:
    enum class Action { pause, resume };
    void observe(
        SessionEvents *source, void (SessionEvents::*event)(), Action action, PauseReason reason);

    QList<SessionEvents *> m_sources;
    QList<QMetaObject::Connection> m_observations;
};
