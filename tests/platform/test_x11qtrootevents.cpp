// Qt's X connection kept from the root window's property changes, on a
// private Xvfb (with-xvfb.sh) where the test plays the window manager; its
// own main, since it needs a QGuiApplication on the xcb platform.
#include "platform/linux/x11-qtroot/x11qtrootevents.h"
#include "platform/linux/x11/x11connection.h"
#include "platform/linux/x11/x11rootwindows.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <xcb/xcb.h>

namespace
{

bool waitFor(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return true;
}

std::string text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

// The events a connection selects on the root window.
uint32_t rootEventMask(xcb_connection_t *c)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_window_attributes_reply_t *reply
        = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr);
    const uint32_t mask = reply ? reply->your_event_mask : 0;
    std::free(reply);
    return mask;
}

xcb_connection_t *qtConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The window manager: the work area it publishes on the root window.
class WindowManager
{
public:
    WindowManager()
    {
        m_c = xcb_connect(nullptr, nullptr);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    ~WindowManager() { xcb_disconnect(m_c); }

    void setWorkArea(const QRect &area)
    {
        const uint32_t values[] = {uint32_t(area.x()), uint32_t(area.y()), uint32_t(area.width()),
            uint32_t(area.height())};
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_WORKAREA"),
            XCB_ATOM_CARDINAL, 32, 4, values);
        sync();
    }

private:
    void sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }
    xcb_atom_t atom(const char *name)
    {
        auto *reply = xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply->atom;
        std::free(reply);
        return a;
    }

    xcb_connection_t *m_c;
    xcb_window_t m_root;
};

// Qt keeps what else it selects on the root window; only property changes go.
TEST(X11QtRootEvents, QtStopsSelectingRootPropertyChangesAndKeepsItsOtherRootEvents)
{
    const uint32_t before = rootEventMask(qtConnection());
    ASSERT_TRUE(before & XCB_EVENT_MASK_PROPERTY_CHANGE) << "Qt selects them by itself";
    X11Connection x;
    X11QtRootEvents events(x.rootWindows());
    ASSERT_TRUE(events.isActive());
    EXPECT_EQ(rootEventMask(qtConnection()), before & ~uint32_t(XCB_EVENT_MASK_PROPERTY_CHANGE));
}

// The window manager moving a panel still reaches QScreen, which windows are
// placed by, once the root windows read their notices (each tick).
TEST(X11QtRootEvents, AWorkAreaChangeStillReachesTheScreensAvailableGeometry)
{
    X11Connection x;
    X11QtRootEvents events(x.rootWindows());
    ASSERT_TRUE(events.isActive());
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect full = screen->geometry();
    WindowManager wm;
    for (const QRect &area : {full.adjusted(0, 0, 0, -32), full.adjusted(48, 0, 0, 0), full}) {
        SCOPED_TRACE(area.y());
        wm.setWorkArea(area);
        x.rootWindows().readNotices();
        EXPECT_TRUE(waitFor([&] { return screen->availableGeometry() == area; }))
            << "available " << text(screen->availableGeometry()) << ", published " << text(area);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
