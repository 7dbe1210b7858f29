#pragma once

#include "platform/screenlocker.h"

#include <QDBusConnection>
#include <QObject>

#include <memory>

class LogindSession;

// Locks the screen through logind's Session.Lock on the system bus (logind
// asks the session's screen locker to lock). Every call is asynchronous: the
// session is found through the LogindSession shared with the session events,
// and the answer arrives through the callback. Owned by the composition root;
// GUI thread.
class LogindScreenLocker final : public ScreenLocker
{
public:
    // `session` outlives the locker.
    explicit LogindScreenLocker(LogindSession &session);
    // With a session lookup of its own; `sessionId` is normally $XDG_SESSION_ID (may be empty).
    LogindScreenLocker(const QDBusConnection &systemBus, const QString &sessionId);
    ~LogindScreenLocker() override;

    void lock(Answer answer) override;

private:
    void lockSession(const QString &path, Answer answer);

    std::unique_ptr<LogindSession> m_ownSession;
    LogindSession &m_session;
    QObject m_calls; // parent of the pending calls: none answers after destruction
};
