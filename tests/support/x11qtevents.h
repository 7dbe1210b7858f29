#pragma once

#include "platform/linux/x11/x11connection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>

// For tests on Qt's own X connection (a QGuiApplication on the xcb platform):
// waits, within bounds, for what Qt reads on its own thread to be handled.
namespace X11QtEvents
{

// Runs the event loop until `condition` holds or 10 s have passed.
inline bool waitFor(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// Every event the server sent Qt's connection before this call has been
// handled once it returns true: a mark set on the root window from another
// connection comes after them, and is waited for through `x`.
inline bool handleEventsSentSoFar(X11Connection &x)
{
    static const char name[] = "_FARLOOK_TEST_EVENTS_MARK";
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t mark = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    bool seen = false;
    const QMetaObject::Connection watch = QObject::connect(&x, &X11Connection::rootPropertyChanged,
        [&seen, mark](quint32 property) { seen = seen || property == mark; });
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_change_property(c, XCB_PROP_MODE_APPEND, root, mark, XCB_ATOM_STRING, 8, 0, nullptr);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    const bool handled = waitFor([&seen] { return seen; });
    QObject::disconnect(watch);
    return handled;
}

// How many requests the code in `action` sent on Qt's connection: two
// requests without a reply bracket it, and their numbers tell.
inline unsigned requestsSentBy(X11Connection &x, const std::function<void()> &action)
{
    const unsigned before = xcb_no_operation(x.handle()).sequence;
    action();
    const unsigned after = xcb_no_operation(x.handle()).sequence;
    xcb_flush(x.handle());
    return after - before - 1;
}

} // namespace X11QtEvents
