#include "platform/linux/logind/logindscreenlocker.h"

#include "platform/linux/logind/logindsession.h"

#include <QDBusMessage>

namespace
{

QString errorText(const QDBusMessage &reply)
{
    return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
}

} // namespace

LogindScreenLocker::LogindScreenLocker(LogindSession &session)
    : m_session(session)
{
}

LogindScreenLocker::LogindScreenLocker(const QDBusConnection &systemBus, const QString &sessionId)
    : m_ownSession(std::make_unique<LogindSession>(systemBus, sessionId))
    , m_session(*m_ownSession)
{
}

LogindScreenLocker::~LogindScreenLocker() = default;

void LogindScreenLocker::lock(Answer answer)
{
    if (!m_session.bus().isConnected()) {
        answer(false, QStringLiteral("the system bus is unavailable"));
        return;
    }
    m_session.find(&m_calls, [this, answer = std::move(answer)](const QString &path) {
        if (path.isEmpty()) {
            answer(false, QStringLiteral("no login session was found"));
            return;
        }
        lockSession(path, answer);
    });
}

void LogindScreenLocker::lockSession(const QString &path, Answer answer)
{
    const QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(logindService),
        path, QString::fromLatin1(logindSessionInterface), QStringLiteral("Lock"));
    LogindSession::callAsync(m_session.bus(), call, &m_calls,
        [this, answer = std::move(answer)](const QDBusMessage &reply) {
            if (reply.type() == QDBusMessage::ReplyMessage) {
                answer(true, QString());
                return;
            }
            // A stale session path (the session ended) is looked up afresh next time.
            m_session.forget();
            answer(false, errorText(reply));
        });
}
