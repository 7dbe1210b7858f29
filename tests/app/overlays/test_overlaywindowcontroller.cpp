#include "app/overlays/breakoverlaymodel.h"
#include "app/overlays/focusedwindowlocator.h"
#include "app/overlays/overlaywindowcontroller.h"
#include "app/overlays/prebreakwarningmodel.h"
#include "engine/breakengine.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/fakedisplaylayout.h"
#include "platform/fake/faketicker.h"
#include "platform/fake/fakeworkspace.h"
#include "shell/windowfactory.h"
#include "tempsettings.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

BreakEngineServices servicesOf(FakeClock &clock, FakeTicker &ticker)
{
    BreakEngineServices services;
    services.clock = &clock;
    services.ticker = &ticker;
    return services;
}

class OverlayWindowControllerTest : public ::testing::Test
{
protected:
    OverlayWindowControllerTest() { qml.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    TempSettings settings;
    FakeClock clock;
    FakeTicker ticker;
    BreakEngine breakEngine {servicesOf(clock, ticker)};
    QQmlEngine qml;
    WindowFactory windows {&qml};
    OverlayWindowController controller {windows,
        [this](QObject *window) { return new BreakOverlayModel(breakEngine, clock, window); },
        [this](QObject *window) { return new PreBreakWarningModel(breakEngine, clock, window); }};
};

} // namespace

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
    ASSERT_TRUE(exposed.wait(5000));
    EXPECT_EQ(exposed.count(), 1);
}

TEST_F(OverlayWindowControllerTest, WarningPanelSitsTopRightOfThePrimaryWorkAreaAndIsShownOnce)
{
    controller.showWarning();
    QQuickWindow *panel = controller.warningWindow();
    ASSERT_NE(panel, nullptr);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(panel->x() + panel->width(), area.right() + 1 - 10);
    EXPECT_EQ(panel->y(), area.top() + 10);
    EXPECT_TRUE(panel->flags() & Qt::WindowDoesNotAcceptFocus);

    // A dragged panel stays where the person put it.
    panel->setPosition(100, 200);
    controller.showWarning();
    EXPECT_EQ(controller.warningWindow(), panel);
    EXPECT_EQ(panel->position(), QPoint(100, 200));

    controller.hideWarning();
    EXPECT_EQ(controller.warningWindow(), nullptr);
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
    const Row rows[] = {
        {"focused window on the right-hand screen", QPoint(2500, 400), "R"},
        {"focused window on the primary screen", QPoint(300, 300), "L"},
        {"centre on the seam belongs to the right", QPoint(1920, 10), "R"},
        {"centre below the shorter screen: on none", QPoint(2500, 1050), "L"},
        {"no focused window known", std::nullopt, "L"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.scenario);
        controller.setFocusLocator([&row] { return row.focus; });
        controller.showWarning();
        QQuickWindow *panel = controller.warningWindow();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->screen(), nullptr);
        EXPECT_EQ(panel->screen()->name(), QString::fromLatin1(row.screen));
        const QRect area = panel->screen()->availableGeometry();
        EXPECT_EQ(panel->x() + panel->width(), area.right() + 1 - 10);
        EXPECT_EQ(panel->y(), area.top() + 10);
        controller.hideWarning();
    }
}

TEST(FocusedWindowLocator, CentreOfTheFrontApplicationsFrontWindow)
{
    FakeWorkspace workspace;
    FakeDisplayLayout layout;
    const auto locate = FocusedWindowLocator::fromDesktop(&workspace, &layout);
    EXPECT_EQ(locate(), std::nullopt) << "no front application";

    workspace.setFrontmost(RunningApp {QStringLiteral("code"), QStringLiteral("Code"), 42});
    EXPECT_EQ(locate(), std::nullopt) << "front application without a window";

    layout.setFrontWindow(42, QRect(2000, 100, 800, 600));
    EXPECT_EQ(locate(), QPoint(2399, 399));

    workspace.setFrontmost(RunningApp {QStringLiteral("x"), QString(), 0});
    EXPECT_EQ(locate(), std::nullopt) << "no process id";
    EXPECT_EQ(FocusedWindowLocator::fromDesktop(&workspace, nullptr)(), std::nullopt);
}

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
    QTest::qWait(400);
    EXPECT_TRUE(controller.breakWindows().isEmpty());
}
