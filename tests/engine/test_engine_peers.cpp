// The engine against real peers on private buses: logind's sleep and lock
// signals pause and resume it, and the notification daemon receives the
// break-start notification.
#include "dbusmock.h"
#include "engine/breakengine.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/faketicker.h"
#include "platform/linux/logind/logindsessionevents.h"
#include "platform/linux/notifications/dbusnotifier.h"
#include "support/tempsettings.h"

#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
// logind object paths; session c1 is the session added on the mock below.
const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/c1");
} // namespace

TEST(EngineWithLogind, SleepAndLockPauseAndResume)
{
    TempSettings settings;
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    DBusMock logind(bus, DBusMock::Role::SystemBus, "logind", "org.freedesktop.login1");
    ASSERT_TRUE(logind.isReady());
    // The mock registers session c1 for the current user so that LogindSessionEvents can follow
    // its signals and properties.
    logind.control(managerPath, "AddSession", {"c1", "seat0", uint(getuid()), "farlook", true});
    LogindSessionEvents events(bus.connect("engine-logind"), "c1");

    FakeClock clock;
    FakeTicker ticker;
    BreakEngineServices services;
    services.clock = &clock;
    services.ticker = &ticker;
    services.sessionEvents = {&events};
    BreakEngine engine(services);
    engine.start();
    // PrepareForSleep is emitted only once the sleep delay is held, because it is taken
    // asynchronously after start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.holdsSleepDelay(); }, 10'000));

    auto waitFor = [&](const BreakState &state) {
        return QTest::qWaitFor([&] { return engine.state() == state; }, 10'000);
    };
    // PrepareForSleep with true announces sleep, and the engine pauses with the systemSleep
    // reason.
    logind.emitSignal(
        managerPath, "org.freedesktop.login1.Manager", "PrepareForSleep", "b", {true});
    EXPECT_TRUE(waitFor(BreakState::paused(PauseReason::systemSleep)));
    // After 60 s asleep, waking resumes work with a full 1200 s counted from now.
    clock.advance(60);
    logind.emitSignal(
        managerPath, "org.freedesktop.login1.Manager", "PrepareForSleep", "b", {false});
    EXPECT_TRUE(waitFor(BreakState::working(clock.now().addSecs(1200))));

    // The screen locker reports the lock through the session's LockedHint.
    const auto setLocked = [&](bool locked) {
        // LockedHint is set as a session property on the mock, as a screen locker would report it.
        logind.control(sessionPath, "UpdateProperties",
            {"org.freedesktop.login1.Session", QVariantMap {{"LockedHint", locked}}});
    };
    setLocked(true);
    EXPECT_TRUE(waitFor(BreakState::paused(PauseReason::screenLocked)));
    setLocked(false);
    // Only the return to working is checked here, not a particular deadline.
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine.state().isWorking(); }, 10'000));
    engine.stop();
}

TEST(EngineWithNotificationDaemon, BreakStartNotification)
{
    TempSettings settings;
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    DBusMock daemon(
        bus, DBusMock::Role::SessionBus, "notification_daemon", "org.freedesktop.Notifications");
    ASSERT_TRUE(daemon.isReady());
    // The notifier gets its own connection to the private bus where the mock daemon runs.
    DBusNotifier notifier(bus.connect("engine-notifier"));

    FakeClock clock;
    FakeTicker ticker;
    BreakEngineServices services;
    services.clock = &clock;
    services.ticker = &ticker;
    services.notifier = &notifier;
    BreakEngine engine(services);
    // beginBreak posts the notification; the Notify call reaches the mock daemon asynchronously,
    // so it is polled for.
    engine.beginBreak(clock.now());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !daemon.calls("Notify").isEmpty(); }, 10'000));
    const QString call = daemon.calls("Notify").constFirst();
    // With default settings the body names a 20 s break.
    EXPECT_TRUE(call.contains(QStringLiteral(
        "\"Rest your eyes — 20 seconds\" \"Focus on something about 20 feet away for 20 s.\"")))
        << call.toStdString();
    engine.stop();
}
