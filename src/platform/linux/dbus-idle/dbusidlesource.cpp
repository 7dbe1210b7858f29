#include "platform/linux/dbus-idle/dbusidlesource.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>

#include <algorithm>
#include <ctime>

namespace
{

constexpr int callTimeoutMs = 250;

// Idle time keeps growing through a suspend, as this clock does.
double bootSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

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
        const double askedAt = bootSeconds();
        const QDBusMessage reply = bus.call(idleCall(service), QDBus::Block, callTimeoutMs);
        const std::optional<double> first = readMilliseconds(reply);
        // A service that is there but late (a shell busy starting, a loaded
        // machine) is still the source: its later answers come in the
        // background.
        const QDBusError::ErrorType error = QDBusError(reply).type();
        if (first || error == QDBusError::NoReply || error == QDBusError::Timeout) {
            auto source = std::unique_ptr<DBusIdleSource>(new DBusIdleSource(bus, service, first));
            source->m_latestAskedAt = askedAt;
            return source;
        }
    }
    return nullptr;
}

DBusIdleSource::DBusIdleSource(
    const QDBusConnection &bus, Service service, std::optional<double> first)
    : m_bus(bus)
    , m_service(service)
    , m_latest(first)
{
}

std::optional<double> DBusIdleSource::secondsSinceLastInput()
{
    requestReading();
    return m_latest;
}

void DBusIdleSource::requestReading()
{
    // The engine and the tracker both read every tick; one call serves both.
    if (m_callPending)
        return;
    m_callPending = true;
    m_pendingAskedAt = bootSeconds();
    auto *watcher
        = new QDBusPendingCallWatcher(m_bus.asyncCall(idleCall(m_service), callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        m_callPending = false;
        m_latest = readMilliseconds(watcher->reply());
        m_latestAskedAt = m_pendingAskedAt;
    });
}

double DBusIdleSource::readingAgeSeconds() const
{
    return std::max(0.0, bootSeconds() - m_latestAskedAt);
}

QString DBusIdleSource::name() const
{
    return m_service == Service::mutterIdleMonitor ? QStringLiteral("Mutter IdleMonitor")
                                                   : QStringLiteral("org.freedesktop.ScreenSaver");
}
