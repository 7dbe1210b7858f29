#include "platform/linux/dbus-idle/dbusidlesource.h"

#include <QDBusMessage>
#include <QDBusReply>

namespace
{

constexpr int callTimeoutMs = 250;

QDBusMessage idleCall(DBusIdleSource::Service service)
{
    switch (service) {
    case DBusIdleSource::Service::mutterIdleMonitor:
        return QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Mutter.IdleMonitor"),
            QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
            QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("GetIdletime"));
    case DBusIdleSource::Service::freedesktopScreenSaver:
        return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
            QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("GetSessionIdleTime"));
    }
    return {};
}

// Milliseconds from either reply type, or nothing.
std::optional<double> readMilliseconds(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QVariant value = reply.arguments().constFirst();
    bool ok = false;
    const qulonglong ms = value.toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return ms / 1000.0;
}

} // namespace

std::unique_ptr<DBusIdleSource> DBusIdleSource::create(const QDBusConnection &bus)
{
    if (!bus.isConnected())
        return nullptr;
    for (Service service : {Service::mutterIdleMonitor, Service::freedesktopScreenSaver}) {
        const QDBusMessage reply = bus.call(idleCall(service), QDBus::Block, callTimeoutMs);
        if (readMilliseconds(reply))
            return std::unique_ptr<DBusIdleSource>(new DBusIdleSource(bus, service));
    }
    return nullptr;
}

DBusIdleSource::DBusIdleSource(const QDBusConnection &bus, Service service)
    : m_bus(bus)
    , m_service(service)
{
}

std::optional<double> DBusIdleSource::secondsSinceLastInput()
{
    return readMilliseconds(m_bus.call(idleCall(m_service), QDBus::Block, callTimeoutMs));
}

QString DBusIdleSource::name() const
{
    return m_service == Service::mutterIdleMonitor ? QStringLiteral("Mutter IdleMonitor")
                                                   : QStringLiteral("org.freedesktop.ScreenSaver");
}
