#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>

#include <xcb/xcb.h>

// Plays the window manager's part for tests on a bare X server: creates
// top-level windows carrying EWMH properties and publishes the root's
// _NET_ACTIVE_WINDOW and _NET_CLIENT_LIST_STACKING. Owns its own connection;
// windows vanish with it.
class X11TestWindows
{
public:
    struct WindowSetup {
        qint64 pid = 0;
        QRect bounds;
        QByteArray type = {}; // e.g. "_NET_WM_WINDOW_TYPE_DOCK"; empty: no type property
        bool hidden = false; // _NET_WM_STATE_HIDDEN
        bool mapped = true;
    };

    X11TestWindows();
    ~X11TestWindows();
    bool isConnected() const { return m_connection != nullptr; }

    xcb_window_t create(const WindowSetup &setup);
    // Bottom-to-top order, as the window manager keeps it.
    void setStacking(const QList<xcb_window_t> &bottomToTop);
    void setActive(xcb_window_t window);
    void destroy(xcb_window_t window);
    void move(xcb_window_t window, const QRect &bounds);
    // Waits until the server has processed every request sent so far.
    void sync();

private:
    xcb_atom_t atom(const QByteArray &name);
    void setWindowProperty(
        xcb_window_t window, const QByteArray &name, xcb_atom_t type, const QList<quint32> &values);

    xcb_connection_t *m_connection = nullptr;
    xcb_screen_t *m_screen = nullptr;
};
