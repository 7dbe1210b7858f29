#pragma once

#include "platform/sessionevents.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class BusNameOwner;
class LogindSession;
class QDBusMessage;

// Session events from logind on the system bus: Manager.PrepareForSleep for
// sleep and wake, the session's LockedHint and Active properties for locking
// and user switches. The session's Lock signal is a request to the screen
// locker, not state: a Lock nobody acts on locks nothing, so it is reported
// as lockRequested() only, and sessionLocked() waits for the LockedHint the
// locker sets. While running it holds a
// "delay" sleep inhibitor, released right after machineWillSleep() has been
// delivered and taken again on wake, so the timer pauses before the machine
// sleeps. Nothing waits on logind: the session is found through the
// LogindSession shared with the screen locker, and its state read, by
// asynchronous calls. Owned by the composition root; lives on the GUI thread.
class LogindSessionEvents final : public SessionEvents
{
    Q_OBJECT
public:
    // `session` outlives the events.
    explicit LogindSessionEvents(LogindSession &session, QObject *parent = nullptr);
    // With a session lookup of its own; `sessionId` is normally $XDG_SESSION_ID (may be empty).
    LogindSessionEvents(
        const QDBusConnection &systemBus, const QString &sessionId, QObject *parent = nullptr);
    ~LogindSessionEvents() override;

    void start() override;
    void stop() override;

    // Whether the sleep delay inhibitor is currently held.
    bool holdsSleepDelay() const { return m_sleepDelay.isValid(); }
    // The logind session watched, empty when none was found (or not yet).
    QString sessionPath() const { return m_sessionPath; }

private Q_SLOTS:
    void onPrepareForSleep(bool sleeping, const QDBusMessage &message);
    void onSessionPropertiesChanged(const QString &interface, const QVariantMap &changed,
        const QStringList &invalidated, const QDBusMessage &message);
    void onLock(const QDBusMessage &message);

private:
    void takeSleepDelay();
    void applyLocked(bool locked);
    void applyActive(bool active);
    void connectSignals(bool connect);
    void watchSession(const QString &path);
    void readInitialState();

    bool fromLogind(const QDBusMessage &message) const;

    std::unique_ptr<LogindSession> m_ownSession;
    LogindSession &m_session;
    QDBusConnection m_bus;
    BusNameOwner *m_logindOwner = nullptr;
    QString m_sessionPath;
    // Bumped by start() and stop(): answers meant for an earlier run are dropped.
    quint64 m_run = 0;
    QDBusUnixFileDescriptor m_sleepDelay;
    bool m_running = false;
    bool m_locked = false;
    bool m_active = true;
    bool m_loggedDelayFailure = false;
    quint64 m_delayRequest = 0; // ignores inhibitor replies that arrive after stop()
};
