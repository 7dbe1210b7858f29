/*
 * Tests the pure rule functions behind the settings panes, table by table, with no settings store
 * or event loop. Covered are stepper bounds and arithmetic, the timing repair and its invalid
 * markers, snooze and quota pill mapping, idle captions and pause triggers, and exact preset
 * matching. Each row traces one input to its expected outputs, and SCOPED_TRACE labels any failure
 * with that row.
 */
#include "settings/cadencechoice.h"
#include "settings/enforcementchoices.h"
#include "settings/pausingrules.h"
#include "settings/timingrules.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// Named once so the NaN rows read plainly; NaN never equals itself, so it appears only as an
// input, never as an expected value.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(StepperRules, ButtonsAndArithmeticClampIntoBounds)
{
    struct Row {
        const char *name;
        StepperRule rule;
        double value;
        bool canDecrement;
        bool canIncrement;
        double afterMinus;
        double afterPlus;
    };
    // Steps and bounds the rows imply: work steps 60 within 60–7200, short break 5 within 5–300,
    // long break 60 up to 3600 (65 falls to 5), lead 5 within 0–300, cycles 1 within 2–12, idle
    // threshold 15 within 15–1800. A value off the grid moves by the step without snapping (90
    // gives 60 and 150), and a value outside the range is clamped into it (work 10 minus gives 60,
    // 20 cycles minus gives 12).
    const Row rows[] = {
        {"work default", TimingRules::workInterval, 1200, true, true, 1140, 1260},
        {"work at its floor", TimingRules::workInterval, 60, false, true, 60, 120},
        {"work at its ceiling", TimingRules::workInterval, 7200, true, false, 7140, 7200},
        {"work off the grid", TimingRules::workInterval, 90, true, true, 60, 150},
        {"work hand-edited below", TimingRules::workInterval, 10, false, true, 60, 70},
        {"work hand-edited above", TimingRules::workInterval, 9000, true, false, 7200, 7200},
        {"short break default", TimingRules::breakDuration, 20, true, true, 15, 25},
        {"short break at 5", TimingRules::breakDuration, 5, false, true, 5, 10},
        {"short break at 300", TimingRules::breakDuration, 300, true, false, 295, 300},
        {"long break may fall to 5", TimingRules::longBreak, 65, true, true, 5, 125},
        {"long break at 3600", TimingRules::longBreak, 3600, true, false, 3540, 3600},
        {"lead at 0", TimingRules::warningLead, 0, false, true, 0, 5},
        {"lead at 300", TimingRules::warningLead, 300, true, false, 295, 300},
        {"cycles at 2", TimingRules::longBreakEvery, 2, false, true, 2, 3},
        {"cycles at 12", TimingRules::longBreakEvery, 12, true, false, 11, 12},
        {"cycles hand-edited 20 come back in range", TimingRules::longBreakEvery, 20, true, false,
            12, 12},
        {"idle threshold 20", PausingRules::idleThreshold, 20, true, true, 15, 35},
        {"idle threshold at 15", PausingRules::idleThreshold, 15, false, true, 15, 30},
        {"idle threshold at 1800", PausingRules::idleThreshold, 1800, true, false, 1785, 1800},
        {"idle threshold hand-edited 5", PausingRules::idleThreshold, 5, false, true, 15, 20},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.rule.canDecrement(row.value), row.canDecrement);
        EXPECT_EQ(row.rule.canIncrement(row.value), row.canIncrement);
        EXPECT_EQ(row.rule.decremented(row.value), row.afterMinus);
        EXPECT_EQ(row.rule.incremented(row.value), row.afterPlus);
    }
}

TEST(StepperRules, CadencePageCountStepsOnlyTowardItsRange)
{
    struct Row {
        qint64 count;
        bool canDecrement;
        bool canIncrement;
        qint64 afterMinus;
        qint64 afterPlus;
    };
    // The page's count stepper clamps only toward the bound it moves to: from 20, minus gives 19
    // and plus gives 12; from 0, minus gives 2 and plus gives 1. The int64 extremes show that a
    // single step from either end returns exactly, without wrapping.
    const Row rows[] = {
        {4, true, true, 3, 5},
        {2, false, true, 2, 3},
        {12, true, false, 11, 12},
        // Outside the range the page only clamps toward the bound it moves to.
        {20, true, false, 19, 12},
        {0, false, true, 2, 1},
        {std::numeric_limits<qint64>::min(), false, true, 2,
            std::numeric_limits<qint64>::min() + 1},
        {std::numeric_limits<qint64>::max(), true, false, std::numeric_limits<qint64>::max() - 1,
            12},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.count);
        const StepperState state = CadenceChoice::longBreakEveryStepper(row.count);
        EXPECT_EQ(state.canDecrement, row.canDecrement);
        EXPECT_EQ(state.canIncrement, row.canIncrement);
        // In every row, even far outside the range, the count is never marked invalid.
        EXPECT_FALSE(state.invalid);
        EXPECT_EQ(CadenceChoice::decrementedLongBreakEvery(row.count), row.afterMinus);
        EXPECT_EQ(CadenceChoice::incrementedLongBreakEvery(row.count), row.afterPlus);
    }
}

TEST(TimingRules, ReconcileLiftsTheLongBreakThenCapsTheLead)
{
    struct Row {
        const char *name;
        TimingValues stored;
        double longBreak;
        double warningLead;
    };
    // The repair follows two rules: the long break is raised to at least the short break plus 60
    // (a 260 short break gives 320, and 79 under a 20 short break gives 80), and the lead is
    // capped at one second under the work interval but not below 0 (work 60 gives 59, work 0.5 or
    // -30 gives 0). In every row, work, short break and count come back unchanged.
    const Row rows[] = {
        {"defaults are consistent", {1200, 20, 300, 4, 10}, 300, 10},
        {"short break raised to 260 under a 300 long break", {1200, 260, 300, 4, 10}, 320, 10},
        {"long break stepped down to 5", {1200, 5, 5, 4, 10}, 65, 10},
        {"long break exactly short + 60 stays", {1200, 20, 80, 4, 10}, 80, 10},
        {"long break just under the floor", {1200, 20, 79, 4, 10}, 80, 10},
        {"long break hand-edited below the short break", {1200, 300, 30, 4, 10}, 360, 10},
        {"work lowered to 60 under a 300 lead", {60, 20, 300, 4, 300}, 300, 59},
        {"lead stepped to 64 at a 60 work interval", {60, 20, 300, 4, 64}, 300, 59},
        {"lead one second short stays", {60, 20, 300, 4, 59}, 300, 59},
        {"lead equal to work", {120, 20, 300, 4, 120}, 300, 119},
        {"work below one second gives no negative lead", {0.5, 20, 300, 4, 10}, 300, 0},
        {"hand-edited negative work", {-30, 20, 300, 4, 10}, 300, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TimingValues repaired = TimingRules::reconcile(row.stored);
        EXPECT_EQ(repaired.longBreak, row.longBreak);
        EXPECT_EQ(repaired.warningLead, row.warningLead);
        EXPECT_EQ(repaired.workInterval, row.stored.workInterval);
        EXPECT_EQ(repaired.breakDuration, row.stored.breakDuration);
        EXPECT_EQ(repaired.longBreakEvery, row.stored.longBreakEvery);
        // Reconciling a repaired value must change nothing, so a single repair settles the values.
        EXPECT_EQ(TimingRules::reconcile(repaired), repaired) << "a repair settles at once";
    }
}

TEST(TimingRules, InvalidMarkersAndCaptionTints)
{
    struct Row {
        const char *name;
        TimingValues values;
        bool longBreakInvalid;
        bool leadInvalid;
        const char *leadCaption;
    };
    // The invalid markers are looser than the repair: the long break is invalid only at or below
    // the short break (5 under 5, while 6 is fine), although reconcile lifts anything under the
    // short break plus 60; the lead is invalid at or above the work interval.
    const Row rows[] = {
        {"defaults", {1200, 20, 300, 4, 10}, false, false, "Shown before the overlay appears"},
        {"long break down to the short break", {1200, 5, 5, 4, 10}, true, false,
            "Shown before the overlay appears"},
        {"long break one second longer", {1200, 5, 6, 4, 10}, false, false,
            "Shown before the overlay appears"},
        {"lead equal to the work interval", {60, 20, 300, 4, 60}, false, true,
            "Must be shorter than the work interval"},
        {"lead above the work interval", {60, 20, 300, 4, 64}, false, true,
            "Must be shorter than the work interval"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The caption's warning tint follows the stepper's invalid marker; in these rows the work
        // interval and short break are never marked.
        EXPECT_EQ(TimingRules::longBreakStepper(row.values).invalid, row.longBreakInvalid);
        EXPECT_EQ(TimingRules::longBreakCaption(row.values).warns, row.longBreakInvalid);
        EXPECT_EQ(TimingRules::warningLeadStepper(row.values).invalid, row.leadInvalid);
        const RowCaption lead = TimingRules::warningLeadCaption(row.values);
        EXPECT_EQ(lead.warns, row.leadInvalid);
        EXPECT_EQ(lead.text, QString::fromUtf8(row.leadCaption));
        EXPECT_FALSE(TimingRules::workIntervalStepper(row.values).invalid);
        EXPECT_FALSE(TimingRules::breakDurationStepper(row.values).invalid);
    }
}

TEST(EnforcementChoices, NearestSnoozePill)
{
    struct Row {
        double stored;
        SnoozeOption::Value shown;
    };
    // The pills are 60, 180 and 300 s, and a stored value picks the nearest one, with a tie
    // picking the shorter; negative, infinite and NaN values fall to the one-minute pill, while
    // 900 goes to five.
    const Row rows[] = {
        {300, SnoozeOption::five},
        {120, SnoozeOption::one}, // halfway between 60 and 180 chooses the shorter
        {121, SnoozeOption::three},
        {180, SnoozeOption::three},
        {240, SnoozeOption::three}, // halfway between 180 and 300
        {241, SnoozeOption::five},
        {60, SnoozeOption::one},
        {0, SnoozeOption::one},
        {-45, SnoozeOption::one},
        {900, SnoozeOption::five},
        {std::numeric_limits<double>::infinity(), SnoozeOption::one},
        {notANumber, SnoozeOption::one},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.stored);
        EXPECT_EQ(EnforcementChoices::nearestSnoozeOption(row.stored), row.shown);
    }
    EXPECT_EQ(EnforcementChoices::snoozeSeconds(SnoozeOption::three), 180);
}

TEST(EnforcementChoices, QuotaPillsAndTheirLabels)
{
    struct Row {
        qint64 quota;
        const char *label;
        int pill;
    };
    // The pills are 0, 1, 2, 3, 5 and unlimited (-1) at indexes 0 to 5; any other count gets index
    // -1 and its plain number as the label.
    const Row rows[] = {
        {0, "None", 0},
        {1, "1", 1},
        {2, "2", 2},
        {3, "3", 3},
        {5, "5", 4},
        {-1, "No limit", 5},
        {4, "4", -1},
        {-2, "-2", -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.quota);
        EXPECT_EQ(EnforcementChoices::quotaLabel(row.quota), QString::fromUtf8(row.label));
        EXPECT_EQ(EnforcementChoices::quotaIndex(row.quota), row.pill);
    }
}

TEST(PausingRules, IdleCaptionByModeAndWorkInterval)
{
    struct Row {
        IdleMode::Value mode;
        double workInterval;
        const char *caption;
    };
    // The automatic rows fit one twentieth of the work interval, held between 30 s and 2 min: 700
    // gives 35 s, 300 is lifted to 30 s and 3600 is capped at 2 min. Durations print as minutes
    // plus leftover seconds, so 7200 prints as 120 min.
    const Row rows[] = {
        {IdleMode::automatic, 1200, "Automatic — 1 min at your 20 min work interval"},
        {IdleMode::automatic, 300, "Automatic — 30 s at your 5 min work interval"},
        {IdleMode::automatic, 600, "Automatic — 30 s at your 10 min work interval"},
        {IdleMode::automatic, 700, "Automatic — 35 s at your 11 min 40 s work interval"},
        {IdleMode::automatic, 7200, "Automatic — 2 min at your 120 min work interval"},
        {IdleMode::automatic, 2000, "Automatic — 1 min 40 s at your 33 min 20 s work interval"},
        {IdleMode::off, 1200, "The timer keeps running while you're away"},
        {IdleMode::custom, 1200, "You choose how long counts as away"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(
            PausingRules::idleCaption(row.mode, row.workInterval), QString::fromUtf8(row.caption));
    }
}

TEST(PausingRules, WarningWhenNothingPausesTheTimer)
{
    struct Row {
        IdleMode::Value mode;
        bool lock;
        bool display;
        bool sleep;
        bool anyTrigger;
    };
    // There is some way to pause unless idle mode is off and all three triggers are off; automatic
    // and custom modes each count as a trigger on their own.
    const Row rows[] = {
        {IdleMode::off, false, false, false, false},
        {IdleMode::automatic, false, false, false, true},
        {IdleMode::custom, false, false, false, true},
        {IdleMode::off, true, false, false, true},
        {IdleMode::off, false, true, false, true},
        {IdleMode::off, false, false, true, true},
        {IdleMode::automatic, true, true, true, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.mode << row.lock << row.display << row.sleep);
        EXPECT_EQ(PausingRules::anyTriggerEnabled(row.mode, row.lock, row.display, row.sleep),
            row.anyTrigger);
    }
}

TEST(PausingRules, ChoosingCustomSeedsOnlyAMissingThreshold)
{
    struct Row {
        const char *name;
        IdleMode::Value chosen;
        bool stored;
        double workInterval;
        std::optional<double> written;
    };
    // A value comes back only for custom with nothing stored, and it equals the automatic
    // threshold for that work interval; the other rows return none, so nothing is written.
    const Row rows[] = {
        {"custom, 1200 s work", IdleMode::custom, false, 1200, 60},
        {"custom, 300 s work", IdleMode::custom, false, 300, 30},
        {"custom, 3600 s work", IdleMode::custom, false, 3600, 120},
        {"custom with a stored value", IdleMode::custom, true, 1200, std::nullopt},
        {"automatic", IdleMode::automatic, false, 1200, std::nullopt},
        {"off", IdleMode::off, false, 1200, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(
            PausingRules::thresholdSeededBy(row.chosen, row.stored, row.workInterval), row.written);
    }
}

TEST(CadenceChoice, PresetMatchingIsExact)
{
    struct Row {
        double work;
        double rest;
        std::optional<CadencePreset::Value> match;
        CadencePreset::Value initial;
    };
    // Matching is exact, so 1200.5 and NaN match nothing, and initialPreset falls back to standard
    // whenever nothing matches.
    const Row rows[] = {
        {1200, 20, CadencePreset::standard, CadencePreset::standard},
        {1800, 20, CadencePreset::gentle, CadencePreset::gentle},
        {900, 30, CadencePreset::strict, CadencePreset::strict},
        {900, 20, std::nullopt, CadencePreset::standard},
        {1200, 30, std::nullopt, CadencePreset::standard},
        {1200.5, 20, std::nullopt, CadencePreset::standard},
        {notANumber, 20, std::nullopt, CadencePreset::standard},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.work << " / " << row.rest);
        EXPECT_EQ(CadenceChoice::matching(row.work, row.rest), row.match);
        EXPECT_EQ(CadenceChoice::initialPreset(row.work, row.rest), row.initial);
    }
}
