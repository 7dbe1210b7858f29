/*
 * Caches raw property values per window and property. fetch() pipelines a GetProperty for every
 * pair not cached yet, selecting property and structure events on each window the first time it is
 * seen. A PropertyNotify drops that one value and emits changed(); a DestroyNotify drops all of
 * the window's values and emits changed() for each, so users rename the window. Windows that left
 * the client list are forgotten lazily, at the first fetch after clientListChanged.
 */
#include "platform/linux/x11/x11windowproperties.h"

#include "platform/linux/x11/x11connection.h"
#include "platform/linux/x11/x11rootwindows.h"

#include <QSet>

#include <xcb/xcb.h>

#include <cstdlib>

namespace
{
// Enough for any id, class, type or state list; longer values are cut.
constexpr uint32_t maxLongs = 256;
} // namespace

X11WindowProperties::X11WindowProperties(X11Connection &connection)
    : m_x(connection)
{
    if (!m_x.isConnected())
        return;
    connect(&m_x, &X11Connection::windowPropertyChanged, this,
        &X11WindowProperties::onWindowPropertyChanged);
    connect(&m_x.rootWindows(), &X11RootWindows::clientListChanged, this,
        [this] { m_clientListChanged = true; });
    // Its id may come back as another window's: whoever named it names it
    // again.
    connect(&m_x, &X11Connection::windowDestroyed, this, [this](quint32 window) {
        // Signals go out only for properties that were cached, since no one else read this window.
        const QList<xcb_atom_t> properties = m_windows.take(window).keys();
        for (const xcb_atom_t property : properties)
            emit changed(window, property);
    });
}

void X11WindowProperties::fetch(
    const QList<xcb_window_t> &windows, const QList<xcb_atom_t> &properties)
{
    xcb_connection_t *const c = m_x.handle();
    if (!c)
        return;
    if (m_clientListChanged)
        forgetWindowsGone();
    struct Pending {
        xcb_window_t window;
        xcb_atom_t property;
        xcb_get_property_cookie_t cookie;
    };
    QList<Pending> pending;
    for (const xcb_window_t window : windows) {
        if (window == XCB_WINDOW_NONE)
            continue;
        auto known = m_windows.find(window);
        if (known == m_windows.end()) {
            m_x.watchProperties(window);
            // The empty entry marks the window as watched, so later fetches don't select events
            // again.
            known = m_windows.insert(window, {});
        }
        for (const xcb_atom_t property : properties) {
            // Properties whose atom the server refused are never asked.
            if (property == XCB_ATOM_NONE || known->contains(property))
                continue;
            pending.append({window, property,
                xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, maxLongs)});
        }
    }
    if (pending.isEmpty())
        return;
    ++m_roundTrips;
    for (const Pending &p : std::as_const(pending)) {
        Value value;
        // A failed read still caches a default Value, so the pair is not asked again until a
        // notice for it arrives.
        if (xcb_get_property_reply_t *reply = xcb_get_property_reply(c, p.cookie, nullptr)) {
            value.type = reply->type;
            value.format = reply->format;
            value.bytes = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                xcb_get_property_value_length(reply));
            std::free(reply);
        }
        m_windows[p.window].insert(p.property, value);
    }
}

X11WindowProperties::Value X11WindowProperties::value(
    xcb_window_t window, xcb_atom_t property) const
{
    // An unknown window or property yields a default Value.
    return m_windows.value(window).value(property);
}

QList<quint32> X11WindowProperties::numbers(xcb_window_t window, xcb_atom_t property) const
{
    const Value v = value(window, property);
    QList<quint32> values;
    // Only 32-bit values are decoded; 8 bytes give two numbers.
    if (v.format != 32)
        return values;
    const auto *data = reinterpret_cast<const quint32 *>(v.bytes.constData());
    values.reserve(v.bytes.size() / 4);
    for (qsizetype i = 0; i < v.bytes.size() / 4; ++i)
        values.append(data[i]);
    return values;
}

void X11WindowProperties::onWindowPropertyChanged(quint32 window, quint32 property)
{
    const auto known = m_windows.find(window);
    // A notice for a value no one fetched changes nothing and emits no signal.
    if (known == m_windows.end() || known->remove(property) == 0)
        return;
    emit changed(window, property);
}

void X11WindowProperties::forgetWindowsGone()
{
    m_clientListChanged = false;
    X11RootWindows &root = m_x.rootWindows();
    const QList<xcb_window_t> clients = root.clientList();
    QSet<xcb_window_t> current(clients.cbegin(), clients.cend());
    // The active window is kept even while absent from the client list.
    current.insert(root.activeWindow());
    m_windows.removeIf([&](const auto &entry) {
        if (current.contains(entry.key()))
            return false;
        // Our event selection is cleared before the entry goes, so a forgotten window stops
        // reporting.
        m_x.unwatchProperties(entry.key());
        return true;
    });
}
