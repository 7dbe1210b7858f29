#pragma once

#include "platform/idlesource.h"

#include <QDBusConnection>

#include <memory>
#include <optional>

// Idle time from the session's D-Bus services, for Wayland sessions where the
// X server does not see the input: GNOME's org.gnome.Mutter.IdleMonitor
// (GetIdletime, milliseconds) or org.freedesktop.ScreenSaver
// (GetSessionIdleTime, which KDE answers in milliseconds). Finding the service
// blocks briefly once, at creation; after that a reading never waits: it
// returns the latest answer and asks again in the background (one call in
// flight at most), so the answer a tick uses is at most about a tick old and a
// hung service never stalls the GUI thread. Main thread.
class DBusIdleSource final : public IdleSource
{
    Q_OBJECT
public:
    enum class Service { mutterIdleMonitor, freedesktopScreenSaver };

    // The first service that answers on `bus`, or nothing. Blocks for at most
    // two short calls.
    static std::unique_ptr<DBusIdleSource> create(
        const QDBusConnection &bus = QDBusConnection::sessionBus());

    std::optional<double> secondsSinceLastInput() override;
    QString name() const override;
    // The answer is the previous request's: asked rarely, it could be old.
    bool isReadingCurrent() const override { return false; }
    Service service() const { return m_service; }

private:
    DBusIdleSource(const QDBusConnection &bus, Service service, std::optional<double> first);
    void requestReading();

    QDBusConnection m_bus;
    Service m_service;
    std::optional<double> m_latest; // seconds; nothing after a failed call
    bool m_callPending = false;
};
