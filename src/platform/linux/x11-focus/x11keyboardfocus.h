#pragma once

#include "platform/keyboardfocus.h"

#include <xcb/xproto.h>

#include <memory>
#include <optional>

class X11Connection;

// The keyboard focus of an X11 desktop. With an EWMH window manager the
// focused window is its _NET_ACTIVE_WINDOW and focus is handed over by asking
// it to activate a window (a _NET_ACTIVE_WINDOW message that says a pager
// sends it, which focus-stealing prevention lets through, stamped with the
// time of the person's last press in our windows, or before any with the
// server's time, fetched first); without one, the server's input focus is
// read and set directly. A window of ours that loses the focus is reported
// at once (focusLost), with what took it: another client's grab, a window
// that bypasses the window manager, or an ordinary window.
//
// Works on Qt's own X connection (through the shared X11Connection, which
// must outlive it), so a request follows the unmapping of a window hidden
// just before it. Whether a window manager runs and which window it made
// active come from the connection's caches: asking again while nothing
// changed costs no round trip; windowsChanged follows the root's
// _NET_ACTIVE_WINDOW and _NET_CLIENT_LIST. Main thread.
class X11KeyboardFocus final : public KeyboardFocus
{
    Q_OBJECT
public:
    // Nothing when the application does not run on X11.
    static std::unique_ptr<X11KeyboardFocus> create(X11Connection &connection);

    WindowId focusedWindow() override;
    bool isWindowShown(WindowId window) override;
    void focusWindow(WindowId window) override;
    void focusUnmanagedWindow(WindowId window) override;
    QList<WindowId> managedWindows() override;
    quint32 lastInputTime() override;

private:
    explicit X11KeyboardFocus(X11Connection &connection);
    // A live EWMH window manager that publishes _NET_ACTIVE_WINDOW.
    bool hasActivatingWindowManager();
    std::optional<xcb_window_t> windowProperty(xcb_window_t window, xcb_atom_t property);
    bool readWindowManager();
    void askToActivate(xcb_window_t window, xcb_timestamp_t time);
    // What has the keyboard now that one of ours lost it without a grab.
    Taker takerOfFocus();
    // A top-level window that bypasses the window manager and shows on screen.
    bool isShownUnmanaged(xcb_window_t window);

    X11Connection &m_x;
    xcb_atom_t m_check = XCB_ATOM_NONE;
    xcb_atom_t m_supported = XCB_ATOM_NONE;
    xcb_atom_t m_active = XCB_ATOM_NONE;
    // Read again after the root window's check or supported list changes.
    std::optional<bool> m_activatingWindowManager;
    xcb_window_t m_checkWindow = XCB_WINDOW_NONE;
};
