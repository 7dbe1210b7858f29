#include "platform/fake/fakeclock.h"
#include "platform/fake/faketicker.h"

#include <gtest/gtest.h>

TEST(FakeClock, AdvancesByWholeMilliseconds)
{
    FakeClock clock(QDateTime::fromSecsSinceEpoch(100, Qt::UTC));
    clock.advance(1.5);
    EXPECT_EQ(clock.now().toMSecsSinceEpoch(), 101'500);
}

TEST(FakeTicker, FiresOnlyOnRequest)
{
    FakeTicker ticker;
    int ticks = 0;
    QObject::connect(&ticker, &Ticker::ticked, [&] { ++ticks; });
    ticker.start(1000);
    EXPECT_TRUE(ticker.isActive());
    EXPECT_EQ(ticks, 0);
    ticker.fire();
    EXPECT_EQ(ticks, 1);
}
