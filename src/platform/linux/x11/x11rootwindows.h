#pragma once

#include <QList>
#include <QObject>

#include <xcb/xproto.h>

#include <optional>

class X11Connection;

// The window lists the window manager publishes on the root window: the active
// window (_NET_ACTIVE_WINDOW), the clients in mapping order (_NET_CLIENT_LIST)
// and bottom to top (_NET_CLIENT_LIST_STACKING). Each is read on first use and
// again only after the root window's PropertyNotify for it, which Qt's
// connection receives anyway, so asking every second costs nothing while the
// desktop is still.
//
// Owned by its X11Connection; GUI thread.
class X11RootWindows final : public QObject
{
    Q_OBJECT
public:
    explicit X11RootWindows(X11Connection &connection);

    // XCB_WINDOW_NONE when no window is active or no window manager says.
    xcb_window_t activeWindow();
    QList<xcb_window_t> clientList();
    QList<xcb_window_t> stackingList();

signals:
    // Emitted when the server reports a change, before the list is read again.
    void activeWindowChanged();
    void clientListChanged();
    void stackingListChanged();

private:
    enum List { Active, Clients, Stacking, ListCount };

    QList<xcb_window_t> list(List which);
    void onRootPropertyChanged(quint32 property);

    X11Connection &m_x;
    xcb_atom_t m_atoms[ListCount] {};
    std::optional<QList<xcb_window_t>> m_lists[ListCount];
};
