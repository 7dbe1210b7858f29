#include "engine/systemeventmonitor.h"

#include "platform/sessionevents.h"

SystemEventMonitor::SystemEventMonitor(QList<SessionEvents *> sources)
    : m_sources(std::move(sources))
{
}

SystemEventMonitor::~SystemEventMonitor()
{
    stop();
}

void SystemEventMonitor::start()
{
    if (!m_observations.isEmpty())
        return;
    for (SessionEvents *source : std::as_const(m_sources)) {
        // A user switch (the session losing the seat) counts as a lock.
        observe(source, &SessionEvents::machineWillSleep, Action::pause, PauseReason::systemSleep);
        observe(source, &SessionEvents::machineDidWake, Action::resume, PauseReason::systemSleep);
        observe(source, &SessionEvents::displaysDidSleep, Action::pause, PauseReason::displaySleep);
        observe(source, &SessionEvents::displaysDidWake, Action::resume, PauseReason::displaySleep);
        observe(source, &SessionEvents::sessionResignedActive, Action::pause,
            PauseReason::screenLocked);
        observe(
            source, &SessionEvents::sessionBecameActive, Action::resume, PauseReason::screenLocked);
        observe(source, &SessionEvents::sessionLocked, Action::pause, PauseReason::screenLocked);
        observe(source, &SessionEvents::sessionUnlocked, Action::resume, PauseReason::screenLocked);
    }
    // Started after observing, so nothing a source reports at once is missed.
    for (SessionEvents *source : std::as_const(m_sources))
        source->start();
}

void SystemEventMonitor::stop()
{
    if (m_observations.isEmpty())
        return;
    for (const QMetaObject::Connection &observation : std::as_const(m_observations))
        QObject::disconnect(observation);
    m_observations.clear();
    for (SessionEvents *source : std::as_const(m_sources))
        source->stop();
}

void SystemEventMonitor::observe(
    SessionEvents *source, void (SessionEvents::*event)(), Action action, PauseReason reason)
{
    // Direct connection: the sleep source releases its sleep delay as soon as
    // the signal returns, so the pause must be taken inside the delivery.
    m_observations.append(QObject::connect(
        source, event, source,
        [this, action, reason] {
            const auto &hook = action == Action::pause ? onPause : onResume;
            if (hook)
                hook(reason);
        },
        Qt::DirectConnection));
}
