#pragma once

#include "platform/keyboardfocus.h"

#include <xcb/xproto.h>

#include <functional>
#include <memory>

// The keyboard focus of an X11 desktop. With an EWMH window manager the
// focused window is its _NET_ACTIVE_WINDOW and focus is handed over by asking
// it to activate a window (a _NET_ACTIVE_WINDOW message that says a pager
// sends it, which focus-stealing prevention lets through, stamped with the
// server's time now); without one, the server's input focus is read and set
// directly.
//
// Works on Qt's own X connection, so a request follows the unmapping of a
// window hidden just before it. One or two round trips per call; meant for
// the start and end of a break, not for polling. Main thread.
class X11KeyboardFocus final : public KeyboardFocus
{
    Q_OBJECT
public:
    // The server's time now (X11Connection::serverTime()).
    using ServerTime = std::function<xcb_timestamp_t()>;

    // Nothing when the application does not run on X11.
    static std::unique_ptr<X11KeyboardFocus> create(ServerTime serverTime);

    WindowId focusedWindow() override;
    bool isWindowShown(WindowId window) override;
    void focusWindow(WindowId window) override;

private:
    X11KeyboardFocus(xcb_connection_t *connection, xcb_window_t root, ServerTime serverTime);
    xcb_atom_t atom(const char *name);
    // A live EWMH window manager that publishes _NET_ACTIVE_WINDOW.
    bool hasActivatingWindowManager();
    std::optional<xcb_window_t> windowProperty(xcb_window_t window, xcb_atom_t property);

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    ServerTime m_serverTime;
};
