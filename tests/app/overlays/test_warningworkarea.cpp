// The warning panel on Qt's own X connection (with-xvfb.sh), where the test
// plays the window manager publishing the work area (_NET_WORKAREA).
#include "app/overlays/breakoverlaymodel.h"
#include "app/overlays/overlaywindowcontroller.h"
#include "app/overlays/prebreakwarningmodel.h"
#include "engine/breakengine.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/faketicker.h"
#include "shell/windowfactory.h"
#include "tempsettings.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QThread>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace
{

// Plays the window manager over a second X connection of its own, opened on the environment's
// display, and writes the work area to the first screen's root window, where Qt reads
// _NET_WORKAREA.
class WindowManager
{
public:
    WindowManager()
        : m_c(xcb_connect(nullptr, nullptr))
        , m_root(xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root)
    {
    }
    ~WindowManager() { xcb_disconnect(m_c); }

    void setWorkArea(const QRect &area)
    {
        static const char name[] = "_NET_WORKAREA";
        // The atom is interned on every call and its reply freed below; the property is replaced
        // whole with four 32-bit CARDINALs in x, y, width, height order.
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const uint32_t values[] = {uint32_t(area.x()), uint32_t(area.y()), uint32_t(area.width()),
            uint32_t(area.height())};
        xcb_change_property(
            m_c, XCB_PROP_MODE_REPLACE, m_root, atom->atom, XCB_ATOM_CARDINAL, 32, 4, values);
        std::free(atom);
        // A request with a reply makes a round trip, so the property change has reached the server
        // before this returns and Qt can then be waited on.
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }

private:
    xcb_connection_t *m_c;
    xcb_window_t m_root;
};

// Only the clock and ticker are set; the other services keep their defaults.
BreakEngineServices servicesOf(FakeClock &clock, FakeTicker &ticker)
{
    BreakEngineServices services;
    services.clock = &clock;
    services.ticker = &ticker;
    return services;
}

// Runs the event loop until `condition` holds or `ms` have passed.
bool within(int ms, const std::function<bool()> &condition)
{
    // The condition is tested before the deadline, so one already true returns at once; each pass
    // runs events for up to 10 ms, then sleeps 2 ms.
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

} // namespace

// A panel added to the desktop while the warning shows moves it within a
// second, as each later warning opens in the new work area; a panel the
// person dragged away stays where they put it.
TEST(WarningPanelOnX11, FollowsTheWorkAreaWithinASecond)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run through with-xvfb.sh";
    TempSettings settings;
    FakeClock clock;
    FakeTicker ticker;
    BreakEngine engine {servicesOf(clock, ticker)};
    QQmlEngine qml;
    qml.addImportPath(QStringLiteral("qrc:/qt/qml"));
    WindowFactory windows {&qml};
    OverlayWindowController controller {windows,
        [&](QObject *window) { return new BreakOverlayModel(engine, clock, window); },
        [&](QObject *window) { return new PreBreakWarningModel(engine, clock, window); }};
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect full = screen->geometry();
    WindowManager wm;
    wm.setWorkArea(full);
    // The run starts from a known state: the whole screen as work area, confirmed through Qt's
    // available geometry.
    ASSERT_TRUE(within(10000, [&] { return screen->availableGeometry() == full; }));

    // Home position: the right edge 10 px in from the area's exclusive right edge (right() + 1)
    // and the top 10 px below the area's top.
    const auto placedIn = [](QQuickWindow *panel, const QRect &area) {
        return panel->x() + panel->width() == area.right() + 1 - 10
            && panel->y() == area.top() + 10;
    };
    controller.showWarning();
    QQuickWindow *panel = controller.warningWindow();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(placedIn(panel, full));

    // First a 32 px strip along the top, then 48 px off the right edge; the panel already shown
    // must follow each within a second.
    for (const QRect &area : {full.adjusted(0, 32, 0, 0), full.adjusted(0, 0, -48, 0)}) {
        SCOPED_TRACE(area.top());
        wm.setWorkArea(area);
        EXPECT_TRUE(within(1000, [&] { return placedIn(panel, area); }))
            << "at " << panel->x() << "," << panel->y();
    }

    controller.hideWarning();
    // A panel made after the area changed opens straight in it.
    const QRect topPanel = full.adjusted(0, 40, 0, 0);
    wm.setWorkArea(topPanel);
    ASSERT_TRUE(within(1000, [&] { return screen->availableGeometry() == topPanel; }));
    controller.showWarning();
    panel = controller.warningWindow();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(placedIn(panel, topPanel));

    panel->setPosition(100, 300);
    wm.setWorkArea(full);
    ASSERT_TRUE(within(1000, [&] { return screen->availableGeometry() == full; }));
    // One more event pass after Qt has the new area lets any pending move run before the position
    // is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->position(), QPoint(100, 300));
    controller.hideWarning();
}
