/*
 * Checks that IdleMonitor answers "idle longer than the threshold?" without asking its idle source
 * on every tick. After a reading it works out the earliest clock time the answer could turn true
 * and answers false until then. A fake clock and a fake idle source that counts its reads let each
 * scenario check both the answer and whether a read happened. The scenarios cover clocks set back,
 * readings that are missing, NaN or aged, and running without a clock.
 */
#include "engine/idlemonitor.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/fakeidlesource.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace
{

// One step of a scenario: move the clock, set what the source reports, then ask once.
struct Question {
    double advance; // seconds the clock moves before the question
    std::optional<double> reading; // what the source says from now on
    bool expectedIdle;
    bool expectedRead;
};

// A named list of questions run against one monitor, whose threshold and source reading age hold
// for the whole list.
struct Scenario {
    const char *name;
    double threshold;
    std::vector<Question> questions;
    bool withClock = true;
    double readingAge = 0; // how old the source says its readings are
};

} // namespace

TEST(IdleMonitor, AsksTheSourceOnlyWhenTheAnswerCouldHaveChanged)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // First scenario traced: a reading of 0.5 at time 0 means the person cannot be idle over 60 s
    // before 59.5 s, so there is no read at 30 or at 59.5, where idle would be exactly 60 and not
    // longer. At 60 it reads 3, which pushes the bound to 117. With a reading age of 3, a reading
    // of 1 taken at time 0 dates from -3, so the bound is -3 + 59 = 56 and the first read comes at
    // 57.
    const Scenario scenarios[] = {
        {"an active person is read once per threshold", 60,
            {{0, 0.5, false, true}, {30, 0.5, false, false}, {29.5, 0.5, false, false},
                {0.5, 3, false, true}, {57, 3, false, false}, {1, 1, false, true}}},
        {"leaving is seen on the tick the threshold passes", 60,
            {{0, 0, false, true}, {60, 60, false, false}, {1, 61, true, true},
                {1, 62, true, true}}},
        {"while idle every question reads, so a return shows at once", 60,
            {{0, 100, true, true}, {1, 0.2, false, true}, {1, 1.2, false, false}}},
        {"a boot clock that went back bounds nothing", 60,
            {{0, 10, false, true}, {-5, 10, false, true}}},
        {"an unavailable reading bounds nothing", 60,
            {{0, std::nullopt, false, true}, {1, std::nullopt, false, true}, {1, nan, false, true},
                {1, 2, false, true}, {1, 3, false, false}}},
        {"a NaN threshold is never passed", nan, {{0, 1e9, false, true}, {1, 1e9, false, true}}},
        {"without a clock every question reads", 60, {{0, 1, false, true}, {1, 2, false, true}},
            false},
        {"an answer to an earlier request bounds from when that was sent", 60,
            {{0, 1, false, true}, {50, 1, false, false}, {6, 1, false, false}, {1, 1, false, true}},
            true, 3},
        {"an answer of unknown age bounds nothing", 60, {{0, 1, false, true}, {1, 2, false, true}},
            true, std::numeric_limits<double>::infinity()},
    };
    for (const Scenario &scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        FakeClock clock;
        FakeIdleSource source;
        source.setReadingAge(scenario.readingAge);
        IdleMonitor monitor(&source, scenario.withClock ? &clock : nullptr);
        // Clock, source and monitor are rebuilt for each scenario, so no bound carries over from
        // one scenario to the next.
        for (std::size_t i = 0; i < scenario.questions.size(); ++i) {
            const Question &q = scenario.questions[i];
            SCOPED_TRACE(testing::Message() << "question " << i);
            // The advance goes in as whole milliseconds and may be negative, which is how the
            // scenario with a clock set back is written.
            clock.set(clock.now().addMSecs(qint64(q.advance * 1000)));
            source.setSeconds(q.reading);
            const int readsBefore = source.reads();
            // The read count is taken before the question, so expectedRead checks only this
            // question.
            EXPECT_EQ(monitor.hasBeenIdleLongerThan(scenario.threshold), q.expectedIdle);
            EXPECT_EQ(source.reads() > readsBefore, q.expectedRead);
        }
    }
}

TEST(IdleMonitor, AFreshReadingMovesTheBound)
{
    FakeClock clock;
    FakeIdleSource source;
    IdleMonitor monitor(&source, &clock);
    // A reading of 50 against 60 bounds the monitor only until 10 s later.
    source.setSeconds(50);
    EXPECT_FALSE(monitor.hasBeenIdleLongerThan(60));
    clock.advance(5);
    source.setSeconds(0);
    EXPECT_EQ(monitor.secondsSinceLastInput(), 0) << "a plain reading always asks";
    const int reads = source.reads();
    clock.advance(20); // the bound from the first reading (75 s) would ask here
    // The fresh reading of 0 at +5 s moved the bound to +65 s, so at +25 s the answer needs no
    // read.
    EXPECT_FALSE(monitor.hasBeenIdleLongerThan(60));
    EXPECT_EQ(source.reads(), reads);
}
