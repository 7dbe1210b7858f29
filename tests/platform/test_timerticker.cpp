#include "platform/timerticker.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

// An aimed tick comes early, once; the ticks after it keep the period.
TEST(TimerTicker, AimedTickComesOnceThenThePeriodResumes)
{
    TimerTicker ticker;
    QSignalSpy ticks(&ticker, &Ticker::ticked);
    ticker.start(60'000);
    ticker.aimNextTick(10);
    ASSERT_TRUE(ticks.wait(30'000));
    EXPECT_FALSE(ticks.wait(400)) << "the 10 ms aim became the period";
    EXPECT_TRUE(ticker.isActive());
}

TEST(TimerTicker, AimWhileStoppedStartsNothing)
{
    TimerTicker ticker;
    ticker.aimNextTick(10);
    EXPECT_FALSE(ticker.isActive());
}
