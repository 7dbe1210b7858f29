/*
 * Asks an EWMH window manager, through a client message to the root window, to keep a window off
 * the taskbar and pager; the atoms are resolved once, at construction.
 */
#include "platform/linux/x11-taskbar/x11taskbarhint.h"

#include "platform/linux/x11/x11connection.h"

#include <xcb/xcb.h>

namespace
{

constexpr uint32_t kAddState = 1; // _NET_WM_STATE_ADD
// EWMH source indication for a normal application.
constexpr uint32_t kSourceApplication = 1;

} // namespace

X11TaskbarHint::X11TaskbarHint(X11Connection &connection)
    : m_x(connection)
{
    m_x.preloadAtoms({"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    m_state = m_x.atom("_NET_WM_STATE");
    m_skipTaskbar = m_x.atom("_NET_WM_STATE_SKIP_TASKBAR");
    m_skipPager = m_x.atom("_NET_WM_STATE_SKIP_PAGER");
}

void X11TaskbarHint::skipTaskbar(quint64 window)
{
    // Without the _NET_WM_STATE atom the request means nothing, so nothing is sent.
    if (!m_x.isConnected() || window == 0 || m_state == XCB_ATOM_NONE)
        return;
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    message.type = m_state;
    // EWMH order: action, first state, second state, source.
    message.data.data32[0] = kAddState;
    message.data.data32[1] = m_skipTaskbar;
    message.data.data32[2] = m_skipPager;
    message.data.data32[3] = kSourceApplication;
    xcb_send_event(m_x.handle(), 0, m_x.root(),
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&message));
    // Flushed so the request leaves now.
    xcb_flush(m_x.handle());
}
