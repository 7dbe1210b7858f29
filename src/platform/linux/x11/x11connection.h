#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>

#include <xcb/xproto.h>

#include <memory>
#include <optional>

class QSocketNotifier;
class X11RootWindows;

// The one connection to the X server that the X11 backends of a process share,
// with the root window of its default screen, a cache of interned atoms and
// the root window's published lists (rootWindows(), on a connection of their
// own).
//
// Events arrive two ways: a socket notifier reads them when the server sends
// them while the loop is idle, and dispatchQueuedEvents() handles those a reply
// read pulled off the socket earlier. Both end in the same signals, so a
// backend's cache is never older than the last event loop pass. No event is
// selected that the desktop's other programs cause all the time.
//
// Owned by the composition root, outlives every backend built on it. Without a
// server it stays disconnected (logged once) and every query answers empty.
// GUI thread only.
class X11Connection final : public QObject
{
    Q_OBJECT
public:
    // `displayName` empty: $DISPLAY.
    explicit X11Connection(const QByteArray &displayName = {}, QObject *parent = nullptr);
    ~X11Connection() override;

    bool isConnected() const { return m_connection != nullptr; }
    xcb_connection_t *handle() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

    // Interns on first use and remembers the answer; XCB_ATOM_NONE when disconnected.
    xcb_atom_t atom(const QByteArray &name);
    // Interns every name not known yet in one round trip.
    void preloadAtoms(const QByteArrayList &names);

    // Subscribes to RandR screen and output changes; false without RandR 1.5.
    bool followMonitors();

    // Handles the events already read off the socket; no system call.
    void dispatchQueuedEvents();
    // One round trip: afterwards every event the server sent before it has
    // been handled, the root windows' notices too. For callers that must see
    // another client's change now.
    void sync();
    // The server's time now, read from a change to a property of a small
    // unmapped window of this connection's own: one round trip. For requests
    // that must carry a real time, as asking the window manager to activate
    // a window does (it takes 0 for a buggy client's and says so in its
    // log). Events read meanwhile are handled as usual. XCB_CURRENT_TIME (0)
    // when disconnected.
    xcb_timestamp_t serverTime();

    // Lazily created on first use; lives as long as this connection.
    X11RootWindows &rootWindows();

signals:
    void monitorsChanged();

private:
    void readEvents();
    void handle(const xcb_generic_event_t *event);

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_clockWindow = XCB_WINDOW_NONE;
    QByteArray m_displayName;
    std::optional<bool> m_hasMonitors;
    quint8 m_randrEventBase = 0;
    QHash<QByteArray, xcb_atom_t> m_atoms;
    QSocketNotifier *m_notifier = nullptr;
    std::unique_ptr<X11RootWindows> m_rootWindows;
};
