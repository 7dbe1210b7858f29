#pragma once

#include "platform/taskbarhint.h"

#include <xcb/xproto.h>

class X11Connection;

// TaskbarHint for an EWMH window manager: a _NET_WM_STATE request to add
// _SKIP_TASKBAR and _SKIP_PAGER, sent to the root window on Qt's own
// connection (the shared X11Connection, which must outlive it). The request
// follows the window's map request on that connection, so the window manager
// manages the window before it reads the request. Main thread.
class X11TaskbarHint final : public TaskbarHint
{
public:
    explicit X11TaskbarHint(X11Connection &connection);

    void skipTaskbar(quint64 window) override;

private:
    X11Connection &m_x;
    xcb_atom_t m_state = XCB_ATOM_NONE;
    xcb_atom_t m_skipTaskbar = XCB_ATOM_NONE;
    xcb_atom_t m_skipPager = XCB_ATOM_NONE;
};
