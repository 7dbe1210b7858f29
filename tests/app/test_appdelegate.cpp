#include "app/appdelegate.h"
#include "app/appscenes.h"
#include "app/appsingletons.h"
#include "app/overlays/overlaywindowcontroller.h"
#include "app/tray/popovercontroller.h"
#include "app/tray/statusitem.h"
#include "config/settingskeys.h"
#include "engine/breakengine.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/fakenotifier.h"
#include "platform/fake/faketicker.h"
#include "tempsettings.h"
#include "tracker/fakescreentimestore.h"
#include "tracker/screentimetracker.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace
{

// Runs the event loop until `done` holds (continuations may also run at once).
template<typename Predicate> bool eventually(Predicate done, int timeoutMs = 2000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QDateTime local(int y, int m, int d, int h, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime).toUTC();
}

// A delegate over a real engine with a fake clock and ticker, the real tracker
// writing to a screen-time store whose writes and reads the test may hold, no
// history store, and the offscreen platform's two screens.
class AppDelegateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qml.addImportPath(QStringLiteral("qrc:/qt/qml"));
        Settings::setRawValue(SettingsKeys::hasCompletedOnboarding, true);
        BreakEngineServices services;
        services.clock = &clock;
        services.ticker = &ticker;
        services.notifier = &notifier;
        AppDelegate::Parts parts;
        parts.engine = std::make_unique<BreakEngine>(services);
        parts.tracker = std::make_unique<ScreenTimeTracker>(
            &store, parts.engine->currentDayStart(), clock.now(), ScreenTimeTracker::Sources {});
        delegate = std::make_unique<AppDelegate>(std::move(parts), clock, notifier, &qml);
        // A first launch opens the main window, which reads these.
        installQmlSingletons(*delegate);
    }

    void launch()
    {
        delegate->applicationDidFinishLaunching();
        QCoreApplication::processEvents();
    }
    void step(double seconds)
    {
        clock.advance(seconds);
        engine().tick(clock.now());
        QCoreApplication::processEvents();
    }
    BreakEngine &engine() { return delegate->engine(); }
    ScreenTimeTracker &tracker() { return delegate->screenTime(); }
    // Counts a second of work after the launch task's read, so the next
    // flush has something to write.
    void creditASecond()
    {
        ASSERT_TRUE(eventually([&] { return !store.holdReads; }));
        QCoreApplication::processEvents();
        const double before = tracker().todayActiveSeconds();
        step(1);
        step(1);
        ASSERT_EQ(tracker().todayActiveSeconds(), before + 1);
    }
    OverlayWindowController &overlays() { return delegate->overlays(); }

    TempSettings settings;
    FakeClock clock {local(2026, 5, 4, 9, 0)};
    FakeTicker ticker;
    FakeNotifier notifier;
    QQmlEngine qml;
    FakeScreenTimeStore store;
    std::unique_ptr<AppDelegate> delegate;
};

} // namespace

TEST_F(AppDelegateTest, LaunchStartsTheEngineOnlyAfterOnboarding)
{
    Settings::setRawValue(SettingsKeys::hasCompletedOnboarding, false);
    launch();
    EXPECT_EQ(engine().stateKind(), BreakState::Kind::idle);
    EXPECT_TRUE(notifier.wasAuthorizationRequested());

    Settings::setRawValue(SettingsKeys::hasCompletedOnboarding, true);
    SetUp();
    launch();
    EXPECT_EQ(engine().stateKind(), BreakState::Kind::working);
}

TEST_F(AppDelegateTest, OpenWindowsGoBeforeTheEngine)
{
    // A first launch opens the main window; its views read the engine and
    // listen to the settings, so a window outliving the delegate would call
    // into a destroyed engine at the next settings write.
    Settings::setRawValue(SettingsKeys::hasCompletedOnboarding, false);
    launch();
    QPointer<QQuickWindow> mainWindow;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->objectName() == QLatin1String("farlook.main"))
            mainWindow = qobject_cast<QQuickWindow *>(window);
    }
    ASSERT_FALSE(mainWindow.isNull());
    delegate.reset();
    EXPECT_TRUE(mainWindow.isNull());
    Settings::setRawValue(SettingsKeys::hasCompletedOnboarding, true);
}

TEST_F(AppDelegateTest, WindowsFollowTheEngineState)
{
    launch();
    engine().beginBreak(clock.now());
    QCoreApplication::processEvents();
    EXPECT_EQ(overlays().breakWindows().size(), 2);
    EXPECT_TRUE(overlays().isObservingScreenChanges());
    EXPECT_EQ(overlays().warningWindow(), nullptr);
    const auto windows = overlays().breakWindows();

    // Repeated presentation in the same state builds nothing twice.
    engine().tick(clock.now());
    QCoreApplication::processEvents();
    EXPECT_EQ(overlays().breakWindows(), windows);

    step(6); // past the balanced level's first five seconds
    engine().skipCurrentBreak();
    QCoreApplication::processEvents();
    EXPECT_EQ(engine().stateKind(), BreakState::Kind::working);
    EXPECT_TRUE(overlays().breakWindows().isEmpty());
    EXPECT_FALSE(overlays().isObservingScreenChanges());
}

TEST_F(AppDelegateTest, WarningPanelFollowsItsSetting)
{
    launch();
    // Default cadence: 1200 s of work, a warning 10 s before the break.
    step(1191);
    ASSERT_EQ(engine().stateKind(), BreakState::Kind::preBreakWarning);
    EXPECT_NE(overlays().warningWindow(), nullptr);
    step(10);
    ASSERT_EQ(engine().stateKind(), BreakState::Kind::onBreak);
    EXPECT_EQ(overlays().warningWindow(), nullptr);
    EXPECT_EQ(overlays().breakWindows().size(), 2);

    Settings::setRawValue(SettingsKeys::warningHUDEnabled, false);
    step(25);
    ASSERT_EQ(engine().stateKind(), BreakState::Kind::working);
    step(1191);
    ASSERT_EQ(engine().stateKind(), BreakState::Kind::preBreakWarning);
    EXPECT_EQ(overlays().warningWindow(), nullptr);
    EXPECT_TRUE(overlays().breakWindows().isEmpty());
}

// Default cadence: the break at 1200 s, its warning 10 s before. The panel
// is made 3 s before the warning and the break windows 5 s before the break,
// hidden; when due they are only shown.
TEST_F(AppDelegateTest, BreakWindowsAndWarningPanelAreMadeAheadAndShownWhenDue)
{
    launch();
    step(1186);
    EXPECT_EQ(overlays().preparedWarning(), nullptr);
    EXPECT_TRUE(overlays().preparedBreakWindows().isEmpty());

    step(1);
    QQuickWindow *panel = overlays().preparedWarning();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(overlays().warningWindow(), nullptr);

    step(3);
    ASSERT_EQ(engine().stateKind(), BreakState::Kind::preBreakWarning);
    EXPECT_EQ(overlays().warningWindow(), panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(overlays().preparedBreakWindows().isEmpty());

    step(5);
    const QList<QQuickWindow *> prepared = overlays().preparedBreakWindows();
    ASSERT_EQ(prepared.size(), 2);
    for (QQuickWindow *window : prepared)
        EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(overlays().breakWindows().isEmpty());

    step(5);
    ASSERT_EQ(engine().stateKind(), BreakState::Kind::onBreak);
    EXPECT_EQ(overlays().breakWindows(), prepared);
    for (QQuickWindow *window : prepared)
        EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(overlays().warningWindow(), nullptr);
    EXPECT_TRUE(overlays().preparedBreakWindows().isEmpty());
}

// Whatever answers the warning early, no hidden window made for it is left
// behind, and the next break is prepared and covered all the same.
TEST_F(AppDelegateTest, AWarningAnsweredEarlyLeavesNoHiddenWindowsBehind)
{
    struct Row {
        const char *scenario;
        std::function<void(BreakEngine &, const QDateTime &)> answer;
        bool preparesAgain = true;
    };
    const Row rows[] = {
        {"snoozed", [](BreakEngine &e, const QDateTime &at) { ASSERT_TRUE(e.snooze(60, at)); }},
        {"postponed",
            [](BreakEngine &e, const QDateTime &at) { ASSERT_TRUE(e.postponeNextBreak(300, at)); }},
        {"next break skipped", [](BreakEngine &e, const QDateTime &) { e.skipNextBreak(); }},
        {"paused", [](BreakEngine &e, const QDateTime &) { e.pauseManually(); }},
        {"dismissed: the same break still comes",
            [](BreakEngine &e, const QDateTime &) { e.dismissPreBreakWarning(); }, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.scenario);
        // The previous delegate's windows go before its engine does.
        delegate.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetUp();
        launch();
        step(1193); // the warning, its panel up
        step(2); // 5 s before the break: its windows made
        ASSERT_EQ(engine().stateKind(), BreakState::Kind::preBreakWarning);
        const QList<QQuickWindow *> prepared = overlays().preparedBreakWindows();
        ASSERT_EQ(prepared.size(), 2);
        QList<QPointer<QQuickWindow>> watched(prepared.begin(), prepared.end());
        QPointer<QQuickWindow> panel = overlays().warningWindow();
        ASSERT_FALSE(panel.isNull());

        row.answer(engine(), clock.now());
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(panel.isNull());
        EXPECT_EQ(overlays().warningWindow(), nullptr);
        EXPECT_EQ(overlays().preparedWarning(), nullptr);
        const auto alive = std::count_if(watched.begin(), watched.end(),
            [](const QPointer<QQuickWindow> &w) { return !w.isNull(); });
        EXPECT_EQ(alive, 0);
        EXPECT_TRUE(overlays().preparedBreakWindows().isEmpty());
        EXPECT_TRUE(overlays().breakWindows().isEmpty());

        if (engine().stateKind() == BreakState::Kind::paused)
            engine().resume(clock.now());
        // Ticks within the lead prepare again (the break windows once the
        // warning is up; after a dismissal they are built at the deadline).
        step(clock.now().secsTo(engine().nextBreakAt()) - 4);
        step(2);
        const QList<QQuickWindow *> again = overlays().preparedBreakWindows();
        EXPECT_EQ(again.size(), row.preparesAgain ? 2 : 0);
        step(2);
        ASSERT_EQ(engine().stateKind(), BreakState::Kind::onBreak);
        const QList<QQuickWindow *> shown = overlays().breakWindows();
        ASSERT_EQ(shown.size(), 2);
        for (QQuickWindow *window : shown)
            EXPECT_TRUE(window->isVisible());
        if (row.preparesAgain) {
            EXPECT_EQ(shown, again);
        }
        EXPECT_TRUE(overlays().preparedBreakWindows().isEmpty());
    }
}

TEST_F(AppDelegateTest, PausingDuringABreakClosesItsWindowsAndFlushesTheTracker)
{
    launch();
    creditASecond();
    engine().beginBreak(clock.now());
    QCoreApplication::processEvents();
    ASSERT_EQ(overlays().breakWindows().size(), 2);

    engine().pauseManually();
    QCoreApplication::processEvents();
    EXPECT_TRUE(overlays().breakWindows().isEmpty());
    EXPECT_FALSE(overlays().isObservingScreenChanges());
    ASSERT_EQ(store.started.size(), 1);
    EXPECT_EQ(store.started[0].seconds, 1);
}

TEST_F(AppDelegateTest, EveryTickSamplesTheTrackerWithTheStateAfterItsTransition)
{
    launch();
    step(engine().timeUntilNextBreak() - 2);
    step(1);
    ASSERT_EQ(engine().stateKind(), BreakState::Kind::preBreakWarning);
    const double beforeBreak = tracker().todayActiveSeconds();
    step(1);
    ASSERT_EQ(engine().stateKind(), BreakState::Kind::onBreak);
    EXPECT_EQ(tracker().todayActiveSeconds(), beforeBreak) << "the break's first tick counted";

    // Work again after the break: the seconds count once more.
    step(6); // past the balanced level's first five seconds
    EXPECT_EQ(tracker().todayActiveSeconds(), beforeBreak);
    engine().skipCurrentBreak();
    QCoreApplication::processEvents();
    ASSERT_EQ(engine().stateKind(), BreakState::Kind::working);
    step(1);
    step(1);
    EXPECT_EQ(tracker().todayActiveSeconds(), beforeBreak + 1);
}

TEST_F(AppDelegateTest, DailySummaryWaitsForTheLaunchTask)
{
    clock.set(local(2026, 5, 4, 21, 0));
    store.holdReads = true;
    store.dayTotals[engine().currentDayStart()] = 3600;
    launch();
    step(1);
    step(1);
    EXPECT_TRUE(notifier.posted().isEmpty());

    QSignalSpy finished(delegate.get(), &AppDelegate::launchTaskFinished);
    store.holdReads = false;
    store.releaseReads();
    ASSERT_TRUE(eventually([&] { return finished.count() == 1; }));
    step(1);
    step(1);
    ASSERT_EQ(notifier.posted().size(), 1);
    EXPECT_EQ(notifier.posted()[0].title, "Today on Farlook");
    EXPECT_EQ(notifier.posted()[0].body, "0 breaks, 0 skipped, 1 h 00 m of screen time.");
}

// The flush is asked for, not waited for: the history's store writes what
// was asked before it closes, so a store held by a lock never holds the quit.
TEST_F(AppDelegateTest, QuitAsksForTheFlushThenStopsEverythingAtOnce)
{
    launch();
    creditASecond();
    engine().beginBreak(clock.now());
    QCoreApplication::processEvents();
    store.holdWrites = true;
    QSignalSpy terminated(delegate.get(), &AppDelegate::terminated);

    delegate->requestQuit();
    delegate->requestQuit();
    EXPECT_EQ(store.heldCount(), 1);
    EXPECT_EQ(terminated.count(), 1);
    EXPECT_TRUE(overlays().breakWindows().isEmpty());
    EXPECT_EQ(engine().stateKind(), BreakState::Kind::idle);
    EXPECT_FALSE(engine().nextBreakAt().isValid());
}

TEST_F(AppDelegateTest, QtQuitRequestsGoThroughTheFlush)
{
    launch();
    creditASecond();
    store.holdWrites = true;
    // What QCoreApplication::quit() and Qt.quit() deliver to the application.
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    EXPECT_TRUE(delegate->isQuitting());
    EXPECT_EQ(store.heldCount(), 1);
}

TEST_F(AppDelegateTest, TrayIconShowsTheStateAndCountdown)
{
    launch();
    const StatusItemIcon::Face working = delegate->statusItem().shownFace();
    engine().beginBreak(clock.now());
    QCoreApplication::processEvents();
    EXPECT_NE(delegate->statusItem().shownFace(), working);
    EXPECT_EQ(delegate->statusItem().shownFace().symbol, StatusItemIcon::Symbol::eyeSlash);
    EXPECT_EQ(delegate->statusItem().shownText(), engine().menuBarText());
}

// The icon's digits and the label come from one reading of the engine at
// each tick: whole minutes beside "MM:SS", then the seconds in the last one.
TEST_F(AppDelegateTest, TrayIconDigitsAndLabelShowTheSameTime)
{
    launch();
    // Default cadence: the break 1200 s after the launch. Times left, in the
    // order the clock reaches them.
    struct Row {
        double remaining;
        const char *label;
        const char *digits;
        bool seconds;
    };
    const Row rows[] = {
        {1199.5, "20:00", "20", false},
        {1140.0, "19:00", "19", false},
        {60.4, "01:01", "1", false},
        {60.0, "01:00", "1", false},
        {59.6, "01:00", "1", false},
        {59.0, "00:59", "59", true},
        {9.2, "00:10", "10", true},
        {8.6, "00:09", "9", true},
        {8.0, "00:08", "8", true},
        {0.4, "00:01", "1", true},
    };
    double elapsed = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        step(1200 - row.remaining - elapsed);
        elapsed = 1200 - row.remaining;
        const StatusItem &item = delegate->statusItem();
        EXPECT_EQ(item.shownText(), QString::fromLatin1(row.label));
        EXPECT_EQ(item.shownFace().digits, QString::fromLatin1(row.digits));
        EXPECT_EQ(item.shownFace().seconds, row.seconds);
    }
}

// The tray popover is a managed window, below the warning panel: opened
// during a warning, it finds the panel beside it, and the panel goes back
// when it closes.
TEST_F(AppDelegateTest, WarningPanelStandsClearOfThePopover)
{
    launch();
    step(1191);
    ASSERT_EQ(engine().stateKind(), BreakState::Kind::preBreakWarning);
    QQuickWindow *panel = overlays().warningWindow();
    ASSERT_NE(panel, nullptr);
    const QPoint home = panel->position();
    // A click at the top-right corner, where a top panel's tray is.
    const QRect area = panel->screen()->availableGeometry();
    PopoverController *popover = delegate->scenes().popover();
    popover->open(QPoint(area.right() - 40, area.top() + 4));
    ASSERT_TRUE(popover->isOpen());
    const QRect popoverFrame = popover->window()->frameGeometry();
    EXPECT_TRUE(QRect(home, panel->size()).intersects(popoverFrame));
    EXPECT_FALSE(panel->geometry().intersects(popoverFrame));
    popover->close();
    EXPECT_EQ(panel->position(), home);
}
