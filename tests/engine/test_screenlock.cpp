#include "engine/screenlock.h"
#include "leveledlogcapture.h"
#include "platform/fake/fakescreenlocker.h"

#include <gtest/gtest.h>

namespace
{

TEST(ScreenLock, LogsSuccessOnlyWhenTheLockWasAccepted)
{
    struct Case {
        const char *scenario;
        bool hasLocker;
        QString failure;
        bool expected;
        QtMsgType level;
        QString line;
    };
    const Case cases[] = {
        {"accepted", true, "", true, QtInfoMsg, "screen locked at break start"},
        {"refused", true, "Access denied", false, QtCriticalMsg,
            "could not lock the screen: Access denied"},
        {"no locker", false, "", false, QtCriticalMsg,
            "could not lock the screen: no screen locker is available"},
    };
    for (const Case &c : cases) {
        FakeScreenLocker locker;
        locker.setFailure(c.failure);
        ScreenLock screenLock(c.hasLocker ? &locker : nullptr);
        LeveledLogCapture log("org.farlook.Farlook.ScreenLock");
        EXPECT_EQ(screenLock.lock(), c.expected) << c.scenario;
        ASSERT_EQ(log.lines().size(), 1) << c.scenario;
        EXPECT_EQ(log.lines()[0].type, c.level) << c.scenario;
        EXPECT_EQ(log.lines()[0].text, c.line) << c.scenario;
        EXPECT_EQ(locker.requests(), c.hasLocker ? 1 : 0) << c.scenario;
    }
}

} // namespace
