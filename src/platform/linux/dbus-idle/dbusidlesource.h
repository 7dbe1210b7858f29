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
// hung service never stalls the GUI thread. The answer's age counts from when
// its request was sent, so the idle monitor can skip asking while a person is
// active, as it does with a source read on the spot. Main thread.
class DBusIdleSource final : public IdleSource
{
    Q_OBJECT
public:
    enum class Service { mutterIdleMonitor, freedesktopScreenSaver };

    // The first service that answers on `bus`, or that is there but answers
    // too late, or nothing. Blocks for at most two short calls.
    static std::unique_ptr<DBusIdleSource> create(
        const QDBusConnection &bus = QDBusConnection::sessionBus());

    std::optional<double> secondsSinceLastInput() override;
    QString name() const override;
    // Since the answered request was sent: the answer is the previous
    // request's, and asked rarely it could be old.
    double readingAgeSeconds() const override;
    Service service() const { return m_service; }

private:
    DBusIdleSource(const QDBusConnection &bus, Service service, std::optional<double> first);
    void requestReading();

    QDBusConnection m_bus;
    Service m_service;
    std::optional<double> m_latest; // seconds; nothing after a failed call
    double m_latestAskedAt = 0; // boot clock, seconds: when m_latest was asked for
    double m_pendingAskedAt = 0;
    bool m_callPending = false;
};
