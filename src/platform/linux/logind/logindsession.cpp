#include "platform/linux/logind/logindsession.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <unistd.h>

namespace
{

QString objectPathReply(const QDBusConnection &bus, const QDBusMessage &call)
{
    const QDBusMessage reply = bus.call(call, QDBus::Block, logindCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qvariant_cast<QDBusObjectPath>(reply.arguments().constFirst()).path();
}

QString managerCall(const QDBusConnection &bus, const char *method, const QVariantList &args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        logindService, logindManagerPath, logindManagerInterface, QString::fromLatin1(method));
    call.setArguments(args);
    return objectPathReply(bus, call);
}

// Our user's object, through ListUsers when GetUser fails (some logind
// doubles cannot answer GetUser).
QString userPath(const QDBusConnection &bus)
{
    const QString path = managerCall(bus, "GetUser", {QVariant::fromValue(uint(getuid()))});
    if (!path.isEmpty())
        return path;
    const QDBusMessage call = QDBusMessage::createMethodCall(
        logindService, logindManagerPath, logindManagerInterface, QStringLiteral("ListUsers"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, logindCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const QDBusArgument users = reply.arguments().constFirst().value<QDBusArgument>();
    users.beginArray();
    while (!users.atEnd()) {
        uint uid = 0;
        QString name;
        QDBusObjectPath objectPath;
        users.beginStructure();
        users >> uid >> name >> objectPath;
        users.endStructure();
        if (uid == getuid())
            return objectPath.path();
    }
    users.endArray();
    return {};
}

// User.Display is a (so) struct: the session id and its path.
QString userDisplaySession(const QDBusConnection &bus)
{
    const QString user = userPath(bus);
    if (user.isEmpty())
        return {};
    QDBusMessage get = QDBusMessage::createMethodCall(
        logindService, user, "org.freedesktop.DBus.Properties", "Get");
    get.setArguments({QStringLiteral("org.freedesktop.login1.User"), QStringLiteral("Display")});
    const QDBusMessage reply = bus.call(get, QDBus::Block, logindCallTimeoutMs);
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

QString resolveLogindSession(const QDBusConnection &systemBus, const QString &sessionId)
{
    if (!systemBus.isConnected())
        return {};
    if (!sessionId.isEmpty()) {
        const QString path = managerCall(systemBus, "GetSession", {sessionId});
        if (!path.isEmpty())
            return path;
    }
    const QString byPid
        = managerCall(systemBus, "GetSessionByPID", {QVariant::fromValue(uint(getpid()))});
    if (!byPid.isEmpty())
        return byPid;
    return userDisplaySession(systemBus);
}
