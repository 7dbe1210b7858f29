#pragma once

#include "platform/screenlocker.h"

#include <QDBusConnection>

// Locks the screen through logind's Session.Lock on the system bus (logind
// asks the session's screen locker to lock). The reply is awaited for at most
// two seconds. Owned by the composition root; GUI thread.
class LogindScreenLocker final : public ScreenLocker
{
public:
    // `sessionId` is normally $XDG_SESSION_ID (may be empty).
    LogindScreenLocker(const QDBusConnection &systemBus, const QString &sessionId);

    bool lock(QString *error = nullptr) override;

private:
    QDBusConnection m_bus;
    QString m_sessionId;
    QString m_sessionPath; // resolved on first use
};
