#pragma once

#include "platform/idlesource.h"

#include <QDBusConnection>

#include <memory>

// Idle time from the session's D-Bus services, for Wayland sessions where the
// X server does not see the input: GNOME's org.gnome.Mutter.IdleMonitor
// (GetIdletime, milliseconds) or org.freedesktop.ScreenSaver
// (GetSessionIdleTime, which KDE answers in milliseconds). Each reading is one
// blocking call with a short timeout, so a hung service costs a tick at most
// that long. Main thread.
class DBusIdleSource final : public IdleSource
{
    Q_OBJECT
public:
    enum class Service { mutterIdleMonitor, freedesktopScreenSaver };

    // The first service that answers on `bus`, or nothing.
    static std::unique_ptr<DBusIdleSource> create(
        const QDBusConnection &bus = QDBusConnection::sessionBus());

    std::optional<double> secondsSinceLastInput() override;
    QString name() const override;
    Service service() const { return m_service; }

private:
    DBusIdleSource(const QDBusConnection &bus, Service service);
    QDBusConnection m_bus;
    Service m_service;
};
