// The break's hold on the keyboard on Qt's own X connection (with-xvfb.sh),
// where another client plays a window that opens during the break and the
// window manager that focuses it, a screen locker that grabs the keyboard, and
// a menu that bypasses the window manager.
#include "app/overlays/breakkeyboardhold.h"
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
#include "x11qtevents.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// Named: the X11 suite is built as one unit with the work-area test's helpers.
namespace holdtest
{

// Another client on the same server: it maps windows and focuses them as a
// window manager would, and grabs the keyboard as a screen locker does.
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
    // Opens a window (one that bypasses the window manager, as a menu or a
    // locker does, when `unmanaged`) and gives it the input focus.
    xcb_window_t openFocusedWindow(bool unmanaged = false)
    {
        const xcb_window_t window = xcb_generate_id(m_c);
        const uint32_t overrideRedirect = unmanaged ? 1 : 0;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, window, m_screen->root, 0, 0, 200, 100, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual, XCB_CW_OVERRIDE_REDIRECT,
            &overrideRedirect);
        xcb_map_window(m_c, window);
        sync();
        focus(window);
        return window;
    }
    void focus(xcb_window_t window)
    {
        xcb_set_input_focus(m_c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        sync();
    }
    xcb_window_t inputFocus()
    {
        xcb_get_input_focus_reply_t *reply
            = xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr);
        const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
        std::free(reply);
        return focus;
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

// A break on screen, its overlay with the keyboard, beside another client.
class BreakOnX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run through with-xvfb.sh";
        ASSERT_TRUE(focus);
        qml.addImportPath(QStringLiteral("qrc:/qt/qml"));
        controller.setKeyboardFocus(focus.get());
    }
    void TearDown() override
    {
        controller.tearDownBreakWindows();
        other.ungrabKeyboard();
    }

    void startBreak()
    {
        controller.buildBreakWindows();
        ASSERT_FALSE(controller.breakWindows().isEmpty());
        overlay = controller.breakWindows().constFirst();
        ASSERT_TRUE(X11QtEvents::waitFor([&] { return overlay->isActive(); }));
        ASSERT_EQ(other.inputFocus(), overlay->winId());
    }
    // Every focus change the other client made so far has been handled, and
    // what the break asked for in answer has reached the server.
    xcb_window_t focusAfterTheBreakAnswered()
    {
        EXPECT_TRUE(X11QtEvents::handleEventsSentSoFar(x));
        std::free(xcb_get_input_focus_reply(x.handle(), xcb_get_input_focus(x.handle()), nullptr));
        return other.inputFocus();
    }

    TempSettings settings;
    FakeClock clock;
    FakeTicker ticker;
    BreakEngine engine {servicesOf(clock, ticker)};
    QQmlEngine qml;
    WindowFactory windows {&qml};
    OverlayWindowController controller {windows,
        [&](QObject *window) { return new BreakOverlayModel(engine, clock, window); },
        [&](QObject *window) { return new PreBreakWarningModel(engine, clock, window); }};
    X11Connection x;
    const std::unique_ptr<X11KeyboardFocus> focus = X11KeyboardFocus::create(x);
    OtherClient other;
    QQuickWindow *overlay = nullptr;
};

} // namespace holdtest

using holdtest::BreakOnX11;

// A window that opens and is focused during a break gets the keyboard for no
// longer than the break takes to hear of it: the overlay takes it back. The
// break holds no grab, so a screen locker can grab the keyboard at any
// moment, and the break leaves it that grab.
TEST_F(BreakOnX11, TakesTheFocusBackFromAWindowOpenedInItAndLeavesTheKeyboardToALocker)
{
    startBreak();
    other.openFocusedWindow();
    EXPECT_EQ(focusAfterTheBreakAnswered(), overlay->winId())
        << "the overlay did not take the focus back";

    ASSERT_EQ(other.grabKeyboard(), XCB_GRAB_STATUS_SUCCESS) << "a locker could not lock";
    focusAfterTheBreakAnswered();
    holdtest::OtherClient third;
    EXPECT_EQ(third.grabKeyboard(), XCB_GRAB_STATUS_ALREADY_GRABBED) << "the locker lost its grab";
    other.ungrabKeyboard();
}

// With "lock the screen at break start" on but no lock coming (the request
// failed), the keys stay with the break as without the setting.
TEST_F(BreakOnX11, HoldsTheKeysWhenTheLockAtBreakStartDoesNotCome)
{
    Settings::setValue(SettingsKeys::lockOnBreakStart, true);
    startBreak();
    other.openFocusedWindow();
    EXPECT_EQ(focusAfterTheBreakAnswered(), overlay->winId());
}

// A locker that grabbed the keyboard as the break began keeps it, and the
// overlay has the focus once the locker is gone.
TEST_F(BreakOnX11, ALockerThatGrabbedBeforeTheBreakKeepsTheKeyboard)
{
    ASSERT_EQ(other.grabKeyboard(), XCB_GRAB_STATUS_SUCCESS);
    controller.buildBreakWindows();
    ASSERT_FALSE(controller.breakWindows().isEmpty());
    overlay = controller.breakWindows().constFirst();
    focusAfterTheBreakAnswered();
    holdtest::OtherClient third;
    EXPECT_EQ(third.grabKeyboard(), XCB_GRAB_STATUS_ALREADY_GRABBED);
    other.ungrabKeyboard();
    EXPECT_TRUE(X11QtEvents::waitFor([&] { return other.inputFocus() == overlay->winId(); }));
}

struct YieldCase {
    const char *name;
    bool unmanaged; // the window that takes the focus bypasses the window manager
    bool lockRequested; // the session was asked to lock first
};

class BreakOnX11Yields : public BreakOnX11, public ::testing::WithParamInterface<YieldCase>
{
};

// A menu's or a locker's own window, and any window once the session was
// asked to lock, keeps the focus it took.
TEST_P(BreakOnX11Yields, LeavesTheFocusWhereItWent)
{
    startBreak();
    if (GetParam().lockRequested)
        controller.yieldKeyboardToLocker();
    const xcb_window_t window = other.openFocusedWindow(GetParam().unmanaged);
    EXPECT_EQ(focusAfterTheBreakAnswered(), window);
}

INSTANTIATE_TEST_SUITE_P(Cases, BreakOnX11Yields,
    ::testing::Values(YieldCase {"WindowThatBypassesTheWindowManager", true, false},
        YieldCase {"AnyWindowOnceTheSessionIsAskedToLock", false, true}),
    [](const auto &info) { return std::string(info.param.name); });

// A client that takes the focus again each time is left with it after a few
// take-backs, instead of the two fighting for the rest of the break.
TEST_F(BreakOnX11, TakesTheFocusBackOnlyAFewTimesInARow)
{
    startBreak();
    const xcb_window_t window = other.openFocusedWindow();
    for (int i = 0; i < BreakKeyboardHold::kTakeBacks; ++i) {
        ASSERT_EQ(focusAfterTheBreakAnswered(), overlay->winId()) << "take-back " << i + 1;
        other.focus(window);
    }
    EXPECT_EQ(focusAfterTheBreakAnswered(), window);
}
