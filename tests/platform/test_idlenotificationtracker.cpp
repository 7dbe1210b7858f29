/*
 * Checks that IdleNotificationTracker turns the compositor's idled and resumed events into a
 * number of seconds since the last input. Each table row drives a fresh tracker with a one-second
 * timeout through a list of events and readings. Every reading is compared with the value the row
 * expects at that moment.
 */
#include "platform/idlenotificationtracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// One event from the compositor, or a reading, at a time in seconds.
struct Step {
    // A step is an idled event, a resumed event, or a reading that checks the tracker's answer.
    enum Kind { idled, resumed, read } kind;
    double at;
    // Events leave this at 0. Only read steps compare against it.
    double expected = 0; // for a reading
};

} // namespace

TEST(IdleNotificationTracker, TurnsIdledAndResumedIntoSecondsSinceTheLastInput)
{
    struct Row {
        const char *name;
        std::vector<Step> steps;
    };
    // Armed with a one-second timeout: "idled" at t means the last input was at t - 1.
    const Row rows[] = {
        {"no event yet reads active", {{Step::read, 50, 0}}},
        {"idled counts from a timeout before it",
            {{Step::idled, 100, 0}, {Step::read, 100, 1}, {Step::read, 190, 91}}},
        {"resumed reads active again",
            {{Step::idled, 100}, {Step::resumed, 400}, {Step::read, 400.5, 0}}},
        {"a second idled without input between keeps the first",
            {{Step::idled, 100}, {Step::idled, 160}, {Step::read, 200, 101}}},
        {"idle again after a return counts from the new idled",
            {{Step::idled, 100}, {Step::resumed, 300}, {Step::idled, 310}, {Step::read, 320, 11}}},
        {"a reading clocked before the event never goes below the timeout",
            {{Step::idled, 100}, {Step::read, 99.9, 1}}},
    };
    for (const Row &row : rows) {
        // Each row gets a new tracker, so idle state from one row cannot carry into the next. With
        // a timeout of 1.0, idled at 100 puts the last input at 99, so a reading at 190 gives 91.
        IdleNotificationTracker tracker(1.0);
        for (const Step &step : row.steps) {
            switch (step.kind) {
            case Step::idled:
                tracker.idled(step.at);
                break;
            case Step::resumed:
                tracker.resumed(step.at);
                break;
            case Step::read:
                // EXPECT_DOUBLE_EQ allows a few units of rounding, so values such as 400.5 - 400
                // still match.
                EXPECT_DOUBLE_EQ(tracker.secondsSinceLastInput(step.at), step.expected)
                    << row.name << " at " << step.at;
                break;
            }
        }
    }
}
