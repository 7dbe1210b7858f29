#pragma once

#include "platform/idlenotificationtracker.h"
#include "platform/idlesource.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <memory>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;
class QSocketNotifier;

// Idle time from a Wayland compositor's ext-idle-notify-v1 protocol (KWin,
// wlroots compositors), which sees input to every window, native or XWayland,
// on a connection of its own: the app itself draws through XWayland. The
// protocol only notifies, so one notification with a one-second timeout is
// kept armed and its "idled" and "resumed" events become seconds since the
// last input (IdleNotificationTracker): a reading is at most a second short.
// Compositors do not send "idled" while a client inhibits idling (a playing
// video), so the person then reads as active.
//
// Events are read as they arrive and once more before each reading, so a
// reading is current. A compositor that goes away leaves no reading.
// Main thread.
class WaylandIdleSource final : public IdleSource
{
    Q_OBJECT
public:
    // Nothing when no compositor answers on `displayName` (empty:
    // $WAYLAND_DISPLAY) or it offers no idle notifier and seat.
    static std::unique_ptr<WaylandIdleSource> create(const QByteArray &displayName = {});
    ~WaylandIdleSource() override;

    std::optional<double> secondsSinceLastInput() override;
    QString name() const override { return QStringLiteral("ext-idle-notify"); }

    // For the protocol's listeners.
    void bindGlobal(wl_registry *registry, uint32_t name, const char *interface, uint32_t version);
    void noteIdled();
    void noteResumed();

private:
    explicit WaylandIdleSource(wl_display *display);
    bool bind();
    // Reads and handles whatever the compositor sent, without waiting;
    // false once the connection failed.
    bool readEvents();
    double nowSeconds() const { return double(m_clock.nsecsElapsed()) / 1e9; }

    wl_display *m_display;
    wl_registry *m_registry = nullptr;
    wl_seat *m_seat = nullptr;
    ext_idle_notifier_v1 *m_notifier = nullptr;
    ext_idle_notification_v1 *m_notification = nullptr;
    QSocketNotifier *m_socket = nullptr;
    QElapsedTimer m_clock;
    IdleNotificationTracker m_tracker;
    bool m_failed = false;
};
