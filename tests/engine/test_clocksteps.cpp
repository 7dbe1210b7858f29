// The wall clock set back or forward while the timer runs: every phase keeps
// its real length (counted on the boot clock), records say how long things
// really lasted, and a suspend still counts as time passed.
#include "engine/clockstepdetector.h"
#include "engine/formatters.h"
#include "enginefixture.h"
#include "platform/localday.h"

#include <QTest>

using Kind = BreakState::Kind;

// One pair of readings: how far the wall clock and the boot clock moved between two checks, and
// the step expected, or nullopt when none should be reported.
struct DetectorCase {
    const char *name;
    double wallMoved;
    double bootMoved;
    std::optional<double> step;
};

// gtest prints the case by its name instead of its raw bytes.
inline void PrintTo(const DetectorCase &c, std::ostream *os)
{
    *os << c.name;
}

class ClockStepDetection : public ::testing::TestWithParam<DetectorCase>
{
};

TEST_P(ClockStepDetection, ReportsOnlyDisagreementsBeyondTwoSeconds)
{
    // A fixed UTC instant keeps the wall readings independent of the time zone.
    const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    ClockStepDetector detector;
    EXPECT_EQ(detector.check(t0, 500), std::nullopt) << "the first reading is the baseline";
    const auto step = detector.check(
        t0.addMSecs(qint64(GetParam().wallMoved * 1000)), 500 + GetParam().bootMoved);
    EXPECT_EQ(step, GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(Readings, ClockStepDetection,
    ::testing::Values(DetectorCase {"OneSecond", 1, 1, std::nullopt},
        DetectorCase {"LateTick", 7.5, 7.5, std::nullopt},
        DetectorCase {"Suspend", 600, 600, std::nullopt},
        DetectorCase {"JitterAtTheTolerance", 3, 1, std::nullopt},
        DetectorCase {"JustBeyond", 3.5, 1, 2.5}, DetectorCase {"SetBackAnHour", -3599, 1, -3600},
        DetectorCase {"SetForwardADay", 86401, 1, 86400},
        DetectorCase {"SetBackDuringSuspend", 540, 600, -60}),
    [](const auto &info) { return std::string(info.param.name); });

// reset drops the baseline. The hour back is therefore not reported, because the check after reset
// is a new baseline, and the following check moves both clocks by 1 s.
TEST(ClockStepDetection, ResetStartsAFreshBaseline)
{
    const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    ClockStepDetector detector;
    detector.check(t0, 10);
    detector.reset();
    EXPECT_EQ(detector.check(t0.addSecs(-3600), 11), std::nullopt);
    EXPECT_EQ(detector.check(t0.addSecs(-3599), 12), std::nullopt);
}

struct StepCase {
    const char *name;
    Kind phase; // the phase the step falls into
    double step; // seconds the wall clock is set by
};

inline void PrintTo(const StepCase &c, std::ostream *os)
{
    *os << c.name;
}

// The engine driven as the application drives it: each real second the fake
// clock moves on and the one-second timer fires.
class EngineRunning : public EngineFixture
{
protected:
    // Each test starts in working, with 1200 s until the break.
    void SetUp() override
    {
        openStore();
        make();
        engine->start();
    }
    // One real second: the fake clock moves on and the one-second timer fires once.
    void second()
    {
        clock.advance(1);
        ticker.fire();
    }
    // Real seconds that pass until the state is no longer of `kind`.
    int secondsWhile(Kind kind, int limit = 2000)
    {
        int seconds = 0;
        // The limit stops a phase that never ends after 2000 s, so the test fails instead of
        // hanging.
        while (engine->state().kind() == kind && seconds < limit) {
            second();
            ++seconds;
        }
        return seconds;
    }
    // Real seconds of the run so far.
    int elapsed = 0;
    // Unlike secondsWhile, run and runFor add to elapsed, which the assertions compare against the
    // 1200 s and 20 s lengths.
    int run(Kind kind)
    {
        const int seconds = secondsWhile(kind);
        elapsed += seconds;
        return seconds;
    }
    void runFor(int seconds)
    {
        for (int i = 0; i < seconds; ++i)
            second();
        elapsed += seconds;
    }
    // The step happens between two ticks; the tick after it is the next second.
    void stepTheClock(double seconds)
    {
        // The wall clock jumps with no time passing; the tick after it counts as one real second.
        clock.stepWall(seconds);
        runFor(1);
    }
    QList<HistoryEntry> history()
    {
        // Reading from the epoch finds the entry whatever day the step moved the clock to.
        return await(store->history(QDateTime::fromSecsSinceEpoch(0, Qt::UTC), 10));
    }
};

class EngineClockSteps : public EngineRunning, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(EngineClockSteps, ThePhaseEndsAfterItsRealLengthAndRecordsSaySo)
{
    const StepCase c = GetParam();
    const QDateTime firstDay = engine->currentDayStart();

    switch (c.phase) {
    case Kind::working:
        // 100 s plus the stepping second gives elapsed 101, so 1200 minus 101 is 1099 s, shown as
        // 18:19, whatever the step.
        runFor(100);
        stepTheClock(c.step);
        EXPECT_EQ(engine->timeUntilNextBreak(), 1200 - elapsed);
        EXPECT_EQ(engine->menuBarText(), "18:19");
        break;
    case Kind::preBreakWarning:
        // run ends working at 1190 s. Three more seconds plus the stepping second reach 1194,
        // which leaves 6 s of warning.
        run(Kind::working);
        ASSERT_EQ(engine->stateKind(), Kind::preBreakWarning);
        runFor(3);
        stepTheClock(c.step);
        EXPECT_EQ(engine->stateKind(), Kind::preBreakWarning);
        EXPECT_EQ(engine->timeUntilNextBreak(), 6);
        break;
    case Kind::onBreak:
        // The break starts at 1200 s. Eight seconds plus the stepping second put it 9 s into its
        // 20 s, so 11 s remain, shown as 00:11.
        run(Kind::working);
        run(Kind::preBreakWarning);
        ASSERT_EQ(engine->stateKind(), Kind::onBreak);
        runFor(8);
        stepTheClock(c.step);
        EXPECT_EQ(engine->breakRemaining(), 11);
        EXPECT_EQ(engine->menuBarText(), "00:11");
        EXPECT_TRUE(engine->canSkipCurrentBreak()) << "the Skip countdown went on";
        break;
    default:
        FAIL();
    }
    // The log gives the direction and size; for example, -3600 is logged as set back by the
    // formatted duration of 3600.
    EXPECT_TRUE(log.lines().contains(
        QStringLiteral("clock set %1 by %2; deadlines moved with it")
            .arg(c.step < 0 ? "back" : "forward", Formatters::duration(std::abs(c.step)))))
        << qPrintable(log.lines().join('\n'));

    // Work and warning together last their 1200 s, the break its 20 s.
    if (c.phase == Kind::working) {
        run(Kind::working);
        EXPECT_EQ(elapsed, 1190) << "the warning shows 10 s before the break";
    }
    if (c.phase != Kind::onBreak) {
        run(Kind::preBreakWarning);
        EXPECT_EQ(elapsed, 1200);
    }
    ASSERT_EQ(engine->stateKind(), Kind::onBreak);
    // In the break case elapsed is already past the break's start, so its known start of 1200 is
    // used.
    const int breakBegan = c.phase == Kind::onBreak ? 1200 : elapsed;
    run(Kind::onBreak);
    EXPECT_EQ(elapsed - breakBegan, 20);
    EXPECT_EQ(engine->stateKind(), Kind::working);
    EXPECT_EQ(engine->breaksCompletedToday(), 1);
    EXPECT_EQ(engine->currentDayStart(), LocalDay::startOf(clock.now()));
    // A step of a whole day moves the date, so the current day start must follow it.
    if (std::abs(c.step) >= 86400) {
        EXPECT_NE(engine->currentDayStart(), firstDay) << "the new date is a new day";
    }

    const QList<HistoryEntry> entries = history();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(std::holds_alternative<HistoryEntry::Completed>(entries[0].kind));
    EXPECT_EQ(entries[0].seconds, 20.0);
    // The start is taken from the stepped wall clock, 20 s before the end.
    EXPECT_EQ(entries[0].startedAt, clock.now().addSecs(-20));
    const DaySummary day = await(store->summary(engine->currentDayStart()));
    EXPECT_EQ(day.breaksCompleted, 1) << "filed under the day in force when it ended";
}

INSTANTIATE_TEST_SUITE_P(Steps, EngineClockSteps,
    ::testing::Values(StepCase {"WorkBack120s", Kind::working, -120},
        StepCase {"WorkBackAnHour", Kind::working, -3600},
        StepCase {"WorkForwardAnHour", Kind::working, 3600},
        StepCase {"WarningBack120s", Kind::preBreakWarning, -120},
        StepCase {"WarningBackAnHour", Kind::preBreakWarning, -3600},
        StepCase {"BreakBack120s", Kind::onBreak, -120},
        StepCase {"BreakBackAnHour", Kind::onBreak, -3600},
        StepCase {"BreakForwardADay", Kind::onBreak, 86400}),
    [](const auto &info) { return std::string(info.param.name); });

class EngineClockStepsInPauses : public EngineRunning,
                                 public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(EngineClockStepsInPauses, ATimedPauseLastsItsRealLengthAndIsRecordedSo)
{
    const double step = GetParam().step;
    runFor(30);
    // A 600 s pause begins 30 s into work, so 1170 s of work remain and stay frozen.
    engine->pause(600, clock.now());
    const QDateTime pausedAt = clock.now();
    runFor(60);
    stepTheClock(step);
    // The deadline moved with the wall clock by the step, which keeps the pause's real remaining
    // length.
    EXPECT_EQ(engine->pausedUntil(), pausedAt.addSecs(qint64(step) + 600));
    EXPECT_EQ(engine->timeUntilNextBreak(), 1170) << "the countdown stands still";

    // 60 s plus the stepping second are already spent, so 539 s of pause remain.
    EXPECT_EQ(secondsWhile(Kind::paused), 600 - 61);
    EXPECT_EQ(engine->state(), BreakState::working(clock.now().addSecs(1170)));
    const QList<HistoryEntry> entries = history();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(std::holds_alternative<HistoryEntry::Paused>(entries[0].kind));
    EXPECT_EQ(entries[0].seconds, 600.0);
    EXPECT_EQ(entries[0].startedAt, clock.now().addSecs(-600));
}

INSTANTIATE_TEST_SUITE_P(Steps, EngineClockStepsInPauses,
    ::testing::Values(StepCase {"BackAnHour", Kind::paused, -3600},
        StepCase {"Forward120s", Kind::paused, 120}, StepCase {"ForwardADay", Kind::paused, 86400}),
    [](const auto &info) { return std::string(info.param.name); });

class EngineSuspend : public EngineRunning
{
};

// The boot clock runs on through a suspend, so the wall clock moving with it
// is time passed, not a change of the clock.
TEST_F(EngineSuspend, TenMinutesOfSuspendStillCount)
{
    runFor(100);
    // Advancing moves both clocks together, so no step is seen: 1200 minus 100 minus 600 leaves
    // 500.
    clock.advance(600);
    ticker.fire();
    EXPECT_EQ(engine->timeUntilNextBreak(), 500);
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.startsWith("clock set")) << qPrintable(line);
}

// A step while the timer was stopped is not applied to the next run.
TEST_F(EngineSuspend, AStepWhileStoppedIsNotCarriedOver)
{
    // The hour back happens while the engine is stopped. After start, one second later 1199 s
    // remain, with no step applied.
    engine->stop();
    clock.stepWall(-3600);
    clock.advance(1);
    engine->start();
    second();
    EXPECT_EQ(engine->timeUntilNextBreak(), 1199);
}
