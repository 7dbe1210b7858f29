#pragma once

#include "platform/screenlocker.h"

#include <QDBusConnection>
#include <QObject>

// Locks the screen through logind's Session.Lock on the system bus (logind
// asks the session's screen locker to lock). Every call is asynchronous: the
// session is looked up (Manager.GetSession by id, else GetSessionByPID) on the
// first request and kept, and the answer arrives through the callback.
// Owned by the composition root; GUI thread.
class LogindScreenLocker final : public ScreenLocker
{
public:
    // `sessionId` is normally $XDG_SESSION_ID (may be empty).
    LogindScreenLocker(const QDBusConnection &systemBus, const QString &sessionId);

    void lock(Answer answer) override;

private:
    void findSession(const QStringList &methods, Answer answer);
    void lockSession(Answer answer);

    QDBusConnection m_bus;
    QString m_sessionId;
    QString m_sessionPath; // found on first use
    QObject m_calls; // parent of the pending calls: none answers after destruction
};
