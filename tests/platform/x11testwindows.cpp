/*
 * Opens its own xcb connection in the constructor and leaves it null if that fails, so isConnected
 * reports false; every other method assumes a live connection. Each method that changes server
 * state ends with sync, so a test reading through another connection sees the change at once.
 * Every property is written in 32-bit format in replace mode, and atoms are interned by name on
 * each write.
 */
#include "x11testwindows.h"

#include <cstdlib>

X11TestWindows::X11TestWindows()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even when it fails, so it must still be
    // disconnected; m_connection then stays null.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
}

X11TestWindows::~X11TestWindows()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

xcb_atom_t X11TestWindows::atom(const QByteArray &name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, name.size(), name.constData()), nullptr);
    // A null reply gives XCB_ATOM_NONE instead of being dereferenced; std::free accepts the null
    // pointer.
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

void X11TestWindows::setWindowProperty(
    xcb_window_t window, const QByteArray &name, xcb_atom_t type, const QList<quint32> &values)
{
    // Replace mode makes each call overwrite the whole earlier value; for example, stacking {a, b}
    // and then {b} leaves just b.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom(name), type, 32,
        values.size(), values.constData());
}

xcb_window_t X11TestWindows::create(const WindowSetup &setup)
{
    const xcb_window_t window = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_screen->root, setup.bounds.x(),
        setup.bounds.y(), setup.bounds.width(), setup.bounds.height(), 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual, 0, nullptr);
    // The pid is written even when it is 0, so every created window carries _NET_WM_PID.
    setWindowProperty(window, "_NET_WM_PID", XCB_ATOM_CARDINAL, {quint32(setup.pid)});
    if (!setup.type.isEmpty())
        setWindowProperty(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, {atom(setup.type)});
    if (setup.hidden)
        setWindowProperty(window, "_NET_WM_STATE", XCB_ATOM_ATOM, {atom("_NET_WM_STATE_HIDDEN")});
    // An unmapped window still gets all its properties; only its visibility differs.
    if (setup.mapped)
        xcb_map_window(m_connection, window);
    sync();
    return window;
}

void X11TestWindows::setStacking(const QList<xcb_window_t> &bottomToTop)
{
    // Copies the window ids into the quint32 list that setWindowProperty takes.
    QList<quint32> values(bottomToTop.cbegin(), bottomToTop.cend());
    setWindowProperty(m_screen->root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW, values);
    sync();
}

void X11TestWindows::setActive(xcb_window_t window)
{
    setWindowProperty(m_screen->root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {window});
    sync();
}

void X11TestWindows::destroy(xcb_window_t window)
{
    xcb_destroy_window(m_connection, window);
    sync();
}

void X11TestWindows::move(xcb_window_t window, const QRect &bounds)
{
    // The values must follow the mask bits in ascending order (X, Y, WIDTH, HEIGHT); reordering
    // either side would misplace them.
    const uint32_t values[] = {uint32_t(bounds.x()), uint32_t(bounds.y()), uint32_t(bounds.width()),
        uint32_t(bounds.height())};
    xcb_configure_window(m_connection, window,
        XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
            | XCB_CONFIG_WINDOW_HEIGHT,
        values);
    sync();
}

void X11TestWindows::sync()
{
    // The server answers GetInputFocus only after handling every earlier request on this
    // connection; the reply itself is discarded.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}
