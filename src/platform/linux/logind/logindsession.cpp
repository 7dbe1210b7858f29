#include "platform/linux/logind/logindsession.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

#include <utility>

#include <unistd.h>

namespace
{

QString objectPathIn(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qvariant_cast<QDBusObjectPath>(reply.arguments().constFirst()).path();
}

QDBusMessage managerCall(const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(logindService),
        QString::fromLatin1(logindManagerPath), QString::fromLatin1(logindManagerInterface),
        method);
    call.setArguments(arguments);
    return call;
}

// Our user's object in a ListUsers reply (a(uso)).
QString ourUserIn(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const QDBusArgument users = reply.arguments().constFirst().value<QDBusArgument>();
    QString found;
    users.beginArray();
    while (!users.atEnd()) {
        uint uid = 0;
        QString name;
        QDBusObjectPath objectPath;
        users.beginStructure();
        users >> uid >> name >> objectPath;
        users.endStructure();
        if (uid == getuid() && found.isEmpty())
            found = objectPath.path();
    }
    users.endArray();
    return found;
}

// User.Display is a (so) struct: the session id and its path; "/" for none.
QString displaySessionIn(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const QDBusArgument arg = qvariant_cast<QDBusVariant>(reply.arguments().constFirst())
                                  .variant()
                                  .value<QDBusArgument>();
    QString id;
    QDBusObjectPath path;
    arg.beginStructure();
    arg >> id >> path;
    arg.endStructure();
    return path.path() == u"/" ? QString() : path.path();
}

} // namespace

LogindSession::LogindSession(
    const QDBusConnection &systemBus, const QString &sessionId, QObject *parent)
    : QObject(parent)
    , m_bus(systemBus)
    , m_sessionId(sessionId)
{
}

void LogindSession::callAsync(const QDBusConnection &bus, const QDBusMessage &call,
    QObject *context, std::function<void(const QDBusMessage &)> onReply)
{
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, logindCallTimeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
        [watcher, onReply = std::move(onReply)] {
            watcher->deleteLater();
            onReply(watcher->reply());
        });
}

void LogindSession::find(QObject *context, std::function<void(const QString &)> found)
{
    if (m_path && !m_path->isEmpty()) {
        found(*m_path);
        return;
    }
    m_waiters.append({context, std::move(found)});
    if (!m_lookingUp)
        lookUp();
}

void LogindSession::forget()
{
    m_path.reset();
    m_lookingUp = false;
    ++m_generation;
    // Whoever still waits is answered by a fresh lookup.
    if (!m_waiters.isEmpty())
        lookUp();
}

void LogindSession::lookUp()
{
    m_lookingUp = true;
    if (!m_bus.isConnected()) {
        finish({});
        return;
    }
    const auto byPid = [this] {
        tryManager(QStringLiteral("GetSessionByPID"), QVariant::fromValue(uint(getpid())),
            [this] { tryUserDisplay(); });
    };
    if (m_sessionId.isEmpty())
        byPid();
    else
        tryManager(QStringLiteral("GetSession"), m_sessionId, byPid);
}

void LogindSession::tryManager(
    const QString &method, const QVariant &argument, std::function<void()> next)
{
    const quint64 generation = m_generation;
    callAsync(m_bus, managerCall(method, {argument}), this,
        [this, generation, next = std::move(next)](const QDBusMessage &reply) {
            if (generation != m_generation)
                return;
            if (const QString path = objectPathIn(reply); !path.isEmpty())
                finish(path);
            else
                next();
        });
}

void LogindSession::tryUserDisplay()
{
    // Our user's object, through ListUsers when GetUser fails (some logind
    // doubles cannot answer GetUser).
    const quint64 generation = m_generation;
    callAsync(m_bus, managerCall(QStringLiteral("GetUser"), {QVariant::fromValue(uint(getuid()))}),
        this, [this, generation](const QDBusMessage &reply) {
            if (generation != m_generation)
                return;
            if (const QString user = objectPathIn(reply); !user.isEmpty()) {
                readDisplay(user);
                return;
            }
            callAsync(m_bus, managerCall(QStringLiteral("ListUsers")), this,
                [this, generation](const QDBusMessage &users) {
                    if (generation != m_generation)
                        return;
                    if (const QString user = ourUserIn(users); !user.isEmpty())
                        readDisplay(user);
                    else
                        finish({});
                });
        });
}

void LogindSession::readDisplay(const QString &userPath)
{
    QDBusMessage get = QDBusMessage::createMethodCall(QString::fromLatin1(logindService), userPath,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get.setArguments({QStringLiteral("org.freedesktop.login1.User"), QStringLiteral("Display")});
    const quint64 generation = m_generation;
    callAsync(m_bus, get, this, [this, generation](const QDBusMessage &reply) {
        if (generation == m_generation)
            finish(displaySessionIn(reply));
    });
}

void LogindSession::finish(const QString &path)
{
    m_path = path;
    m_lookingUp = false;
    const QList<Waiter> waiters = std::exchange(m_waiters, {});
    for (const Waiter &waiter : waiters) {
        if (waiter.context)
            waiter.found(path);
    }
}
