/*
 * Runs the app delegate over a real break engine with a fake clock and ticker, posting through the
 * D-Bus notifier on a private session bus where a mock notification daemon records each Notify
 * call. The fixture wires the engine's services, seeds the screen-time double with today's total,
 * launches the delegate and waits until housekeeping has today loaded. Tests then move the clock
 * one second at a time or start a break, and read back what the daemon received through a marker
 * message that fences everything posted earlier.
 */
#include "app/appdelegate.h"
#include "config/settingskeys.h"
#include "dbusmock.h"
#include "engine/breakengine.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/faketicker.h"
#include "platform/linux/notifications/dbusnotifier.h"
#include "privatebus.h"
#include "tempsettings.h"
#include "tracker/fakescreentimestore.h"
#include "tracker/screentimetracker.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// Builds a wall-clock moment in local time and converts it to UTC, so tests name times as the
// person sees them.
QDateTime local(int y, int m, int d, int h, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime).toUTC();
}

} // namespace

// The running app's notifications reach a notification daemon double on a
// private session bus. A fixture: the delegate over a real engine with a fake
// clock, posting through the D-Bus notifier.
class AppNotificationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isValid());
        ASSERT_TRUE(daemon.isReady());
        Settings::setRawValue(SettingsKeys::hasCompletedOnboarding, true);
        BreakEngineServices services;
        services.clock = &clock;
        services.ticker = &ticker;
        services.notifier = &notifier;
        services.isApplicationActive
            = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
        AppDelegate::Parts parts;
        parts.engine = std::make_unique<BreakEngine>(services);
        // 5400 seconds is 1 h 30 m, the screen time the daily summary test expects to read back.
        store.dayTotals[parts.engine->currentDayStart()] = 5400;
        parts.tracker = std::make_unique<ScreenTimeTracker>(
            &store, parts.engine->currentDayStart(), clock.now(), ScreenTimeTracker::Sources {});
        qml.addImportPath(QStringLiteral("qrc:/qt/qml"));
        delegate = std::make_unique<AppDelegate>(std::move(parts), clock, notifier, &qml);
        delegate->applicationDidFinishLaunching();
        // Tests start only once today's data has loaded, so their first tick does not run ahead of
        // it.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return delegate->housekeeping().isTodayLoaded(); }, 5000));
    }

    // Each step moves the fake clock one second and hands the engine that new time.
    void tick(int times)
    {
        for (int i = 0; i < times; ++i) {
            clock.advance(1);
            delegate->engine().tick(clock.now());
        }
    }

    // Messages of one connection arrive in order: once this marker is in,
    // everything posted before it is in too.
    QStringList notificationsSoFar()
    {
        // The marker goes out on the same connection as the app's own posts, and is removed from
        // the result so callers see only the app's notifications.
        notifier.post(QStringLiteral("marker"), QString(), false);
        (void)QTest::qWaitFor(
            [&] {
                const QStringList calls = daemon.calls("Notify");
                return !calls.isEmpty() && calls.last().contains("\"marker\"");
            },
            10'000);
        QStringList calls = daemon.calls("Notify");
        calls.removeIf([](const QString &call) { return call.contains("\"marker\""); });
        return calls;
    }

    // Members are built in this order and destroyed in reverse, so the bus exists before the
    // daemon and notifier that use it, and the delegate goes first.
    PrivateBus bus;
    DBusMock daemon {
        bus, DBusMock::Role::SessionBus, "notification_daemon", "org.freedesktop.Notifications"};
    TempSettings settings;
    // The clock starts at 19:00 local time.
    FakeClock clock {local(2026, 5, 4, 19, 0)};
    FakeTicker ticker;
    DBusNotifier notifier {bus.connect("app")};
    QQmlEngine qml;
    FakeScreenTimeStore store;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(AppNotificationsTest, DailySummaryGoesOutOnceOnADay)
{
    // Five one-second ticks should produce exactly one Notify call; zero breaks and zero skips
    // follow from no break having run.
    tick(5);
    const QStringList calls = notificationsSoFar();
    ASSERT_EQ(calls.size(), 1) << calls.join('\n').toStdString();
    EXPECT_TRUE(
        calls[0].contains(R"("Today on Farlook" "0 breaks, 0 skipped, 1 h 30 m of screen time.")"))
        << calls[0].toStdString();
}

TEST_F(AppNotificationsTest, BreakStartNotifiesWhileTheAppIsInactive)
{
    // The daily summary is switched off so the break notice is the only notification left to
    // count.
    Settings::setRawValue(SettingsKeys::dailySummaryEnabled, false);
    // The test process has no active window, so isApplicationActive returns false and the break
    // start is announced.
    ASSERT_NE(QGuiApplication::applicationState(), Qt::ApplicationActive);
    delegate->engine().beginBreak(clock.now());
    const QStringList calls = notificationsSoFar();
    ASSERT_EQ(calls.size(), 1) << calls.join('\n').toStdString();
    EXPECT_TRUE(calls[0].contains(R"("Rest your eyes — 20 seconds")")) << calls[0].toStdString();
}
