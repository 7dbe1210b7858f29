#include "engine/systemeventmonitor.h"
#include "platform/fake/fakesessionevents.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace
{

struct Delivered {
    bool pause;
    PauseReason reason;
    bool operator==(const Delivered &) const = default;
};

class SystemEventMonitorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_monitor.onPause = [this](PauseReason r) { m_delivered.append({true, r}); };
        m_monitor.onResume = [this](PauseReason r) { m_delivered.append({false, r}); };
    }

    FakeSessionEvents m_logind;
    FakeSessionEvents m_screenSaver;
    SystemEventMonitor m_monitor {{&m_logind, &m_screenSaver}};
    QList<Delivered> m_delivered;
};

TEST_F(SystemEventMonitorTest, EachEventBecomesItsPauseOrResume)
{
    struct Case {
        const char *event;
        void (SessionEvents::*signal)();
        Delivered expected;
    };
    const Case cases[] = {
        {"machine will sleep", &SessionEvents::machineWillSleep, {true, PauseReason::systemSleep}},
        {"machine woke", &SessionEvents::machineDidWake, {false, PauseReason::systemSleep}},
        {"displays slept", &SessionEvents::displaysDidSleep, {true, PauseReason::displaySleep}},
        {"displays woke", &SessionEvents::displaysDidWake, {false, PauseReason::displaySleep}},
        {"session switched away", &SessionEvents::sessionResignedActive,
            {true, PauseReason::screenLocked}},
        {"session switched back", &SessionEvents::sessionBecameActive,
            {false, PauseReason::screenLocked}},
        {"screen locked", &SessionEvents::sessionLocked, {true, PauseReason::screenLocked}},
        {"screen unlocked", &SessionEvents::sessionUnlocked, {false, PauseReason::screenLocked}},
    };
    m_monitor.start();
    for (const Case &c : cases) {
        for (FakeSessionEvents *source : {&m_logind, &m_screenSaver}) {
            m_delivered.clear();
            (source->*c.signal)();
            ASSERT_EQ(m_delivered.size(), 1) << c.event;
            EXPECT_EQ(m_delivered.constFirst(), c.expected) << c.event;
        }
    }
}

TEST_F(SystemEventMonitorTest, StartTwiceObservesOnceAndStopThenStartObservesAgain)
{
    m_monitor.start();
    m_monitor.start();
    EXPECT_EQ(m_logind.starts(), 1);
    Q_EMIT m_logind.sessionLocked();
    EXPECT_EQ(m_delivered.size(), 1);

    m_monitor.stop();
    EXPECT_FALSE(m_logind.isRunning());
    EXPECT_FALSE(m_screenSaver.isRunning());
    Q_EMIT m_logind.sessionLocked();
    EXPECT_EQ(m_delivered.size(), 1);

    m_monitor.start();
    EXPECT_TRUE(m_logind.isRunning());
    Q_EMIT m_logind.sessionLocked();
    EXPECT_EQ(m_delivered.size(), 2);
}

TEST(SystemEventMonitor, EventsWithoutHooksOrAfterDestructionAreDropped)
{
    FakeSessionEvents source;
    {
        SystemEventMonitor monitor({&source});
        monitor.start();
        Q_EMIT source.machineWillSleep(); // no hook set: nothing happens
    }
    EXPECT_FALSE(source.isRunning());
    Q_EMIT source.machineWillSleep(); // monitor gone: nothing happens
}

} // namespace
