/*
 * Checks that ScreenLock logs the outcome of a lock request once, when the locker answers, and not
 * when the request is sent. Each case runs a fake locker that accepts or refuses, at once or
 * later, or runs with no locker, and captures the log category to compare the level and text of
 * the single line.
 */
#include "engine/screenlock.h"
#include "leveledlogcapture.h"
#include "platform/fake/fakescreenlocker.h"

#include <gtest/gtest.h>

namespace
{

TEST(ScreenLock, LogsTheSystemsAnswerWhenItArrives)
{
    struct Case {
        const char *scenario;
        bool hasLocker;
        bool answerLater;
        QString failure;
        QtMsgType level;
        QString line;
    };
    // A refusal logs the locker's failure text at critical level. With no locker, the line has its
    // own reason and no request is made.
    const Case cases[] = {
        {"accepted", true, false, "", QtInfoMsg, "screen locked at break start"},
        {"accepted later", true, true, "", QtInfoMsg, "screen locked at break start"},
        {"refused", true, false, "Access denied", QtCriticalMsg,
            "could not lock the screen: Access denied"},
        {"refused later", true, true, "Access denied", QtCriticalMsg,
            "could not lock the screen: Access denied"},
        {"no locker", false, false, "", QtCriticalMsg,
            "could not lock the screen: no screen locker is available"},
    };
    for (const Case &c : cases) {
        FakeScreenLocker locker;
        locker.setFailure(c.failure);
        locker.setDeferred(c.answerLater);
        // A null locker pointer stands for a system without a screen locker.
        ScreenLock screenLock(c.hasLocker ? &locker : nullptr);
        LeveledLogCapture log("org.farlook.Farlook.ScreenLock");
        screenLock.lock();
        if (c.answerLater) {
            EXPECT_TRUE(log.lines().isEmpty())
                << c.scenario << ": nothing to say before the answer";
            // Only once the deferred answer is delivered may the single line appear, which the
            // checks below require.
            locker.answerPending();
        }
        ASSERT_EQ(log.lines().size(), 1) << c.scenario;
        EXPECT_EQ(log.lines()[0].type, c.level) << c.scenario;
        EXPECT_EQ(log.lines()[0].text, c.line) << c.scenario;
        EXPECT_EQ(locker.requests(), c.hasLocker ? 1 : 0) << c.scenario;
    }
}

} // namespace
