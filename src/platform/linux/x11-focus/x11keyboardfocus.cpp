#include "platform/linux/x11-focus/x11keyboardfocus.h"

#include "platform/linux/x11/x11connection.h"
#include "platform/linux/x11/x11rootwindows.h"
#include "platform/linux/x11/x11windowproperties.h"

#include <QLoggingCategory>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

Q_LOGGING_CATEGORY(lcX11Focus, "org.farlook.Farlook.X11Focus")

namespace
{

// _NET_ACTIVE_WINDOW's source indication: a pager, acting for the person.
constexpr uint32_t kSourcePager = 2;
// How far up from the focused window its top-level one is looked for.
constexpr int kMaxDepth = 8;

template<typename Reply> struct FreeReply {
    void operator()(Reply *reply) const { std::free(reply); }
};
template<typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

} // namespace

std::unique_ptr<X11KeyboardFocus> X11KeyboardFocus::create(X11Connection &connection)
{
    if (!connection.isConnected())
        return nullptr;
    return std::unique_ptr<X11KeyboardFocus>(new X11KeyboardFocus(connection));
}

X11KeyboardFocus::X11KeyboardFocus(X11Connection &connection)
    : m_x(connection)
{
    m_x.preloadAtoms({"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_ACTIVE_WINDOW"});
    m_check = m_x.atom("_NET_SUPPORTING_WM_CHECK");
    m_supported = m_x.atom("_NET_SUPPORTED");
    m_active = m_x.atom("_NET_ACTIVE_WINDOW");
    connect(&m_x, &X11Connection::ownWindowFocusLost, this, [this](quint32 window, bool grabbed) {
        Q_EMIT focusLost(window, grabbed ? Taker::grab : takerOfFocus());
    });
    connect(&m_x, &X11Connection::rootPropertyChanged, this, [this](quint32 property) {
        if (property == m_check || property == m_supported)
            m_activatingWindowManager.reset();
    });
    // The root's lists change as the window manager activates, manages and
    // forgets windows: Qt's connection reports each change anyway.
    X11RootWindows &lists = m_x.rootWindows();
    connect(&lists, &X11RootWindows::activeWindowChanged, this, &KeyboardFocus::windowsChanged);
    connect(&lists, &X11RootWindows::clientListChanged, this, &KeyboardFocus::windowsChanged);
    // The check window names itself while its window manager runs, and goes
    // with it (the cache reports its properties changed then).
    connect(&m_x.windowProperties(), &X11WindowProperties::changed, this,
        [this](quint32 window, quint32 property) {
            if (window == m_checkWindow && property == m_check)
                m_activatingWindowManager.reset();
        });
}

std::optional<xcb_window_t> X11KeyboardFocus::windowProperty(
    xcb_window_t window, xcb_atom_t property)
{
    xcb_connection_t *const c = m_x.handle();
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_WINDOW
        || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
}

bool X11KeyboardFocus::hasActivatingWindowManager()
{
    if (!m_activatingWindowManager)
        m_activatingWindowManager = readWindowManager();
    return *m_activatingWindowManager;
}

bool X11KeyboardFocus::readWindowManager()
{
    if (m_check == XCB_ATOM_NONE || m_active == XCB_ATOM_NONE)
        return false;
    const std::optional<xcb_window_t> wm = windowProperty(m_x.root(), m_check);
    m_checkWindow = wm.value_or(XCB_WINDOW_NONE);
    if (m_checkWindow == XCB_WINDOW_NONE)
        return false;
    // One left behind by a window manager that died does not name itself, or
    // is gone; its property is watched from here on.
    X11WindowProperties &cache = m_x.windowProperties();
    cache.fetch({m_checkWindow}, {m_check});
    const QList<quint32> named = cache.numbers(m_checkWindow, m_check);
    if (named.isEmpty() || named.constFirst() != m_checkWindow)
        return false;
    xcb_connection_t *const c = m_x.handle();
    const ReplyPtr<xcb_get_property_reply_t> supported(xcb_get_property_reply(
        c, xcb_get_property(c, 0, m_x.root(), m_supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!supported || supported->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / 4;
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == m_active)
            return true;
    }
    return false;
}

KeyboardFocus::WindowId X11KeyboardFocus::focusedWindow()
{
    if (hasActivatingWindowManager())
        return m_x.rootWindows().activeWindow();
    xcb_connection_t *const c = m_x.handle();
    const ReplyPtr<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // None and PointerRoot are 0 and 1: no window has the keyboard.
    if (!focus || focus->focus <= 1 || focus->focus == m_x.root())
        return 0;
    return focus->focus;
}

KeyboardFocus::Taker X11KeyboardFocus::takerOfFocus()
{
    xcb_connection_t *const c = m_x.handle();
    const ReplyPtr<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // The focus may be on a window inside the top-level one (a child of the
    // root), which is the one that bypasses the window manager or not.
    xcb_window_t window = focus ? focus->focus : xcb_window_t(XCB_WINDOW_NONE);
    for (int depth = 0; depth < kMaxDepth && window > 1 && window != m_x.root(); ++depth) {
        const ReplyPtr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!tree)
            return Taker::window;
        if (tree->parent == m_x.root())
            return isShownUnmanaged(window) ? Taker::unmanagedWindow : Taker::window;
        window = tree->parent;
    }
    return Taker::window;
}

bool X11KeyboardFocus::isShownUnmanaged(xcb_window_t window)
{
    xcb_connection_t *const c = m_x.handle();
    const auto attributesCookie = xcb_get_window_attributes(c, window);
    const auto geometryCookie = xcb_get_geometry(c, window);
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, attributesCookie, nullptr));
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, geometryCookie, nullptr));
    if (!attributes || !geometry || !attributes->override_redirect
        || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return false;
    // A window manager parks the focus on a hidden window of its own (off
    // screen, such as Mutter's at -100,-100) when it focuses no X window:
    // that one is no menu or locker.
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return geometry->x + geometry->width > 0 && geometry->y + geometry->height > 0
        && geometry->x < screen->width_in_pixels && geometry->y < screen->height_in_pixels;
}

bool X11KeyboardFocus::isWindowShown(WindowId window)
{
    if (window == 0)
        return false;
    xcb_connection_t *const c = m_x.handle();
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, xcb_window_t(window)), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

void X11KeyboardFocus::focusWindow(WindowId window)
{
    if (window == 0)
        return;
    xcb_connection_t *const c = m_x.handle();
    const auto id = xcb_window_t(window);
    if (!hasActivatingWindowManager()) {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
        xcb_flush(c);
        qCDebug(lcX11Focus) << "set the input focus to" << Qt::hex << id;
        return;
    }
    // A window manager takes a request without a time for a buggy client's:
    // before any press in our windows, the server's time now stands in.
    if (const xcb_timestamp_t time = m_x.userTime(); time != XCB_CURRENT_TIME)
        askToActivate(id, time);
    else
        m_x.fetchServerTime(this, [this, id](xcb_timestamp_t now) { askToActivate(id, now); });
}

void X11KeyboardFocus::askToActivate(xcb_window_t window, xcb_timestamp_t time)
{
    xcb_connection_t *const c = m_x.handle();
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = m_active;
    message.data.data32[0] = kSourcePager;
    message.data.data32[1] = time;
    message.data.data32[2] = XCB_WINDOW_NONE;
    xcb_send_event(c, 0, m_x.root(),
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&message));
    xcb_flush(c);
    qCDebug(lcX11Focus) << "asked the window manager to activate" << Qt::hex << window << "at"
                        << Qt::dec << time;
}

void X11KeyboardFocus::focusUnmanagedWindow(WindowId window)
{
    if (window == 0)
        return;
    xcb_connection_t *const c = m_x.handle();
    // The server's time now: a focus set with the time of our last event (as
    // Qt's activation does) is ignored when another client set it since.
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window), XCB_CURRENT_TIME);
    xcb_flush(c);
    qCDebug(lcX11Focus) << "set the input focus to our" << Qt::hex << window;
}

QList<KeyboardFocus::WindowId> X11KeyboardFocus::managedWindows()
{
    const QList<xcb_window_t> clients = m_x.rootWindows().clientList();
    return QList<WindowId>(clients.cbegin(), clients.cend());
}

quint32 X11KeyboardFocus::lastInputTime()
{
    return m_x.userTime();
}
