/*
 * Tests the engine's user actions (snooze, postpone, skip, end early, dismiss, begin break)
 * against its guards, quotas and cadence. enter() builds a fresh engine in the wanted state, so
 * settings written before it shape that engine. The fixture's step() moves the fake clock and
 * ticks, which is how intervals, warnings and breaks run out. With defaults the tests rely on a
 * 1200 s work interval and a 20 s break. Log text is checked through the fixture's capture.
 */
#include "engine/dailycounter.h"
#include "engine/settingskeys.h"
#include "engine/storedenums.h"
#include "enginefixture.h"

using Kind = BreakState::Kind;

class EngineActions : public EngineFixture
{
protected:
    // Puts a fresh engine into `kind` at the clock's time.
    void enter(Kind kind)
    {
        // A new engine each call, so settings set just before enter() take effect.
        make();
        switch (kind) {
        case Kind::idle:
            break;
        case Kind::working:
            engine->start();
            break;
        case Kind::preBreakWarning:
            engine->start();
            // 5 s before the 1200 s interval ends, which the test expects to fall inside the
            // warning.
            step(1195);
            break;
        case Kind::onBreak:
            engine->start();
            // Exactly the interval's length, so the break is due at this tick.
            step(1200);
            break;
        case Kind::paused:
            engine->start();
            engine->pause(PauseReason::manual);
            break;
        }
        // A failed ASSERT here only leaves enter(); the test then goes on with the engine as it
        // is.
        ASSERT_EQ(engine->stateKind(), kind);
    }
};

// Every guard in every state, with the default settings (all quotas -1,
// skip button on, balanced, end early allowed) and a 300 s break so that
// ending early can be reached.
TEST_F(EngineActions, GuardsByState)
{
    struct Row {
        Kind kind;
        bool snooze, postpone, skipNext, skipCurrent;
    };
    const Row rows[] = {
        {Kind::idle, false, false, false, false},
        {Kind::working, false, true, true, false},
        {Kind::preBreakWarning, true, true, true, false},
        {Kind::onBreak, true, false, false, false}, // balanced: not before 5 s
        {Kind::paused, false, false, false, false},
    };
    for (const Row &row : rows) {
        // Names the state in any failure message from this row.
        SCOPED_TRACE(QMetaEnum::fromType<Kind>().valueToKey(int(row.kind)));
        enter(row.kind);
        EXPECT_EQ(engine->canSnooze(), row.snooze);
        EXPECT_EQ(engine->canPostpone(), row.postpone);
        EXPECT_EQ(engine->canSkipNextBreak(), row.skipNext);
        EXPECT_EQ(engine->canSkipCurrentBreak(), row.skipCurrent);
        // False in every state, onBreak included, because that state is entered at the break's
        // first second.
        EXPECT_FALSE(engine->canEndBreakEarly());
    }
}

// Each action refused by its guard changes nothing.
TEST_F(EngineActions, RefusedActionsChangeNothing)
{
    for (Kind kind : {Kind::idle, Kind::working, Kind::paused}) {
        SCOPED_TRACE(QMetaEnum::fromType<Kind>().valueToKey(int(kind)));
        enter(kind);
        const BreakState before = engine->state();
        EXPECT_FALSE(engine->snooze(300, clock.now()));
        engine->skipCurrentBreak();
        engine->dismissPreBreakWarning();
        engine->endBreakEarly(clock.now());
        // Postponing is allowed while working, so it is checked only in the other states.
        if (kind != Kind::working) {
            EXPECT_FALSE(engine->postponeNextBreak(300, clock.now()));
        }
        EXPECT_EQ(engine->state(), before);
        EXPECT_EQ(engine->breaksSkippedToday(), 0);
    }
    enter(Kind::onBreak);
    // The onBreak state is reached here after the loop, so zero and negative lengths meet a guard
    // that would otherwise allow a snooze.
    EXPECT_FALSE(engine->snooze(0, clock.now())) << "a non-positive length is refused";
    EXPECT_FALSE(engine->snooze(-5, clock.now()));
    // The refused snoozes left today's snooze count at zero.
    EXPECT_EQ(DailyCounter::used(DailyCounter::snoozesPerDay, engine->currentDayStart()), 0);
}

TEST_F(EngineActions, QuotaValues)
{
    struct Row {
        qint64 perDay;
        qint64 perBreak;
        int allowedSnoozes; // from one break, re-entering the break between snoozes
    };
    const Row rows[] = {
        {-1, -1, 5}, // unlimited (5 is just how many the test tries)
        {0, -1, 0},
        {-2, -1, 0},
        {2, -1, 2},
        {-1, 0, 0},
        {-1, 1, 5}, // one per break; each new break allows one again
        {3, 1, 3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(
            testing::Message() << "perDay " << row.perDay << ", perBreak " << row.perBreak);
        set(SettingsKeys::snoozesPerDay, row.perDay);
        set(SettingsKeys::snoozesPerBreak, row.perBreak);
        enter(Kind::onBreak);
        int snoozes = 0;
        // Five tries. A granted 60 s snooze leaves the break, and step(60) lets it run out so the
        // next try again happens during a break.
        for (int i = 0; i < 5; ++i) {
            if (engine->snooze(60, clock.now()))
                ++snoozes;
            if (!engine->state().isOnBreak())
                step(60); // the snooze ends: the break begins again
            ASSERT_TRUE(engine->state().isOnBreak());
        }
        EXPECT_EQ(snoozes, row.allowedSnoozes);
        // Clears the stored daily count so that rows do not share one day's quota.
        Settings::remove("snoozesPerDay.day");
    }
}

TEST_F(EngineActions, SnoozeAndPostponeShareTheDailyQuota)
{
    set(SettingsKeys::snoozesPerDay, 2);
    enter(Kind::working);
    // Postponing by 600 s moves the due time to now + 600 and makes the phase 600 s long.
    EXPECT_TRUE(engine->postponeNextBreak(600, clock.now()));
    EXPECT_EQ(engine->state(), BreakState::working(at(600)));
    EXPECT_EQ(engine->currentPhaseTotal(), 600);
    step(600);
    ASSERT_TRUE(engine->state().isOnBreak());
    // This is the second of two daily uses, so postponing is now refused as well.
    EXPECT_TRUE(engine->snooze(60, clock.now()));
    EXPECT_FALSE(engine->canPostpone());
    // 55 s into the 60 s snooze leaves 5 s, which lands in the warning.
    step(55);
    ASSERT_TRUE(engine->state().isPreBreakWarning());
    EXPECT_FALSE(engine->canSnooze());
    EXPECT_TRUE(log.lines().contains("postponed 10 min (today: 1)"));
    EXPECT_TRUE(log.lines().contains("snoozed 1 min (today: 2, this break: 1)"));

    // A new local day starts the count again.
    clock.set(localTime(2026, 5, 5, 8, 0));
    engine->tick(clock.now());
    ASSERT_TRUE(engine->state().isOnBreak());
    EXPECT_TRUE(engine->canSnooze());
}

TEST_F(EngineActions, PerBreakSnoozeQuotaCountsTheSnoozedInterval)
{
    set(SettingsKeys::snoozesPerBreak, 1);
    enter(Kind::onBreak);
    EXPECT_TRUE(engine->snooze(60, clock.now()));
    EXPECT_EQ(engine->snoozesOnCurrentBreak(), 1);
    step(55);
    ASSERT_TRUE(engine->state().isPreBreakWarning());
    // The count made by the snooze still applies during the warning of the snoozed interval.
    EXPECT_FALSE(engine->canSnooze()) << "1 of 1 used in the snoozed interval's warning";
    step(5);
    ASSERT_TRUE(engine->state().isOnBreak());
    // Beginning the break again clears the per-break count.
    EXPECT_EQ(engine->snoozesOnCurrentBreak(), 0);
    EXPECT_TRUE(engine->canSnooze());
}

TEST_F(EngineActions, SkipCurrentBreakByEnforcementLevel)
{
    struct Row {
        const char *level;
        bool showSkip;
        double elapsed;
        bool allowed;
    };
    // Casual allows skipping at 0 s; balanced allows it from 5.0 s; hardcore still refuses at 19 s
    // of the 20 s break; a hidden skip button refuses at any time.
    const Row rows[] = {
        {"casual", true, 0, true}, {"balanced", true, 4.9, false}, {"balanced", true, 5.0, true},
        {"hardcore", true, 19, false}, {"casual", false, 10, false},
        {"Casual", true, 4, false}, // not a case name: balanced
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.level << " " << row.elapsed);
        set(SettingsKeys::enforcementLevel, QString::fromLatin1(row.level));
        set(SettingsKeys::showSkipButton, row.showSkip);
        enter(Kind::onBreak);
        step(row.elapsed);
        EXPECT_EQ(engine->canSkipCurrentBreak(), row.allowed);
        // Called even when refused, so that row also checks that state and counters stay
        // unchanged.
        engine->skipCurrentBreak();
        EXPECT_EQ(engine->breaksSkippedToday(), row.allowed ? 1 : 0);
        EXPECT_EQ(engine->state().isWorking(), row.allowed);
    }
}

TEST_F(EngineActions, SkippingCountsAndStartsAFreshInterval)
{
    set(SettingsKeys::enforcementLevel, "casual");
    enter(Kind::onBreak);
    int completions = 0;
    engine->onWorkIntervalCompleted = [&] { ++completions; };
    clock.advance(3);
    engine->skipCurrentBreak();
    // Skipping at 09:20:03 starts a full 1200 s interval, so the next break falls at 09:40:03, as
    // the log line below shows.
    EXPECT_EQ(engine->state(), BreakState::working(at(1200)));
    EXPECT_EQ(engine->breaksSkippedToday(), 1);
    EXPECT_EQ(engine->breaksCompletedToday(), 0);
    EXPECT_EQ(completions, 0);
    // The skipped break moved the cadence on, unlike the advance skip tested next.
    EXPECT_EQ(engine->cyclePosition(), 2);
    EXPECT_EQ(log.lines().last(), "work 20 min → break at 09:40:03 (next break long: false)");
    EXPECT_TRUE(log.lines().contains("break skipped (today: 1 skipped)"));
}

TEST_F(EngineActions, SkipNextBreak)
{
    set(SettingsKeys::advanceSkipsPerDay, 1);
    enter(Kind::preBreakWarning);
    clock.advance(2);
    // From the warning it restarts the interval 1200 s from now without recording a skip.
    engine->skipNextBreak();
    EXPECT_EQ(engine->state(), BreakState::working(at(1200)));
    EXPECT_EQ(engine->breaksSkippedToday(), 0) << "nothing recorded, nothing counted";
    EXPECT_EQ(engine->cyclePosition(), 1) << "the cadence does not move";
    EXPECT_TRUE(log.lines().contains("next break skipped (today: 1)"));
    log.clear();
    // The quota of 1 is spent, so this second call is refused and only logs.
    engine->skipNextBreak();
    EXPECT_EQ(log.lines(), QStringList {"advance skip refused (quota spent)"});

    // During a break it skips the running break, with that guard.
    set(SettingsKeys::enforcementLevel, "casual");
    step(1200);
    ASSERT_TRUE(engine->state().isOnBreak());
    // During a break it acts as skipping the running break, under that guard, which is why casual
    // is set first.
    engine->skipNextBreak();
    EXPECT_EQ(engine->breaksSkippedToday(), 1);

    // Paused: nothing, not even a log line.
    engine->pause(PauseReason::manual);
    log.clear();
    engine->skipNextBreak();
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(EngineActions, EndBreakEarly)
{
    struct Row {
        double longBreak;
        double remaining;
        bool allowEarly;
        bool allowed;
    };
    // Boundaries as the test sees them: with 300 s, 75 s left is allowed and 76 s is not; turning
    // the setting off refuses; a 40 s break is refused even with 5 s left. longBreak is written to
    // breakDurationSeconds.
    const Row rows[] = {
        {300, 75, true, true}, {300, 76, true, false}, {300, 10, false, false},
        {40, 5, true, false}, // below 60 s a break is never ended early
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.longBreak << " " << row.remaining);
        log.clear();
        set(SettingsKeys::breakDurationSeconds, row.longBreak);
        set(SettingsKeys::allowEndBreakEarly, row.allowEarly);
        set(SettingsKeys::preBreakWarningLeadSeconds, 0);
        enter(Kind::onBreak);
        // For the first row this is 300 − 75 = 225 s into the break.
        step(row.longBreak - row.remaining);
        EXPECT_EQ(engine->canEndBreakEarly(), row.allowed);
        int completions = 0;
        // Set after enter(), so it counts only the completion that ending early causes.
        engine->onWorkIntervalCompleted = [&] { ++completions; };
        engine->endBreakEarly(clock.now());
        EXPECT_EQ(engine->breaksCompletedToday(), row.allowed ? 1 : 0);
        EXPECT_EQ(completions, row.allowed ? 1 : 0);
        EXPECT_EQ(log.lines().contains("break ended early"), row.allowed);
    }
}

TEST_F(EngineActions, DismissKeepsTheBreakDue)
{
    enter(Kind::preBreakWarning);
    const QDateTime due = engine->nextBreakAt();
    // Dismissing only leaves the warning; the break stays due at the same time.
    engine->dismissPreBreakWarning();
    EXPECT_EQ(engine->state(), BreakState::working(due));
    EXPECT_EQ(engine->nextBreakAt(), due);
}

TEST_F(EngineActions, BeginBreakFromEveryState)
{
    // Paused is not tried here.
    for (Kind kind : {Kind::idle, Kind::working, Kind::preBreakWarning, Kind::onBreak}) {
        SCOPED_TRACE(QMetaEnum::fromType<Kind>().valueToKey(int(kind)));
        enter(kind);
        engine->beginBreak(clock.now());
        // A break always begins at its full 20 s, with no snoozes counted, whatever the engine was
        // doing before.
        EXPECT_EQ(engine->state(), BreakState::onBreak(at(20)));
        EXPECT_EQ(engine->snoozesOnCurrentBreak(), 0);
    }
}

TEST_F(EngineActions, CadenceCountsCompletedAndSkippedBreaks)
{
    set(SettingsKeys::enforcementLevel, "casual");
    set(SettingsKeys::preBreakWarningLeadSeconds, 0);
    enter(Kind::working);
    auto nextBreak = [&](bool skip) {
        // The lead of 0 means 1200 s lands straight on a break, with no warning in between.
        step(1200);
        const bool isLong = engine->currentBreakIsLong();
        if (skip)
            engine->skipCurrentBreak();
        else
            step(engine->currentPhaseTotal());
        return isLong;
    };
    EXPECT_FALSE(nextBreak(false));
    EXPECT_FALSE(nextBreak(false));
    EXPECT_FALSE(nextBreak(true));
    // Two completed breaks and one skipped break each moved the cadence, so the next break is the
    // 4th.
    EXPECT_EQ(engine->cyclePosition(), 4);
    EXPECT_TRUE(engine->isNextBreakLong());
    EXPECT_TRUE(nextBreak(true)) << "the 4th break is long, and skipping it resets the cadence";
    EXPECT_EQ(engine->cyclePosition(), 1);

    // Snoozes do not advance it.
    step(1200);
    // Snoozing does not move the cadence.
    ASSERT_TRUE(engine->snooze(60, clock.now()));
    EXPECT_EQ(engine->cyclePosition(), 1);
}

// The current stretch runs from the end of the last completed break and
// leaves pauses out; postponing, snoozing and skipping do not restart it, so
// it never runs backwards or jumps while the person keeps working.
TEST_F(EngineActions, CurrentStretchCountsWorkSinceTheLastCompletedBreak)
{
    set(SettingsKeys::enforcementLevel, QStringLiteral("casual"));
    enter(Kind::working);
    step(600);
    EXPECT_DOUBLE_EQ(engine->currentStretch(), 600);

    ASSERT_TRUE(engine->postponeNextBreak(300, clock.now()));
    step(1);
    EXPECT_DOUBLE_EQ(engine->currentStretch(), 601) << "a postponement keeps counting";

    engine->pause(PauseReason::manual);
    EXPECT_DOUBLE_EQ(engine->currentStretch(), 0) << "nothing is worked while paused";
    clock.advance(900);
    engine->resume(clock.now());
    step(9);
    // 600 + 1 + 9 = 610; the 900 s paused are left out.
    EXPECT_DOUBLE_EQ(engine->currentStretch(), 610) << "the pause is left out";

    engine->beginBreak(clock.now());
    EXPECT_DOUBLE_EQ(engine->currentStretch(), 0);
    step(2);
    ASSERT_TRUE(engine->snooze(300, clock.now()));
    step(10);
    // 610 + 2 + 10 = 622; the 2 s on the break count as work because that break was snoozed rather
    // than taken.
    EXPECT_DOUBLE_EQ(engine->currentStretch(), 622) << "a snoozed break was not taken";

    engine->beginBreak(clock.now());
    engine->skipCurrentBreak();
    step(10);
    // 622 + 10 = 632.
    EXPECT_DOUBLE_EQ(engine->currentStretch(), 632) << "a skipped break was not taken";

    engine->beginBreak(clock.now());
    step(20);
    ASSERT_EQ(engine->stateKind(), Kind::working) << "the break completed";
    EXPECT_DOUBLE_EQ(engine->currentStretch(), 0);
    step(45);
    EXPECT_DOUBLE_EQ(engine->currentStretch(), 45);

    engine->stop();
    clock.advance(3600);
    engine->start();
    step(5);
    // Stopping and starting drops the old stretch, so only the 5 s since the restart count.
    EXPECT_DOUBLE_EQ(engine->currentStretch(), 5) << "a restarted timer starts a new stretch";
}
