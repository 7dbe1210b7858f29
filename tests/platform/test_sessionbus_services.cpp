// The session-bus backends against python3-dbusmock doubles: the screen saver
// and the notification daemon.
#include "dbusmock.h"
#include "platform/linux/notifications/dbusnotifier.h"
#include "platform/linux/screensaver/screensaversessionevents.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

TEST(ScreenSaverSessionEvents, ActiveChangedLocksAndUnlocks)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    DBusMock screensaver(
        bus, DBusMock::Role::SessionBus, "gnome_screensaver", "org.gnome.ScreenSaver");
    ASSERT_TRUE(screensaver.isReady());
    // The backend gets its own client connection on the private bus, separate from the mock's and
    // the impostor's, so the sender of each signal can be told apart.
    ScreenSaverSessionEvents events(bus.connect("screensaver-client"));
    events.start();
    QSignalSpy locked(&events, &SessionEvents::sessionLocked);
    QSignalSpy unlocked(&events, &SessionEvents::sessionUnlocked);

    // Someone else sending the same signal is not the screen saver.
    QDBusConnection impostor = bus.connect("impostor");
    // The impostor sends the same signal before the mock does. If the backend counted it, `locked`
    // would fire early and its size would end up at 2, which the check at the end catches.
    impostor.send(QDBusMessage::createSignal(
                      "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver", "ActiveChanged")
        << true);

    ASSERT_TRUE(screensaver.emitSignal(
        "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver", "ActiveChanged", "b", {true}));
    // Each wait allows up to 10 s and returns as soon as the spy records a signal.
    ASSERT_TRUE(locked.wait(10'000));
    ASSERT_TRUE(screensaver.emitSignal(
        "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver", "ActiveChanged", "b", {false}));
    ASSERT_TRUE(unlocked.wait(10'000));
    // Exactly one lock is counted: the mock's `true`. The impostor's `true` is ignored, and the
    // later `false` only unlocks.
    EXPECT_EQ(locked.size(), 1);
}

class DBusNotifierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bus.isValid());
        ASSERT_TRUE(m_daemon.isReady());
    }

    // Polls for up to 10 s until the mock has recorded at least `count` Notify calls. The result
    // of qWaitFor is dropped, so on a timeout the shorter list is still returned and the caller's
    // size check fails instead.
    QStringList waitForNotifications(qsizetype count)
    {
        (void)QTest::qWaitFor([&] { return m_daemon.calls("Notify").size() >= count; }, 10'000);
        return m_daemon.calls("Notify");
    }

    // `m_bus` is declared before `m_daemon`, so it is built first, as the daemon's initializer
    // needs it.
    PrivateBus m_bus;
    DBusMock m_daemon {
        m_bus, DBusMock::Role::SessionBus, "notification_daemon", "org.freedesktop.Notifications"};
};

TEST_F(DBusNotifierTest, PostsEachNotificationAfreshWithExactTexts)
{
    DBusNotifier notifier(m_bus.connect("notifier"));
    notifier.post("Rest your eyes — 20 seconds", "Look at something far away.", false);
    notifier.post("Time for a long break", "Stand up.", true);

    const QStringList calls = waitForNotifications(2);
    ASSERT_EQ(calls.size(), 2);
    // Arguments: app name, replaces id (0: a new notification), icon, title, body, ...
    EXPECT_TRUE(calls[0].contains(
        R"(Notify "Farlook" 0 "org.farlook.Farlook" "Rest your eyes — 20 seconds" )"
        R"("Look at something far away.")"))
        << calls[0].toStdString();
    // The third argument of post() decides the sound hint: `false` here leaves it out, and `true`
    // in the second post adds it.
    EXPECT_FALSE(calls[0].contains("sound-name"));
    EXPECT_TRUE(calls[1].contains(
        R"(Notify "Farlook" 0 "org.farlook.Farlook" "Time for a long break" "Stand up.")"))
        << calls[1].toStdString();
    EXPECT_TRUE(calls[1].contains("sound-name"));
}

TEST(DBusNotifier, MissingServerIsIgnoredAndAuthorizationOnlyRecorded)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    DBusNotifier notifier(bus.connect("lonely"));
    // A post to a name no one serves must not throw or block. It also does not count as a request
    // for authorization.
    notifier.post("title", "body", false); // nobody serves the name: nothing happens
    EXPECT_FALSE(notifier.wasAuthorizationRequested());
    // Only this explicit call sets the flag; the test shows no reply from a server is needed.
    notifier.requestAuthorization();
    EXPECT_TRUE(notifier.wasAuthorizationRequested());
}

} // namespace
