#include "platform/linux/x11-focus/x11keyboardfocus.h"

#include "platform/linux/x11/x11atoms.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>
#include <utility>

Q_LOGGING_CATEGORY(lcX11Focus, "org.farlook.Farlook.X11Focus")

namespace
{

// _NET_ACTIVE_WINDOW's source indication: a pager, acting for the person.
constexpr uint32_t kSourcePager = 2;

template<typename Reply> struct FreeReply {
    void operator()(Reply *reply) const { std::free(reply); }
};
template<typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

} // namespace

std::unique_ptr<X11KeyboardFocus> X11KeyboardFocus::create(ServerTime serverTime)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    xcb_connection_t *connection = x11->connection();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return nullptr;
    return std::unique_ptr<X11KeyboardFocus>(
        new X11KeyboardFocus(connection, screen->root, std::move(serverTime)));
}

X11KeyboardFocus::X11KeyboardFocus(
    xcb_connection_t *connection, xcb_window_t root, ServerTime serverTime)
    : m_connection(connection)
    , m_root(root)
    , m_serverTime(std::move(serverTime))
{
}

xcb_atom_t X11KeyboardFocus::atom(const char *name)
{
    return internAtoms(m_connection, {QByteArray(name)}).value(0, XCB_ATOM_NONE);
}

std::optional<xcb_window_t> X11KeyboardFocus::windowProperty(
    xcb_window_t window, xcb_atom_t property)
{
    if (property == XCB_ATOM_NONE)
        return std::nullopt;
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection,
        xcb_get_property(m_connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_WINDOW
        || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
}

bool X11KeyboardFocus::hasActivatingWindowManager()
{
    const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
    // The check window names itself while its window manager runs; one left
    // behind by a window manager that died does not, or is gone.
    const std::optional<xcb_window_t> wm = windowProperty(m_root, check);
    if (!wm || *wm == XCB_WINDOW_NONE || windowProperty(*wm, check) != wm)
        return false;
    const xcb_atom_t active = atom("_NET_ACTIVE_WINDOW");
    const ReplyPtr<xcb_get_property_reply_t> supported(xcb_get_property_reply(m_connection,
        xcb_get_property(m_connection, 0, m_root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!supported || supported->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / 4;
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == active)
            return true;
    }
    return false;
}

KeyboardFocus::WindowId X11KeyboardFocus::focusedWindow()
{
    if (hasActivatingWindowManager())
        return windowProperty(m_root, atom("_NET_ACTIVE_WINDOW")).value_or(XCB_WINDOW_NONE);
    const ReplyPtr<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    // None and PointerRoot are 0 and 1: no window has the keyboard.
    if (!focus || focus->focus <= 1 || focus->focus == m_root)
        return 0;
    return focus->focus;
}

bool X11KeyboardFocus::isWindowShown(WindowId window)
{
    if (window == 0)
        return false;
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, xcb_window_t(window)), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

void X11KeyboardFocus::focusWindow(WindowId window)
{
    if (window == 0)
        return;
    const auto id = xcb_window_t(window);
    if (hasActivatingWindowManager()) {
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = atom("_NET_ACTIVE_WINDOW");
        message.data.data32[0] = kSourcePager;
        // A real time: Mutter logs a request stamped 0 as a buggy client's.
        message.data.data32[1] = m_serverTime ? m_serverTime() : XCB_CURRENT_TIME;
        message.data.data32[2] = XCB_WINDOW_NONE;
        xcb_send_event(m_connection, 0, m_root,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char *>(&message));
        qCDebug(lcX11Focus) << "asked the window manager to activate" << Qt::hex << id;
    } else {
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
        qCDebug(lcX11Focus) << "set the input focus to" << Qt::hex << id;
    }
    xcb_flush(m_connection);
}
