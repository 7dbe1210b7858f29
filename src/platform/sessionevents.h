#pragma once

#include <QObject>

// One source of the session's power and lock events: the machine going to
// sleep and waking, the displays sleeping and waking, the screen being locked
// and unlocked, and the login session losing and regaining the seat (a user
// switch). A backend emits only the events its mechanism knows; the engine
// listens to several sources at once and copes with duplicates.
//
// Signals are delivered on the thread that owns the object (the GUI thread).
// The sleep signal is emitted while the backend still holds the system's
// sleep delay: listeners connected directly must take what they need (pause
// the timer) before returning, after which the backend lets the machine sleep.
class SessionEvents : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~SessionEvents() override = default;

    // Begins watching (subscribes, takes the sleep delay). Idempotent. A
    // missing service is logged once and leaves the source silent.
    virtual void start() = 0;
    // Stops watching and releases anything held. Idempotent.
    virtual void stop() = 0;

Q_SIGNALS:
    void machineWillSleep();
    void machineDidWake();
    void displaysDidSleep();
    void displaysDidWake();
    // The session was asked to lock (a request to the screen locker, which
    // has yet to take the keyboard); sessionLocked() follows once it has.
    void lockRequested();
    void sessionLocked();
    void sessionUnlocked();
    void sessionResignedActive();
    void sessionBecameActive();
};
