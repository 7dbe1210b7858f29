/*
 * Connects to a Wayland compositor, binds its seat and idle notifier from the registry, and arms
 * one idle notification with a one-second timeout. The notification's idled and resumed events
 * feed IdleNotificationTracker with times from a monotonic clock. create returns nothing if either
 * round trip in bind fails or a global is missing. Afterwards a QSocketNotifier reads events
 * whenever the socket is readable, and secondsSinceLastInput reads once more before asking the
 * tracker. A connection error stops all further reading.
 */
#include "platform/linux/wayland-idle/waylandidlesource.h"

#include "ext-idle-notify-v1-client-protocol.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <wayland-client.h>

#include <cstring>
#include <poll.h>

Q_LOGGING_CATEGORY(lcWaylandIdle, "org.farlook.Farlook.WaylandIdle")

namespace
{

// Short, so a reading is close; the compositor restarts it at every input,
// which costs it nothing.
constexpr uint32_t kTimeoutMs = 1000;

void onGlobal(
    void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    static_cast<WaylandIdleSource *>(data)->bindGlobal(registry, name, interface, version);
}

// Removed globals are ignored; the seat and notifier already bound stay in use.
void onGlobalRemove(void *, wl_registry *, uint32_t) { }

const wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};

void onIdled(void *data, ext_idle_notification_v1 *)
{
    static_cast<WaylandIdleSource *>(data)->noteIdled();
}

void onResumed(void *data, ext_idle_notification_v1 *)
{
    static_cast<WaylandIdleSource *>(data)->noteResumed();
}

const ext_idle_notification_v1_listener kNotificationListener = {onIdled, onResumed};

} // namespace

std::unique_ptr<WaylandIdleSource> WaylandIdleSource::create(const QByteArray &displayName)
{
    wl_display *display
        = wl_display_connect(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!display) {
        qCInfo(lcWaylandIdle) << "no Wayland compositor to ask for idle time";
        return nullptr;
    }
    std::unique_ptr<WaylandIdleSource> source(new WaylandIdleSource(display));
    if (!source->bind())
        return nullptr;
    return source;
}

WaylandIdleSource::WaylandIdleSource(wl_display *display)
    : m_display(display)
    , m_tracker(kTimeoutMs / 1000.0)
{
    m_clock.start();
}

WaylandIdleSource::~WaylandIdleSource()
{
    // The notifier goes first, so nothing reads the socket while protocol objects are destroyed.
    // The display disconnects last, because every proxy belongs to it.
    delete m_socket;
    if (m_notification)
        ext_idle_notification_v1_destroy(m_notification);
    if (m_notifier)
        ext_idle_notifier_v1_destroy(m_notifier);
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_registry)
        wl_registry_destroy(m_registry);
    wl_display_disconnect(m_display);
}

void WaylandIdleSource::bindGlobal(
    wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    Q_UNUSED(version);
    // The first seat is the person's; a session has one.
    if (!m_seat && std::strcmp(interface, wl_seat_interface.name) == 0)
        m_seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (!m_notifier && std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
        m_notifier = static_cast<ext_idle_notifier_v1 *>(
            wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
}

bool WaylandIdleSource::bind()
{
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &kRegistryListener, this);
    // The first round trip delivers the registry's globals to bindGlobal, so the seat and notifier
    // are known once it returns.
    if (wl_display_roundtrip(m_display) < 0) {
        qCInfo(lcWaylandIdle) << "the Wayland compositor did not answer";
        return false;
    }
    if (!m_notifier || !m_seat) {
        qCInfo(lcWaylandIdle) << "the Wayland compositor offers no idle notifier";
        return false;
    }
    m_notification = ext_idle_notifier_v1_get_idle_notification(m_notifier, kTimeoutMs, m_seat);
    ext_idle_notification_v1_add_listener(m_notification, &kNotificationListener, this);
    // This round trip has the compositor process the notification request, so a protocol error
    // shows up before the socket is watched.
    if (wl_display_roundtrip(m_display) < 0)
        return false;
    m_socket = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Read);
    connect(m_socket, &QSocketNotifier::activated, this, [this] { readEvents(); });
    return true;
}

void WaylandIdleSource::noteIdled()
{
    m_tracker.idled(nowSeconds());
}

void WaylandIdleSource::noteResumed()
{
    m_tracker.resumed(nowSeconds());
}

bool WaylandIdleSource::readEvents()
{
    if (m_failed)
        return false;
    // prepare_read fails while events are still queued, so they are dispatched first. Once it
    // succeeds, the read must end in either read_events or cancel_read.
    while (wl_display_prepare_read(m_display) != 0)
        wl_display_dispatch_pending(m_display);
    wl_display_flush(m_display);
    pollfd socket {wl_display_get_fd(m_display), POLLIN, 0};
    // A zero timeout makes poll return at once, so a reading never waits on the compositor.
    if (::poll(&socket, 1, 0) > 0)
        wl_display_read_events(m_display);
    else
        wl_display_cancel_read(m_display);
    wl_display_dispatch_pending(m_display);
    // A fatal display error, including a lost connection, disables the notifier so a dead socket
    // does not keep activating it.
    if (wl_display_get_error(m_display) != 0) {
        m_failed = true;
        m_socket->setEnabled(false);
        qCWarning(lcWaylandIdle) << "lost the Wayland compositor; no idle time from it";
        return false;
    }
    return true;
}

std::optional<double> WaylandIdleSource::secondsSinceLastInput()
{
    if (!readEvents())
        return std::nullopt;
    return m_tracker.secondsSinceLastInput(nowSeconds());
}
