// The break engine wired to the real logind backends against python3-dbusmock's
// logind double (a private bus standing in for the system bus): the ordering
// of the sleep pause and the sleep delay, and the screen lock at break start.
// test_engine_peers covers the plain pause and resume paths and the
// notification. Tick time is a fake clock; only D-Bus deliveries are waited for.
#include "config/settingskeys.h"
#include "dbusmock.h"
#include "engine/breakengine.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/faketicker.h"
#include "platform/linux/logind/logindscreenlocker.h"
#include "platform/linux/logind/logindsessionevents.h"
#include "support/logcapture.h"
#include "support/qtprinters.h"
#include "support/tempsettings.h"

#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

namespace
{

const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/c1");

class EngineSystemPeersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_systemBus.isValid());
        ASSERT_TRUE(m_logind.isReady());
        ASSERT_EQ(m_logind
                      .control(managerPath, "AddSession",
                          {"c1", "seat0", uint(getuid()), "farlook", true})
                      .type(),
            QDBusMessage::ReplyMessage);

        BreakEngineServices services;
        services.clock = &m_clock;
        services.ticker = &m_ticker;
        services.sessionEvents = {&m_sessionEvents};
        services.screenLocker = &m_locker;
        m_engine = std::make_unique<BreakEngine>(services);
        m_engine->start();
        ASSERT_TRUE(m_engine->state().isWorking());
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_sessionEvents.holdsSleepDelay(); }, 10'000));
    }

    bool waitForState(const BreakState &expected)
    {
        return QTest::qWaitFor([&] { return m_engine->state() == expected; }, 10'000);
    }
    bool emitFromLogind(const QString &path, const QString &interface, const QString &signal,
        const QString &signature, const QVariantList &args)
    {
        return m_logind.emitSignal(path, interface, signal, signature, args);
    }

    TempSettings m_settings;
    PrivateBus m_systemBus;
    DBusMock m_logind {m_systemBus, DBusMock::Role::SystemBus, "logind", "org.freedesktop.login1"};
    LogindSessionEvents m_sessionEvents {m_systemBus.connect("engine-system"), "c1"};
    LogindScreenLocker m_locker {m_systemBus.connect("engine-locker"), "c1"};
    FakeClock m_clock;
    FakeTicker m_ticker;
    std::unique_ptr<BreakEngine> m_engine;
};

TEST_F(EngineSystemPeersTest, PrepareForSleepPausesBeforeSleepAndWakeResumes)
{
    bool pausedWhileDelayHeld = false;
    QObject::connect(&m_sessionEvents, &SessionEvents::machineWillSleep, m_engine.get(),
        [this, &pausedWhileDelayHeld] {
            // Connected after the engine: runs once the engine has taken its pause.
            pausedWhileDelayHeld
                = m_engine->state().isPaused() && m_sessionEvents.holdsSleepDelay();
        });
    ASSERT_TRUE(emitFromLogind(
        managerPath, "org.freedesktop.login1.Manager", "PrepareForSleep", "b", {true}));
    ASSERT_TRUE(waitForState(BreakState::paused(PauseReason::systemSleep)));
    EXPECT_TRUE(pausedWhileDelayHeld);
    EXPECT_FALSE(m_sessionEvents.holdsSleepDelay()); // the machine may sleep now

    m_clock.advance(3600);
    ASSERT_TRUE(emitFromLogind(
        managerPath, "org.freedesktop.login1.Manager", "PrepareForSleep", "b", {false}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_engine->state().isWorking(); }, 10'000));
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_sessionEvents.holdsSleepDelay(); }, 10'000));
}

TEST_F(EngineSystemPeersTest, SleepPauseSwitchedOffStillReleasesTheDelay)
{
    Settings::setRawValue(SettingsKeys::pauseOnSystemSleep, false);
    ASSERT_TRUE(emitFromLogind(
        managerPath, "org.freedesktop.login1.Manager", "PrepareForSleep", "b", {true}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_sessionEvents.holdsSleepDelay(); }, 10'000));
    EXPECT_TRUE(m_engine->state().isWorking());
}

// Counts one D-Bus signal as it reaches a connection.
class SignalSeen : public QObject
{
    Q_OBJECT
public:
    int count = 0;
public Q_SLOTS:
    void seen() { ++count; }
};

TEST_F(EngineSystemPeersTest, LockAtBreakStartPausesOnlyOnceTheSessionIsLocked)
{
    Settings::setValue(SettingsKeys::lockOnBreakStart, true);
    // Watch the session's Lock signal on the engine's own connection: when it
    // is seen here, the session events have seen it too.
    SignalSeen lockSignal;
    ASSERT_TRUE(m_systemBus.connect("engine-system")
                    .connect("org.freedesktop.login1", sessionPath,
                        "org.freedesktop.login1.Session", "Lock", &lockSignal, SLOT(seen())));
    LogCapture lockLog("org.farlook.Farlook.ScreenLock");

    m_engine->beginBreak(m_clock.now());
    EXPECT_TRUE(lockLog.lines().isEmpty()) << "the break began without waiting for logind";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lockLog.lines().isEmpty(); }, 10'000));
    EXPECT_EQ(lockLog.lines(), QStringList {"screen locked at break start"});
    EXPECT_EQ(m_logind.calls("Lock").size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lockSignal.count == 1; }, 10'000));
    // No locker acted on the request: the break runs on.
    EXPECT_TRUE(m_engine->state().isOnBreak());

    // The locker locks: the session says so, and the break pauses ...
    m_logind.control(sessionPath, "UpdateProperties",
        {"org.freedesktop.login1.Session", QVariantMap {{"LockedHint", true}}});
    ASSERT_TRUE(waitForState(BreakState::paused(PauseReason::screenLocked)));
    // ... until it unlocks.
    m_logind.control(sessionPath, "UpdateProperties",
        {"org.freedesktop.login1.Session", QVariantMap {{"LockedHint", false}}});
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_engine->state().isPaused(); }, 10'000));
}

} // namespace

#include "test_engine_system_peers.moc"
