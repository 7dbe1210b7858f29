/*
 * Tests the controller that shows full-screen break windows, one per screen, and a small warning
 * panel, builds them hidden ahead of the deadline, rebuilds them when screens change, and asks a
 * KeyboardFocus for the keyboard. It also tests the locator that finds the focused window's
 * centre. The fixture wires the controller to a WindowFactory over a QQmlEngine and to two
 * factories that make a model for each window it creates. Tests run on two screens named L and R.
 * Several tests check window destruction through QPointer, so they first run deferred deletions
 * with flushDeletions.
 */
#include "app/overlays/breakoverlaymodel.h"
#include "app/overlays/focusedwindowlocator.h"
#include "app/overlays/overlaywindowcontroller.h"
#include "app/overlays/prebreakwarningmodel.h"
#include "engine/breakengine.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/fakedisplaylayout.h"
#include "platform/fake/fakekeyboardfocus.h"
#include "platform/fake/faketicker.h"
#include "platform/fake/fakeworkspace.h"
#include "shell/windowfactory.h"
#include "tempsettings.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// Fills engine services with pointers to the fixture's fake clock and ticker. Those members
// outlive the engine because they are declared before it.
BreakEngineServices servicesOf(FakeClock &clock, FakeTicker &ticker)
{
    BreakEngineServices services;
    services.clock = &clock;
    services.ticker = &ticker;
    return services;
}

// Members are constructed in declaration order, and that order is needed: clock and ticker before
// breakEngine, qml before windows, and windows and breakEngine before the controller that uses
// them.
class OverlayWindowControllerTest : public ::testing::Test
{
protected:
    // Adds the import path so QML modules in the resource tree under qrc:/qt/qml can be imported
    // when windows are created.
    OverlayWindowControllerTest() { qml.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    TempSettings settings;
    FakeClock clock;
    FakeTicker ticker;
    BreakEngine breakEngine {servicesOf(clock, ticker)};
    QQmlEngine qml;
    WindowFactory windows {&qml};
    // Each factory is handed the window being created and makes that window's model, passing the
    // window along with the engine and clock.
    OverlayWindowController controller {windows,
        [this](QObject *window) { return new BreakOverlayModel(breakEngine, clock, window); },
        [this](QObject *window) { return new PreBreakWarningModel(breakEngine, clock, window); }};
};

} // namespace

// One window per screen, with the primary first, each covering its screen, bypassing the window
// manager and staying on top. Only one of them accepts focus. Building again while windows exist
// changes nothing, and teardown empties the list and hides them.
TEST_F(OverlayWindowControllerTest, CoversEveryScreenPrimaryFirstAndBuildsOnlyFromAnEmptyList)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);

    controller.buildBreakWindows();
    const QList<QQuickWindow *> windows = controller.breakWindows();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->screen(), QGuiApplication::primaryScreen());
    for (QQuickWindow *window : windows) {
        EXPECT_EQ(window->geometry(), window->screen()->geometry());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->flags() & Qt::X11BypassWindowManagerHint);
        EXPECT_TRUE(window->flags() & Qt::WindowStaysOnTopHint);
    }
    // Exactly one overlay can take the keyboard, so Escape arrives somewhere.
    const auto focusable = std::count_if(windows.begin(), windows.end(),
        [](QQuickWindow *w) { return !(w->flags() & Qt::WindowDoesNotAcceptFocus); });
    EXPECT_EQ(focusable, 1);

    controller.buildBreakWindows();
    // The second build returns the very same window pointers.
    EXPECT_EQ(controller.breakWindows(), windows);

    controller.tearDownBreakWindows();
    EXPECT_TRUE(controller.breakWindows().isEmpty());
    for (QQuickWindow *window : windows)
        EXPECT_FALSE(window->isVisible());
}

TEST_F(OverlayWindowControllerTest, ReportsWhenEveryBreakWindowHasDrawn)
{
    QSignalSpy exposed(&controller, &OverlayWindowController::breakWindowsExposed);
    controller.buildBreakWindows();
    // breakWindowsExposed fires once, after the build's windows have drawn; the wait allows up to
    // 5 s for that.
    ASSERT_TRUE(exposed.wait(5000));
    EXPECT_EQ(exposed.count(), 1);
}

TEST_F(OverlayWindowControllerTest, WarningPanelSitsTopRightOfThePrimaryWorkAreaAndIsShownOnce)
{
    controller.showWarning();
    QQuickWindow *panel = controller.warningWindow();
    ASSERT_NE(panel, nullptr);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is left + width - 1, so right() + 1 is the outer edge; the panel ends 10 px
    // inside it and starts 10 px below the top.
    EXPECT_EQ(panel->x() + panel->width(), area.right() + 1 - 10);
    EXPECT_EQ(panel->y(), area.top() + 10);
    EXPECT_TRUE(panel->flags() & Qt::WindowDoesNotAcceptFocus);

    // A dragged panel stays where the person put it.
    panel->setPosition(100, 200);
    // Showing an already shown panel keeps the window and leaves its dragged position alone.
    controller.showWarning();
    EXPECT_EQ(controller.warningWindow(), panel);
    EXPECT_EQ(panel->position(), QPoint(100, 200));

    controller.hideWarning();
    EXPECT_EQ(controller.warningWindow(), nullptr);
    // A second hide with no panel shown must do nothing.
    controller.hideWarning();
}

// The tray popover is a window the window manager stacks, and the panel is
// above all of them: while the popover is open the panel stands clear of it,
// and goes back to its place when it closes, unless the person dragged it.
TEST_F(OverlayWindowControllerTest, WarningPanelStandsClearOfTheOpenPopover)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A 352x520 popover 8 px from the right and 40 px below the top, which overlaps the panel's
    // home spot.
    const QRect topRightPopover(area.right() + 1 - 8 - 352, area.top() + 40, 352, 520);
    const auto clearOfIt = [](QQuickWindow *panel, const QRect &popover) {
        return !panel->geometry().intersects(popover);
    };

    controller.showWarning();
    QQuickWindow *panel = controller.warningWindow();
    ASSERT_NE(panel, nullptr);
    const QPoint home = panel->position();
    ASSERT_TRUE(panel->geometry().intersects(topRightPopover));

    // The panel moves beside the popover at the same height and stays within the work area.
    controller.keepWarningClearOf(topRightPopover);
    EXPECT_TRUE(clearOfIt(panel, topRightPopover));
    EXPECT_TRUE(area.contains(panel->geometry()));
    EXPECT_EQ(panel->y(), home.y()) << "beside the popover, at the same height";
    // The popover grows (its active-task row): the panel keeps clear of it.
    const QRect taller = topRightPopover.adjusted(-200, 0, 0, 300);
    controller.keepWarningClearOf(taller);
    EXPECT_TRUE(clearOfIt(panel, taller));
    // An empty rectangle means the popover closed, and the panel returns to its home.
    controller.keepWarningClearOf(QRect());
    EXPECT_EQ(panel->position(), home);

    // Dragged while aside: it stays where the person put it.
    controller.keepWarningClearOf(topRightPopover);
    panel->setPosition(300, 600);
    // A panel dragged while aside is left at the dragged spot when the popover closes.
    controller.keepWarningClearOf(QRect());
    EXPECT_EQ(panel->position(), QPoint(300, 600));
    controller.hideWarning();

    // A warning that begins while the popover is open shows clear of it, and
    // goes to its place when the popover closes.
    controller.keepWarningClearOf(topRightPopover);
    // The popover is already known here, so the first placement avoids it.
    controller.showWarning();
    panel = controller.warningWindow();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(clearOfIt(panel, topRightPopover));
    controller.keepWarningClearOf(QRect());
    EXPECT_EQ(panel->position(), home);
    controller.hideWarning();
}

// The two test screens: L 1920x1080 at 0,0 (primary) and R 1280x1024 at 1920,0.
TEST_F(OverlayWindowControllerTest, WarningOpensOnTheScreenOfTheFocusedWindow)
{
    struct Row {
        const char *scenario;
        std::optional<QPoint> focus;
        const char *screen;
    };
    // R spans x 1920..3199 and y 0..1023, so x = 1920 is R's first column and y = 1050 is below R
    // and on no screen, which falls back to the primary L, as does an unknown focus.
    const Row rows[] = {
        {"focused window on the right-hand screen", QPoint(2500, 400), "R"},
        {"focused window on the primary screen", QPoint(300, 300), "L"},
        {"centre on the seam belongs to the right", QPoint(1920, 10), "R"},
        {"centre below the shorter screen: on none", QPoint(2500, 1050), "L"},
        {"no focused window known", std::nullopt, "L"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.scenario);
        // The lambda captures the row by reference; showWarning calls it within this iteration,
        // while the row still exists.
        controller.setFocusLocator([&row] { return row.focus; });
        controller.showWarning();
        QQuickWindow *panel = controller.warningWindow();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->screen(), nullptr);
        EXPECT_EQ(panel->screen()->name(), QString::fromLatin1(row.screen));
        const QRect area = panel->screen()->availableGeometry();
        // The panel keeps its 10 px top-right inset on whichever screen it opens.
        EXPECT_EQ(panel->x() + panel->width(), area.right() + 1 - 10);
        EXPECT_EQ(panel->y(), area.top() + 10);
        controller.hideWarning();
    }
}

TEST(FocusedWindowLocator, CentreOfTheFrontApplicationsFrontWindow)
{
    FakeWorkspace workspace;
    FakeDisplayLayout layout;
    // A locator built from fakes; it yields nothing until both a front application and a front
    // window for its process id are known.
    const auto locate = FocusedWindowLocator::fromDesktop(&workspace, &layout);
    EXPECT_EQ(locate(), std::nullopt) << "no front application";

    workspace.setFrontmost(RunningApp {QStringLiteral("code"), QStringLiteral("Code"), 42});
    EXPECT_EQ(locate(), std::nullopt) << "front application without a window";

    layout.setFrontWindow(42, QRect(2000, 100, 800, 600));
    // QRect::center of (2000, 100, 800, 600) is ((2000+2799)/2, (100+699)/2) = (2399, 399).
    EXPECT_EQ(locate(), QPoint(2399, 399));

    workspace.setFrontmost(RunningApp {QStringLiteral("x"), QString(), 0});
    // A process id of 0 gives no window, and so does a locator with no display layout.
    EXPECT_EQ(locate(), std::nullopt) << "no process id";
    EXPECT_EQ(FocusedWindowLocator::fromDesktop(&workspace, nullptr)(), std::nullopt);
}

// While observing, a screen change builds the windows even from an empty list; the rebuild happens
// later in the event loop, hence QTRY. After observation stops, no change builds anything.
TEST_F(OverlayWindowControllerTest, ScreenChangesRebuildOnlyWhileObservedEvenFromAnEmptyList)
{
    // A break that began with no display: observed, but nothing built yet.
    controller.observeScreenChanges();
    ASSERT_TRUE(controller.breakWindows().isEmpty());
    Q_EMIT qGuiApp->screenAdded(QGuiApplication::primaryScreen());
    Q_EMIT qGuiApp->screenAdded(QGuiApplication::primaryScreen());
    QTRY_COMPARE(controller.breakWindows().size(), 2);
    const QList<QQuickWindow *> first = controller.breakWindows();

    controller.stopObservingScreenChanges();
    controller.tearDownBreakWindows();
    Q_EMIT qGuiApp->screenAdded(QGuiApplication::primaryScreen());
    // Gives any deferred rebuild 400 ms to run, so the empty list proves none happened.
    QTest::qWait(400);
    EXPECT_TRUE(controller.breakWindows().isEmpty());
}

// Runs with an unmanaged, then a managed keyboard overlay, against a fake desktop that records
// each focus request. The editor holds the focus before the break.
TEST_F(OverlayWindowControllerTest, BreakKeepsTheKeyboardAcrossRebuildsAndGivesItBackAtItsEnd)
{
    constexpr KeyboardFocus::WindowId editor = 0x1200007;
    for (const bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "managed overlay" : "unmanaged overlay");
        FakeKeyboardFocus desktop;
        desktop.setShown(editor, true);
        desktop.setFocused(editor);
        controller.setKeyboardFocus(&desktop);
        controller.setKeyboardOverlayManaged(managed);

        controller.buildBreakWindows();
        controller.observeScreenChanges();
        ASSERT_EQ(controller.breakWindows().size(), 2);
        const auto keyboardWindows = [this] {
            QList<QQuickWindow *> found;
            for (QQuickWindow *window : controller.breakWindows()) {
                if (!(window->flags() & Qt::WindowDoesNotAcceptFocus))
                    found.append(window);
            }
            return found;
        };
        ASSERT_EQ(keyboardWindows().size(), 1);
        QQuickWindow *overlay = keyboardWindows().first();
        // Only a managed overlay is activated through the window manager, and
        // only it is left to the window manager at all.
        EXPECT_EQ(bool(overlay->flags() & Qt::X11BypassWindowManagerHint), !managed);
        EXPECT_EQ(bool(overlay->windowStates() & Qt::WindowFullScreen), managed);
        // Only the managed overlay is requested at build time; an unmanaged one makes no request
        // then.
        const QList<KeyboardFocus::WindowId> held = managed
            ? QList<KeyboardFocus::WindowId> {overlay->winId()}
            : QList<KeyboardFocus::WindowId> {};
        EXPECT_EQ(desktop.requests(), held);
        for (QQuickWindow *window : controller.breakWindows()) {
            if (window != overlay) {
                EXPECT_TRUE(window->flags() & Qt::X11BypassWindowManagerHint);
            }
        }

        // A display change mid-break: the new overlay holds the keyboard, the
        // editor is not handed it yet.
        desktop.setFocused(managed ? overlay->winId() : 0);
        Q_EMIT qGuiApp->primaryScreenChanged(QGuiApplication::primaryScreen());
        QTRY_VERIFY(!controller.breakWindows().contains(overlay));
        ASSERT_EQ(controller.breakWindows().size(), 2);
        // The rebuild replaced the keyboard overlay, and the editor was not asked for in between.
        EXPECT_FALSE(desktop.requests().contains(editor));

        controller.stopObservingScreenChanges();
        controller.tearDownBreakWindows();
        // A managed overlay leaves it to the window manager, whose focus order
        // also knows windows the X server does not (a compositor's own).
        EXPECT_EQ(desktop.requests().count(editor), managed ? 0 : 1);
        if (!managed) {
            EXPECT_EQ(desktop.requests().last(), editor);
        }
        // The fake desktop dies at the end of each pass, so the controller is detached from it
        // first.
        controller.setKeyboardFocus(nullptr);
    }
}

TEST_F(OverlayWindowControllerTest, ManagedOverlayIsActivatedAgainWhileTheWindowManagerIgnoresIt)
{
    constexpr KeyboardFocus::WindowId editor = 0x1200007;
    FakeKeyboardFocus desktop;
    desktop.setShown(editor, true);
    desktop.setFocused(editor);
    controller.setKeyboardFocus(&desktop);
    controller.setKeyboardOverlayManaged(true);

    controller.buildBreakWindows();
    ASSERT_EQ(desktop.requests().size(), 1);
    // The single request at build is for the overlay's window id.
    const KeyboardFocus::WindowId overlay = desktop.requests().first();
    // The window manager ignored it: the window had not drawn yet.
    desktop.setFocused(editor);
    // The fake still reports the editor as focused, so the controller repeats the request for the
    // overlay.
    QTRY_COMPARE(desktop.requests().size(), 2);
    EXPECT_EQ(desktop.requests().last(), overlay);
    // Now active: nothing more is asked.
    QTest::qWait(700);
    EXPECT_EQ(desktop.requests().size(), 2);

    controller.tearDownBreakWindows();
    // Teardown of a managed overlay does not request the editor.
    EXPECT_FALSE(desktop.requests().contains(editor));
    controller.setKeyboardFocus(nullptr);
}

namespace
{

// Finds the screen by name, or returns nullptr when none has it.
QScreen *screenNamed(const QString &name)
{
    const auto screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

// Keeps the order of the names, with nullptr for any unknown name.
QList<QScreen *> screensNamed(const QStringList &names)
{
    QList<QScreen *> screens;
    for (const QString &name : names)
        screens.append(screenNamed(name));
    return screens;
}

// Runs the deferred deletions of closed windows.
void flushDeletions()
{
    // Outside a running event loop processEvents alone does not carry out deleteLater, so the
    // deferred deletions are sent explicitly.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Prepared windows exist hidden with models already bound, and stay out of breakWindows and
// warningWindow until shown. Showing and building adopt them rather than creating new ones.
TEST_F(OverlayWindowControllerTest, PreparedWindowsAreHiddenUntilShownAndThenTheOnesOnScreen)
{
    controller.prepareBreakWindows();
    controller.prepareWarning();
    const QList<QQuickWindow *> prepared = controller.preparedBreakWindows();
    QQuickWindow *panel = controller.preparedWarning();
    ASSERT_EQ(prepared.size(), 2);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(controller.breakWindows().isEmpty());
    EXPECT_EQ(controller.warningWindow(), nullptr);
    for (QQuickWindow *window : prepared) {
        EXPECT_FALSE(window->isVisible());
        EXPECT_NE(window->property("model").value<QObject *>(), nullptr) << "model bound ahead";
    }
    EXPECT_FALSE(panel->isVisible());

    // Asking again keeps what is there.
    controller.prepareBreakWindows();
    controller.prepareWarning();
    EXPECT_EQ(controller.preparedBreakWindows(), prepared);
    EXPECT_EQ(controller.preparedWarning(), panel);

    controller.setFocusLocator([] { return std::optional<QPoint>(QPoint(2500, 400)); });
    controller.showWarning();
    EXPECT_EQ(controller.warningWindow(), panel);
    // The panel moves from prepared to shown; it is not held in both places.
    EXPECT_EQ(controller.preparedWarning(), nullptr);
    EXPECT_TRUE(panel->isVisible());
    // Placed when shown, on the screen of the focused window at that moment.
    EXPECT_EQ(panel->screen()->name(), QStringLiteral("R"));
    const QRect area = panel->screen()->availableGeometry();
    EXPECT_EQ(panel->x() + panel->width(), area.right() + 1 - 10);

    controller.buildBreakWindows();
    // The build adopts the prepared list as is and empties the prepared one.
    EXPECT_EQ(controller.breakWindows(), prepared);
    EXPECT_TRUE(controller.preparedBreakWindows().isEmpty());
    for (QQuickWindow *window : prepared)
        EXPECT_TRUE(window->isVisible());
}

// Discarding destroys both prepared break windows and the prepared panel. The earlier panel that
// was shown and hidden is also gone after flushing.
TEST_F(OverlayWindowControllerTest, DiscardingDestroysWhatWasPreparedAndNothingShown)
{
    controller.showWarning();
    QPointer<QQuickWindow> shownPanel = controller.warningWindow();
    controller.hideWarning();
    controller.prepareWarning();
    controller.prepareBreakWindows();
    QList<QPointer<QQuickWindow>> prepared;
    for (QQuickWindow *window : controller.preparedBreakWindows())
        prepared.append(window);
    prepared.append(controller.preparedWarning());
    ASSERT_EQ(prepared.size(), 3);

    controller.discardPreparedWindows();
    flushDeletions();
    EXPECT_TRUE(controller.preparedBreakWindows().isEmpty());
    EXPECT_EQ(controller.preparedWarning(), nullptr);
    for (const QPointer<QQuickWindow> &window : prepared)
        EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(shownPanel.isNull());
    // A second discard with nothing prepared is harmless.
    controller.discardPreparedWindows();

    // Nothing prepared: the break is built at once, as before.
    controller.buildBreakWindows();
    EXPECT_EQ(controller.breakWindows().size(), 2);
}

// The displays may change between the windows' preparation and the deadline:
// at the deadline there is one window per display then present, reusing a
// prepared one only for the same display, and the rest is destroyed.
TEST_F(OverlayWindowControllerTest, PreparedWindowsFollowTheScreensAtTheDeadline)
{
    struct Row {
        const char *scenario;
        QStringList preparedFor;
        QStringList atDeadline;
        int reused;
    };
    // For each row: the screens at preparation, the screens at the deadline, and how many prepared
    // windows should be reused.
    const Row rows[] = {
        {"unchanged", {"L", "R"}, {"L", "R"}, 2},
        {"a display removed", {"L", "R"}, {"L"}, 1},
        {"a display added", {"L"}, {"L", "R"}, 1},
        {"the primary display changed", {"L", "R"}, {"R", "L"}, 2},
        {"every display gone", {"L", "R"}, {}, 0},
        {"a different display", {"L"}, {"R"}, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.scenario);
        QList<QScreen *> screens = screensNamed(row.preparedFor);
        // The lambda captures `screens` by reference, so the reassignment before the build changes
        // what the controller sees at the deadline.
        controller.setScreenSource([&screens] { return screens; });
        controller.prepareBreakWindows();
        const QList<QQuickWindow *> prepared = controller.preparedBreakWindows();
        ASSERT_EQ(prepared.size(), row.preparedFor.size());
        QList<QPointer<QQuickWindow>> watched(prepared.begin(), prepared.end());

        screens = screensNamed(row.atDeadline);
        controller.buildBreakWindows();
        const QList<QQuickWindow *> shown = controller.breakWindows();
        ASSERT_EQ(shown.size(), row.atDeadline.size());
        int reused = 0;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            // Shown windows follow the order of the screen list at the deadline.
            EXPECT_EQ(shown[i]->screen(), screens[i]);
            EXPECT_EQ(shown[i]->geometry(), screens[i]->geometry());
            EXPECT_TRUE(shown[i]->isVisible());
            reused += prepared.contains(shown[i]) ? 1 : 0;
        }
        EXPECT_EQ(reused, row.reused);
        if (!shown.isEmpty()) {
            const auto focusable = std::count_if(shown.begin(), shown.end(),
                [](QQuickWindow *w) { return !(w->flags() & Qt::WindowDoesNotAcceptFocus); });
            EXPECT_EQ(focusable, 1);
        }
        EXPECT_TRUE(controller.preparedBreakWindows().isEmpty());
        flushDeletions();
        const auto left = std::count_if(watched.begin(), watched.end(),
            [](const QPointer<QQuickWindow> &w) { return !w.isNull(); });
        // After flushing, only the reused windows survive; every prepared window not shown is
        // destroyed.
        EXPECT_EQ(left, row.reused) << "prepared windows not shown are destroyed";

        // Teardown and flush after each row, so the next row starts with nothing built.
        controller.tearDownBreakWindows();
        flushDeletions();
    }
}

// Prepared windows live through the warning's seconds hidden while their
// models change every tick (and what those changes removed is deleted); shown
// when due, they must lay out and draw as fresh ones.
TEST_F(OverlayWindowControllerTest, PreparedWindowsWhoseModelsChangedWhileHiddenShowIntact)
{
    breakEngine.start();
    // At 1195 s the engine is in the warning, 5 s before the 1200 s break, and the windows are
    // prepared then.
    clock.advance(1195);
    breakEngine.tick(clock.now());
    controller.prepareWarning();
    controller.prepareBreakWindows();
    // Four 1 s ticks while hidden, each followed by a flush, so the model changes and their
    // deletions happen before the windows are shown.
    for (int i = 0; i < 4; ++i) {
        clock.advance(1);
        breakEngine.tick(clock.now());
        flushDeletions();
    }
    // The panel waited hidden the same way.
    QSignalSpy panelExposed(&controller, &OverlayWindowController::warningWindowExposed);
    controller.showWarning();
    ASSERT_TRUE(panelExposed.wait(5000));
    controller.hideWarning();
    // Dismissing the warning and ticking to 1200 s begins the break.
    breakEngine.dismissPreBreakWarning();
    flushDeletions();
    clock.advance(1);
    breakEngine.tick(clock.now());
    ASSERT_EQ(breakEngine.stateKind(), BreakState::Kind::onBreak);
    flushDeletions();

    controller.buildBreakWindows();
    QSignalSpy exposed(&controller, &OverlayWindowController::breakWindowsExposed);
    ASSERT_TRUE(exposed.wait(5000));
    ASSERT_EQ(controller.breakWindows().size(), 2);
    for (QQuickWindow *window : controller.breakWindows()) {
        ASSERT_FALSE(window->contentItem()->childItems().isEmpty());
        // The first content child fills the window, which shows layout ran normally for the
        // previously hidden windows.
        EXPECT_EQ(window->contentItem()->childItems().first()->size(), QSizeF(window->size()));
    }
}
