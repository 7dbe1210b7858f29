#include "enginefixture.h"

#include <functional>

// Where the engine aims its next tick: on the next whole second before the
// running phase's deadline, so a deadline is met on its own tick and the
// countdown turns over on its whole seconds, whatever the phase of the
// ticks so far.
class TickAim : public EngineFixture
{
protected:
    void tickAfter(double seconds)
    {
        clock.advance(seconds);
        ticker.fire();
    }
};

struct TickAimCase {
    const char *scenario;
    std::function<void()> act;
    BreakState::Kind state;
    std::optional<int> aimedMs;
};

TEST_F(TickAim, NextTickLandsOnTheDeadlinesWholeSeconds)
{
    using Kind = BreakState::Kind;
    const QList<TickAimCase> cases = {
        {"a late tick aims at the next whole second before the deadline",
            [this] { tickAfter(1.6); }, Kind::working, 400},
        {"a tick on a whole second waits a whole second", [this] { tickAfter(5.0); }, Kind::working,
            1000},
        {"the warning aims at the break's instant", [this] { tickAfter(1190.9); },
            Kind::preBreakWarning, 100},
        {"a break begun late counts from its own start", [this] { tickAfter(1200.03); },
            Kind::onBreak, 1000},
        {"a tick inside a break aims at the break's end",
            [this] {
                tickAfter(1200.0);
                tickAfter(0.7);
            },
            Kind::onBreak, 300},
        {"a snooze re-aims at once, from its own instant",
            [this] {
                tickAfter(1200.0);
                tickAfter(6.37);
                ASSERT_TRUE(engine->snooze(60, clock.now()));
            },
            Kind::working, 1000},
        {"the tick after a snooze keeps the snooze's seconds",
            [this] {
                tickAfter(1200.0);
                tickAfter(6.37);
                ASSERT_TRUE(engine->snooze(60, clock.now()));
                tickAfter(0.2);
            },
            Kind::working, 800},
        {"a postpone re-aims at the new deadline",
            [this] {
                tickAfter(1191.0);
                clock.advance(0.45);
                ASSERT_TRUE(engine->postponeNextBreak(300, clock.now()));
                tickAfter(0.3);
            },
            Kind::working, 700},
        {"a timed pause aims at its end",
            [this] {
                tickAfter(3.3);
                engine->pause(60, clock.now());
                tickAfter(0.45);
            },
            Kind::paused, 550},
        {"a pause without an end leaves the ticks at their period",
            [this] {
                tickAfter(1.6);
                engine->pauseManually();
                tickAfter(0.4);
            },
            Kind::paused, std::nullopt},
        {"a wall-clock step moves the deadline and the ticks with it",
            [this] {
                tickAfter(1.6);
                clock.stepWall(3600);
                tickAfter(0.3);
            },
            Kind::working, 100},
        {"a wake resumes the interval's rest from the wake",
            [this] {
                tickAfter(1.6);
                Q_EMIT sessionEvents.machineWillSleep();
                clock.advance(3600.45);
                Q_EMIT sessionEvents.machineDidWake();
            },
            Kind::working, 400},
    };
    for (const TickAimCase &row : cases) {
        SCOPED_TRACE(row.scenario);
        TempSettings settingsScope;
        clock.set(QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC).addMSecs(250));
        make();
        engine->start();
        row.act();
        EXPECT_EQ(engine->state().kind(), row.state);
        EXPECT_EQ(ticker.aimedMs(), row.aimedMs);
        engine.reset();
        ticker.stop();
    }
}
