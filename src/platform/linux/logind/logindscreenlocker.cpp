#include "platform/linux/logind/logindscreenlocker.h"

#include "platform/linux/logind/logindsession.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>

#include <unistd.h>

namespace
{

// Calls `onReply` with the reply of `call` once it arrives, unless `context`
// is gone by then.
void callAsync(const QDBusConnection &bus, const QDBusMessage &call, QObject *context,
    std::function<void(const QDBusMessage &)> onReply)
{
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, logindCallTimeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
        [watcher, onReply = std::move(onReply)] {
            watcher->deleteLater();
            onReply(watcher->reply());
        });
}

QString errorText(const QDBusMessage &reply)
{
    return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
}

} // namespace

LogindScreenLocker::LogindScreenLocker(const QDBusConnection &systemBus, const QString &sessionId)
    : m_bus(systemBus)
    , m_sessionId(sessionId)
{
}

void LogindScreenLocker::lock(Answer answer)
{
    if (!m_bus.isConnected()) {
        answer(false, QStringLiteral("the system bus is unavailable"));
        return;
    }
    if (!m_sessionPath.isEmpty()) {
        lockSession(std::move(answer));
        return;
    }
    QStringList methods;
    if (!m_sessionId.isEmpty())
        methods << QStringLiteral("GetSession");
    methods << QStringLiteral("GetSessionByPID");
    findSession(methods, std::move(answer));
}

void LogindScreenLocker::findSession(const QStringList &methods, Answer answer)
{
    if (methods.isEmpty()) {
        answer(false, QStringLiteral("no login session was found"));
        return;
    }
    const QString method = methods.constFirst();
    QDBusMessage call = QDBusMessage::createMethodCall(
        logindService, logindManagerPath, logindManagerInterface, method);
    if (method == u"GetSession")
        call.setArguments({m_sessionId});
    else
        call.setArguments({QVariant::fromValue(uint(getpid()))});
    callAsync(m_bus, call, &m_calls,
        [this, rest = methods.mid(1), answer = std::move(answer)](const QDBusMessage &reply) {
            const QString path
                = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                ? qvariant_cast<QDBusObjectPath>(reply.arguments().constFirst()).path()
                : QString();
            if (path.isEmpty()) {
                findSession(rest, answer);
                return;
            }
            m_sessionPath = path;
            lockSession(answer);
        });
}

void LogindScreenLocker::lockSession(Answer answer)
{
    const QDBusMessage call = QDBusMessage::createMethodCall(
        logindService, m_sessionPath, logindSessionInterface, QStringLiteral("Lock"));
    callAsync(m_bus, call, &m_calls, [this, answer = std::move(answer)](const QDBusMessage &reply) {
        if (reply.type() == QDBusMessage::ReplyMessage) {
            answer(true, QString());
            return;
        }
        // A stale session path (the session ended) is looked up afresh next time.
        m_sessionPath.clear();
        answer(false, errorText(reply));
    });
}
