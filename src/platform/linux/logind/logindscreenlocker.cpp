#include "platform/linux/logind/logindscreenlocker.h"

#include "platform/linux/logind/logindsession.h"

#include <QDBusMessage>

LogindScreenLocker::LogindScreenLocker(const QDBusConnection &systemBus, const QString &sessionId)
    : m_bus(systemBus)
    , m_sessionId(sessionId)
{
}

bool LogindScreenLocker::lock(QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!m_bus.isConnected())
        return fail(QStringLiteral("the system bus is unavailable"));
    if (m_sessionPath.isEmpty())
        m_sessionPath = resolveLogindSession(m_bus, m_sessionId);
    if (m_sessionPath.isEmpty())
        return fail(QStringLiteral("no login session was found"));
    const QDBusMessage call = QDBusMessage::createMethodCall(
        logindService, m_sessionPath, logindSessionInterface, QStringLiteral("Lock"));
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, logindCallTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    // A stale session path (the session ended) is looked up afresh next time.
    m_sessionPath.clear();
    return fail(reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage());
}
