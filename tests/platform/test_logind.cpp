// LogindSessionEvents and LogindScreenLocker against python3-dbusmock's
// logind template on a private bus standing in for the system bus.
#include "dbusmock.h"
#include "platform/linux/logind/logindscreenlocker.h"
#include "platform/linux/logind/logindsession.h"
#include "platform/linux/logind/logindsessionevents.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <unistd.h>

namespace
{

const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/c1");

// Gives each test its own private bus with the logind mock on it, plus one session "c1" added in
// SetUp. m_bus is declared before m_logind, so it is built first; m_logind's initializer needs it.
class LogindTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bus.isValid());
        ASSERT_TRUE(m_logind.isReady());
        // Adds session c1 on seat0 for this process's uid, marked active. The uid must be the real
        // one because the user object looked up later sits under /user/<uid>.
        const QDBusMessage added = m_logind.control(
            managerPath, "AddSession", {"c1", "seat0", uint(getuid()), "farlook", true});
        ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << added.errorMessage().toStdString();
    }

    QDBusConnection client() { return m_bus.connect("logind-client"); }

    void setSessionProperty(const QString &name, bool value)
    {
        // The mock changes the property and announces the change, which the events object under
        // test receives as a property update.
        m_logind.control(sessionPath, "UpdateProperties",
            {"org.freedesktop.login1.Session", QVariantMap {{name, value}}});
    }

    PrivateBus m_bus;
    DBusMock m_logind {m_bus, DBusMock::Role::SystemBus, "logind", "org.freedesktop.login1"};
};

TEST_F(LogindTest, SleepIsDelayedUntilTheSleepSignalWasDelivered)
{
    LogindSessionEvents events(client(), "c1");
    events.start();
    // start() takes the sleep delay lock without waiting for the answer, so the test runs the
    // event loop until the lock is held.
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.holdsSleepDelay(); }, 10'000));
    ASSERT_EQ(m_logind.calls("Inhibit").size(), 1);
    // The recorded Inhibit call must ask for a delay lock, which only postpones sleep, rather than
    // a blocking one.
    EXPECT_TRUE(m_logind.calls("Inhibit").constFirst().contains("\"delay\""));

    bool heldWhileDelivered = false;
    // Connected before the spy, this slot runs while the signal is being emitted. It records
    // whether the delay lock was still held at that moment.
    QObject::connect(&events, &SessionEvents::machineWillSleep,
        [&] { heldWhileDelivered = events.holdsSleepDelay(); });
    QSignalSpy willSleep(&events, &SessionEvents::machineWillSleep);
    QSignalSpy didWake(&events, &SessionEvents::machineDidWake);

    // Only logind may put us to sleep: the same signal from another peer is ignored.
    m_bus.connect("impostor")
        .send(QDBusMessage::createSignal(
                  managerPath, "org.freedesktop.login1.Manager", "PrepareForSleep")
            << true);
    ASSERT_TRUE(m_logind.emitSignal(
        managerPath, "org.freedesktop.login1.Manager", "PrepareForSleep", "b", {true}));
    ASSERT_TRUE(willSleep.wait(10'000));
    EXPECT_TRUE(heldWhileDelivered);
    // Checked right after the emission returns: the lock is dropped once every listener has run,
    // which lets the machine go to sleep.
    EXPECT_FALSE(events.holdsSleepDelay()); // released once the listeners are done

    ASSERT_TRUE(m_logind.emitSignal(
        managerPath, "org.freedesktop.login1.Manager", "PrepareForSleep", "b", {false}));
    ASSERT_TRUE(didWake.wait(10'000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return events.holdsSleepDelay(); }, 10'000)); // taken again for the next sleep
    // Only logind's signal counts, so the same signal sent from another peer earlier produced no
    // second emission.
    EXPECT_EQ(willSleep.size(), 1);
}

TEST_F(LogindTest, SessionSignalsAndPropertiesBecomeEvents)
{
    LogindSessionEvents events(client(), "c1");
    events.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.sessionPath() == sessionPath; }, 10'000));

    struct Case {
        const char *scenario;
        std::function<void()> act;
        // A pointer to the signal that the case's action must cause, for QSignalSpy.
        void (SessionEvents::*expected)();
    };
    const Case cases[] = {
        {"LockedHint set", [&] { setSessionProperty("LockedHint", true); },
            &SessionEvents::sessionLocked},
        {"LockedHint cleared", [&] { setSessionProperty("LockedHint", false); },
            &SessionEvents::sessionUnlocked},
        {"session switched away", [&] { setSessionProperty("Active", false); },
            &SessionEvents::sessionResignedActive},
        {"session switched back", [&] { setSessionProperty("Active", true); },
            &SessionEvents::sessionBecameActive},
    };
    // The order matters: each case flips the property from the state the previous case left
    // behind. Setting the same value twice would produce no change and no signal.
    for (const Case &c : cases) {
        // The spy is created before the action, so an emission triggered quickly is not missed.
        QSignalSpy spy(&events, c.expected);
        c.act();
        EXPECT_TRUE(spy.wait(10'000)) << c.scenario;
    }
}

TEST_F(LogindTest, ALockRequestIsOnlyARequest)
{
    // Lock and Unlock ask the screen locker to act; with none acting the
    // session is not locked. A Lock is reported as a request (a locker is
    // coming for the keyboard), from logind only.
    LogindSessionEvents events(client(), "c1");
    events.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.sessionPath() == sessionPath; }, 10'000));
    QSignalSpy requested(&events, &SessionEvents::lockRequested);
    QSignalSpy locked(&events, &SessionEvents::sessionLocked);
    QSignalSpy unlocked(&events, &SessionEvents::sessionUnlocked);
    m_bus.connect("impostor")
        .send(QDBusMessage::createSignal(sessionPath, "org.freedesktop.login1.Session", "Lock"));
    m_logind.emitSignal(sessionPath, "org.freedesktop.login1.Session", "Lock", "", {});
    m_logind.emitSignal(sessionPath, "org.freedesktop.login1.Session", "Unlock", "", {});
    // A later state change is delivered after them, in order: once it is in,
    // the requests have been seen.
    QSignalSpy switched(&events, &SessionEvents::sessionResignedActive);
    // Used as a barrier: this change arrives after the Lock and Unlock signals, so once it is seen
    // they have been handled.
    setSessionProperty("Active", false);
    ASSERT_TRUE(switched.wait(10'000));
    // Exactly one request: the Lock sent by another peer is ignored. Neither Lock nor Unlock by
    // itself marks the session as locked or unlocked.
    EXPECT_EQ(requested.size(), 1);
    EXPECT_EQ(locked.size(), 0);
    EXPECT_EQ(unlocked.size(), 0);
}

TEST_F(LogindTest, StoppedSourceIsSilentAndReleasesTheDelay)
{
    LogindSessionEvents events(client(), "c1");
    events.start();
    events.start(); // a second start changes nothing
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.holdsSleepDelay(); }, 10'000));
    // Both start() calls together produced a single Inhibit call.
    EXPECT_EQ(m_logind.calls("Inhibit").size(), 1);
    events.stop();
    // stop() releases the lock at once, without a turn of the event loop.
    EXPECT_FALSE(events.holdsSleepDelay());

    QSignalSpy locked(&events, &SessionEvents::sessionLocked);
    setSessionProperty("LockedHint", true);
    // A negative check, so it waits only briefly: a stopped object emits nothing.
    EXPECT_FALSE(locked.wait(500));
}

// Waits (running the event loop) for the locker's answer.
struct LockAnswer {
    // arrived tells a timeout apart from a refusal, because a refusal also leaves accepted false.
    bool arrived = false;
    bool accepted = false;
    QString error;
};

LockAnswer lockAndWait(LogindScreenLocker &locker)
{
    // The callback holds its own share of the answer, so it stays valid even if logind replies
    // after this function has timed out and returned.
    auto answer = std::make_shared<LockAnswer>();
    locker.lock([answer](bool accepted, const QString &error) {
        *answer = {true, accepted, error};
    });
    (void)QTest::qWaitFor([&] { return answer->arrived; }, 10'000);
    return *answer;
}

TEST_F(LogindTest, ScreenLockerLocksTheSessionWithoutWaitingAndReportsFailures)
{
    LogindScreenLocker locker(client(), "c1");
    bool answered = false;
    locker.lock([&](bool, const QString &) { answered = true; });
    // Checked right after lock() returns; a reply could only be taken in on a later turn of the
    // event loop.
    EXPECT_FALSE(answered) << "the request returns before logind answers";
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 10'000));
    const LockAnswer second = lockAndWait(locker);
    EXPECT_TRUE(second.accepted) << second.error.toStdString();
    EXPECT_EQ(m_logind.calls("Lock").size(), 2);
    // Two Lock calls but only one GetSession: the session path found by the first lock is reused
    // by the second.
    EXPECT_EQ(m_logind.calls("GetSession").size(), 1) << "the session is looked up once";

    LogindScreenLocker unknown(client(), "no-such-session");
    // GetSession fails for an unknown id, so the callback reports refusal together with a
    // non-empty error text.
    const LockAnswer refused = lockAndWait(unknown);
    EXPECT_TRUE(refused.arrived);
    EXPECT_FALSE(refused.accepted);
    EXPECT_FALSE(refused.error.isEmpty());
}

// With no session id and a process outside any session scope (the template
// has no GetSessionByPID), the user's display session decides, for the
// events and the locker alike, looked up once without waiting on logind.
TEST_F(LogindTest, EventsAndLockerFindTheUsersDisplaySessionWhenNoIdIsGiven)
{
    // Makes the user's Display property name session c1, as a (session id, object path) structure
    // wrapped in a variant for Properties.Set.
    const QString userPath = QStringLiteral("/org/freedesktop/login1/user/%1").arg(getuid());
    QDBusConnection bus = client();
    QDBusMessage set = QDBusMessage::createMethodCall(
        "org.freedesktop.login1", userPath, "org.freedesktop.DBus.Properties", "Set");
    QDBusArgument display;
    display.beginStructure();
    display << QStringLiteral("c1") << QDBusObjectPath(sessionPath);
    display.endStructure();
    set.setArguments({"org.freedesktop.login1.User", "Display",
        QVariant::fromValue(QDBusVariant(QVariant::fromValue(display)))});
    const QDBusMessage reply = bus.call(set);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();

    // One lookup shared by the events object and the locker: once the locker's request has been
    // answered, the events object also knows the path.
    LogindSession session(bus, QString());
    LogindSessionEvents events(session);
    LogindScreenLocker locker(session);
    events.start();
    // Checked right after start(): the display-session lookup is still in flight.
    EXPECT_TRUE(events.sessionPath().isEmpty()) << "start returns before logind answers";
    const LockAnswer answer = lockAndWait(locker);
    EXPECT_TRUE(answer.accepted) << answer.error.toStdString();
    EXPECT_EQ(events.sessionPath(), sessionPath);
    EXPECT_EQ(m_logind.calls("Lock").size(), 1);

    // Each alone, with a lookup of its own, finds the same session.
    LogindScreenLocker ownLocker(bus, QString());
    const LockAnswer ownAnswer = lockAndWait(ownLocker);
    EXPECT_TRUE(ownAnswer.accepted) << ownAnswer.error.toStdString();
    EXPECT_EQ(m_logind.calls("Lock").size(), 2);

    QSignalSpy locked(&events, &SessionEvents::sessionLocked);
    setSessionProperty("LockedHint", true);
    EXPECT_TRUE(locked.wait(10'000));
}

TEST(LogindAbsent, DegradesWithoutFailing)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    // Nothing owns the logind name on this bus, so start() finds no session but still returns
    // normally.
    LogindSessionEvents events(bus.connect("no-logind"), "c1");
    events.start();
    EXPECT_TRUE(events.sessionPath().isEmpty());
    LogindScreenLocker locker(bus.connect("no-logind"), "c1");
    const LockAnswer answer = lockAndWait(locker);
    EXPECT_TRUE(answer.arrived);
    EXPECT_FALSE(answer.accepted);
    EXPECT_FALSE(answer.error.isEmpty());
}

} // namespace
