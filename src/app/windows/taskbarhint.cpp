/*
 * Adds the skip-taskbar and skip-pager states to a window's _NET_WM_STATE property over Qt's X11
 * connection. It interns the three atom names, reads the current state list and appends whichever
 * of the two states are missing. It then writes the whole list back and flushes, so the request is
 * sent before the window is mapped.
 */
#include "app/windows/taskbarhint.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <vector>

namespace
{

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    // only_if_exists is 0, so the server creates a missing atom; NONE comes back only when no
    // reply arrives.
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
    // Blocks for the round trip; the error pointer is null, so a failed request just yields no
    // reply.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
}

} // namespace

void TaskbarHint::skipTaskbar(QWindow &window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Off X11, or without a connection, the call has no effect.
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    // winId() creates the native window if the QWindow has none yet.
    const auto id = static_cast<xcb_window_t>(window.winId());

    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t skipPager = internAtom(connection, "_NET_WM_STATE_SKIP_PAGER");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE || skipPager == XCB_ATOM_NONE)
        return;
    // Keep whatever states are there already; a window shown again must not
    // collect duplicates.
    std::vector<xcb_atom_t> states;
    const xcb_get_property_cookie_t cookie
        = xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            // The value length is in bytes, so dividing by 4 counts atoms: 12 bytes give three
            // states.
            states.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
    }
    for (const xcb_atom_t wanted : {skipTaskbar, skipPager}) {
        if (std::find(states.begin(), states.end(), wanted) == states.end())
            states.push_back(wanted);
    }
    // Replace mode writes the merged list: a window holding _NET_WM_STATE_ABOVE ends with ABOVE,
    // SKIP_TASKBAR, SKIP_PAGER.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
        static_cast<uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}
