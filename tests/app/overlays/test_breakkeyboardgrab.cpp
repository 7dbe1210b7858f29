// The break's hold on the keyboard on Qt's own X connection (with-xvfb.sh),
// where another client plays a window that opens during the break and the
// window manager that focuses it.
#include "app/overlays/breakoverlaymodel.h"
#include "app/overlays/overlaywindowcontroller.h"
#include "app/overlays/prebreakwarningmodel.h"
#include "config/settings.h"
#include "config/settingskeys.h"
#include "engine/breakengine.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/faketicker.h"
#include "platform/linux/x11-focus/x11keyboardfocus.h"
#include "platform/linux/x11/x11connection.h"
#include "shell/windowfactory.h"
#include "tempsettings.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QThread>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>

// Named: the X11 suite is built as one unit with the work-area test's helpers.
namespace grabtest
{

// Another client on the same server: it maps a window, focuses it as a window
// manager would, and tries to grab the keyboard.
class OtherClient
{
public:
    OtherClient()
        : m_c(xcb_connect(nullptr, nullptr))
        , m_screen(xcb_setup_roots_iterator(xcb_get_setup(m_c)).data)
    {
    }
    ~OtherClient() { xcb_disconnect(m_c); }

    uint8_t grabKeyboard()
    {
        xcb_grab_keyboard_reply_t *reply = xcb_grab_keyboard_reply(m_c,
            xcb_grab_keyboard(
                m_c, 0, m_screen->root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        const uint8_t status = reply ? reply->status : 0xff;
        std::free(reply);
        return status;
    }
    void ungrabKeyboard()
    {
        xcb_ungrab_keyboard(m_c, XCB_CURRENT_TIME);
        sync();
    }
    // Opens a window and gives it the input focus.
    void openFocusedWindow()
    {
        const xcb_window_t window = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, window, m_screen->root, 0, 0, 200, 100, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual, 0, nullptr);
        xcb_map_window(m_c, window);
        sync();
        xcb_set_input_focus(m_c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        sync();
    }

private:
    void sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    xcb_connection_t *m_c;
    xcb_screen_t *m_screen;
};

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
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

struct GrabCase {
    const char *name;
    bool keyboardGrabbedElsewhere; // another client holds a grab as the break starts
    bool locksScreen = false; // the break locks the screen, whose locker must grab
};

class BreakKeyboardOnX11 : public ::testing::TestWithParam<GrabCase>
{
};

} // namespace grabtest

using grabtest::BreakKeyboardOnX11;
using grabtest::GrabCase;

// A window that opens and is focused during a break gets no key: the overlay
// holds the keyboard (no other client can grab it) and takes the focus back.
// Where the grab is refused, taking the focus back is what keeps the keys.
// When the break is over, the keyboard is free again.
TEST_P(BreakKeyboardOnX11, KeepsTheKeyboardFromAWindowOpenedDuringTheBreak)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run through with-xvfb.sh";
    TempSettings settings;
    Settings::setValue(SettingsKeys::lockOnBreakStart, GetParam().locksScreen);
    FakeClock clock;
    FakeTicker ticker;
    BreakEngine engine {grabtest::servicesOf(clock, ticker)};
    QQmlEngine qml;
    qml.addImportPath(QStringLiteral("qrc:/qt/qml"));
    WindowFactory windows {&qml};
    OverlayWindowController controller {windows,
        [&](QObject *window) { return new BreakOverlayModel(engine, clock, window); },
        [&](QObject *window) { return new PreBreakWarningModel(engine, clock, window); }};
    X11Connection x;
    const std::unique_ptr<X11KeyboardFocus> focus = X11KeyboardFocus::create(x);
    controller.setKeyboardFocus(focus.get());
    grabtest::OtherClient other;
    if (GetParam().keyboardGrabbedElsewhere) {
        ASSERT_EQ(other.grabKeyboard(), XCB_GRAB_STATUS_SUCCESS);
    }

    controller.buildBreakWindows();
    ASSERT_FALSE(controller.breakWindows().isEmpty());
    QQuickWindow *overlay = controller.breakWindows().constFirst();
    ASSERT_TRUE(grabtest::within(10000, [&] { return overlay->isActive(); }));
    if (GetParam().keyboardGrabbedElsewhere) {
        EXPECT_FALSE(controller.isKeyboardGrabbed());
        other.ungrabKeyboard();
    } else if (GetParam().locksScreen) {
        EXPECT_FALSE(controller.isKeyboardGrabbed());
        EXPECT_EQ(other.grabKeyboard(), XCB_GRAB_STATUS_SUCCESS) << "a locker could not lock";
        other.ungrabKeyboard();
    } else {
        ASSERT_TRUE(grabtest::within(10000, [&] { return controller.isKeyboardGrabbed(); }));
        EXPECT_EQ(other.grabKeyboard(), XCB_GRAB_STATUS_ALREADY_GRABBED);
    }

    other.openFocusedWindow();
    // Qt reports the focus leaving and coming back only through events; wait
    // for the loss, then for the overlay to have it again.
    grabtest::within(2000, [&] { return !overlay->isActive(); });
    EXPECT_TRUE(grabtest::within(10000, [&] { return overlay->isActive(); }))
        << "the overlay did not take the focus back";

    controller.tearDownBreakWindows();
    EXPECT_FALSE(controller.isKeyboardGrabbed());
    // Qt sends the release with its connection's next flush, from the event loop.
    EXPECT_TRUE(grabtest::within(10000, [&] {
        return other.grabKeyboard() == XCB_GRAB_STATUS_SUCCESS;
    })) << "the keyboard stayed grabbed after the break";
    other.ungrabKeyboard();
}

INSTANTIATE_TEST_SUITE_P(Cases, BreakKeyboardOnX11,
    ::testing::Values(GrabCase {"Grabbed", false},
        GrabCase {"RefusedAsAnotherClientHoldsOne", true},
        GrabCase {"LeftToTheScreenLockerWhenTheBreakLocks", false, true}),
    [](const auto &info) { return std::string(info.param.name); });
