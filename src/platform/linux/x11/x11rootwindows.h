#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>

#include <xcb/xcb.h>

#include <optional>

class QTimer;
class X11Connection;

// The window lists the window manager publishes on the root window: the active
// window (_NET_ACTIVE_WINDOW), the clients in mapping order (_NET_CLIENT_LIST)
// and bottom to top (_NET_CLIENT_LIST_STACKING). Each is read on first use and
// then only after a PropertyNotify says it changed, so asking every second
// costs nothing while the desktop is still.
//
// The notices come on an X connection of its own whose socket nothing
// watches. The server cannot tell one root property from another when it
// sends them: every program on a desktop changes root properties all the
// time (panels, pagers, settings daemons), and a watched socket woke the app
// for each. They are read when a list is asked for (at most once in 100 ms),
// which the workspace does every tick, and after half a minute without an
// ask, so the server never holds many.
// rootPropertyChanged() passes each one on, for whoever else follows a root
// property without a socket of its own.
//
// Owned by its X11Connection; GUI thread.
class X11RootWindows final : public QObject
{
    Q_OBJECT
public:
    // `displayName` empty: $DISPLAY.
    X11RootWindows(X11Connection &connection, const QByteArray &displayName);
    ~X11RootWindows() override;

    // XCB_WINDOW_NONE when no window is active or no window manager says.
    xcb_window_t activeWindow();
    QList<xcb_window_t> clientList();
    QList<xcb_window_t> stackingList();

    // Reads every notice the server has sent so far; the signals below follow.
    void readNotices();
    // One round trip, then readNotices(): every change another client made
    // before it has been seen.
    void sync();

signals:
    // Emitted when a notice of a change is read, before the list is read again.
    void activeWindowChanged();
    void clientListChanged();
    void stackingListChanged();
    // A property of the root window changed, at `serverTime`.
    void rootPropertyChanged(quint32 property, quint32 serverTime);

private:
    enum List { Active, Clients, Stacking, ListCount };

    QList<xcb_window_t> list(List which);
    void handleQueued();
    void handle(xcb_generic_event_t *event); // frees it
    void onRootPropertyChanged(quint32 property);

    xcb_connection_t *m_notices = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_atoms[ListCount] {};
    std::optional<QList<xcb_window_t>> m_lists[ListCount];
    QTimer *m_readTimer = nullptr;
    QElapsedTimer m_lastRead;
};
