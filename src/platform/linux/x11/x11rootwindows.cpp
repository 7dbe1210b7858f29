/*
 * Caches the three window lists the window manager keeps on the root window, reading each with one
 * GetProperty on first request. A PropertyNotify for a list's atom clears that cache entry and
 * then emits the list's signal, so a slot that asks again reads fresh data. m_atoms and m_lists
 * are indexed by List, so the order of listAtomNames must match the enum.
 */
#include "platform/linux/x11/x11rootwindows.h"

#include "platform/linux/x11/x11connection.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace
{
const QByteArray listAtomNames[]
    = {"_NET_ACTIVE_WINDOW", "_NET_CLIENT_LIST", "_NET_CLIENT_LIST_STACKING"};
} // namespace

X11RootWindows::X11RootWindows(X11Connection &connection)
    : m_x(connection)
{
    if (!m_x.isConnected())
        return;
    m_x.preloadAtoms(QByteArrayList(std::begin(listAtomNames), std::end(listAtomNames)));
    // The preload has interned all three, so these calls only look them up.
    for (int i = 0; i < ListCount; ++i)
        m_atoms[i] = m_x.atom(listAtomNames[i]);
    connect(
        &m_x, &X11Connection::rootPropertyChanged, this, &X11RootWindows::onRootPropertyChanged);
}

xcb_window_t X11RootWindows::activeWindow()
{
    const QList<xcb_window_t> &active = list(Active);
    // _NET_ACTIVE_WINDOW holds at most one id; an empty or unset list means none.
    return active.isEmpty() ? xcb_window_t(XCB_WINDOW_NONE) : active.constFirst();
}

QList<xcb_window_t> X11RootWindows::clientList()
{
    return list(Clients);
}

QList<xcb_window_t> X11RootWindows::stackingList()
{
    return list(Stacking);
}

// A change made before the read and reported after it only costs one more
// read; none made after it can be missed, since Qt selected the root's
// property changes before anything of ours ran.
QList<xcb_window_t> X11RootWindows::list(List which)
{
    if (m_lists[which])
        return *m_lists[which];
    QList<xcb_window_t> windows;
    xcb_connection_t *const c = m_x.handle();
    if (c && m_atoms[which] != XCB_ATOM_NONE) {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(c,
            xcb_get_property(c, 0, m_x.root(), m_atoms[which], XCB_ATOM_WINDOW, 0, 4096), nullptr);
        if (reply && reply->format == 32) {
            const auto *ids = static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
            // The length is in bytes: 12 bytes give three ids.
            const int count = xcb_get_property_value_length(reply) / 4;
            for (int i = 0; i < count; ++i) {
                // Zero entries are dropped, so callers never see XCB_WINDOW_NONE in a list.
                if (ids[i] != XCB_WINDOW_NONE)
                    windows.append(ids[i]);
            }
        }
        std::free(reply);
    }
    // An unset property or failed read is cached as empty until its notice arrives; disconnected,
    // nothing is cached.
    if (c)
        m_lists[which] = windows;
    return windows;
}

void X11RootWindows::onRootPropertyChanged(quint32 property)
{
    for (int i = 0; i < ListCount; ++i) {
        if (property != m_atoms[i])
            continue;
        // Cleared before the signal, so listeners read the new value.
        m_lists[i].reset();
        switch (List(i)) {
        case Active:
            emit activeWindowChanged();
            break;
        case Clients:
            emit clientListChanged();
            break;
        case Stacking:
            emit stackingListChanged();
            break;
        case ListCount:
            break;
        }
    }
}
