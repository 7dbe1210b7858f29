/*
 * Drives the break engine's state machine through EngineFixture, whose clock, ticker, idle source
 * and log the tests read and set directly, so each phase change lands on a chosen tick. Settings
 * written with set() before make() shape the engine that make() builds. Each step() call advances
 * the clock by its argument and delivers one tick, as RunsWorkWarningBreakWork counts five ticks
 * for five steps. The defaults seen throughout are a 1200 s work interval, a 20 s break, a 300 s
 * long break every fourth break, a 10 s warning lead and a 60 s idle threshold. Later tables pin
 * down how unusable stored settings fall back to these values.
 */
#include "config/settingskeys.h"
#include "enginefixture.h"

#include <QSignalSpy>

#include <functional>

using Kind = BreakState::Kind;

// Two states are equal only when both the kind and that kind's payload match, and a
// default-constructed state equals the idle one.
TEST(BreakState, EqualityComparesOnlyTheKindsPayload)
{
    // A fixed instant keeps the one-second offset in the second check exact.
    const QDateTime t = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
    EXPECT_EQ(BreakState::working(t), BreakState::working(t));
    EXPECT_NE(BreakState::working(t), BreakState::working(t.addSecs(1)));
    EXPECT_NE(BreakState::working(t), BreakState::onBreak(t));
    EXPECT_EQ(BreakState::paused(PauseReason::meeting), BreakState::paused(PauseReason::meeting));
    EXPECT_NE(BreakState::paused(PauseReason::meeting), BreakState::paused(PauseReason::manual));
    EXPECT_EQ(BreakState::idle(), BreakState());
    EXPECT_NE(BreakState::idle(), BreakState::preBreakWarning());
}

class EngineCore : public EngineFixture
{
};

TEST_F(EngineCore, FreshEngineIsIdle)
{
    make();
    EXPECT_TRUE(engine->state().isIdle());
    EXPECT_FALSE(engine->nextBreakAt().isValid());
    EXPECT_EQ(engine->menuBarText(), "--:--");
    EXPECT_EQ(engine->timeUntilNextBreak(), 0);
    EXPECT_EQ(engine->phaseProgress(), 0);
    EXPECT_FALSE(ticker.isActive());
}

TEST_F(EngineCore, StartTwiceMakesOneTimerAndOneInterval)
{
    make();
    const QDateTime t0 = clock.now();
    engine->start();
    clock.advance(3);
    engine->start();
    EXPECT_EQ(ticker.starts(), 1);
    EXPECT_EQ(ticker.interval(), 1000);
    // The second start() three seconds later changes nothing: the break stays due at t0 + 1200,
    // not t0 + 1203, and the ticker was started only once with a 1000 ms interval.
    EXPECT_EQ(engine->state(), BreakState::working(t0.addSecs(1200)));
    EXPECT_EQ(engine->nextBreakAt(), t0.addSecs(1200));
    EXPECT_EQ(engine->currentPhaseTotal(), 1200);

    // stop() returns to idle, clears the due time and halts the ticker, so the next start() counts
    // a full interval from the clock's current time.
    engine->stop();
    EXPECT_TRUE(engine->state().isIdle());
    EXPECT_FALSE(engine->nextBreakAt().isValid());
    EXPECT_FALSE(ticker.isActive());
    engine->start();
    EXPECT_EQ(engine->state(), BreakState::working(clock.now().addSecs(1200)));
}

TEST_F(EngineCore, TickerDrivesTickWithTheClocksTime)
{
    make();
    engine->start();
    clock.advance(1);
    // The fired tick reads the fixture clock, so after a one-second advance the engine's now()
    // matches it exactly.
    ticker.fire();
    EXPECT_EQ(engine->now(), clock.now());
}

TEST_F(EngineCore, WarningLeadIncludesEquality)
{
    struct Row {
        double lead;
        double tickBeforeEnd;
        Kind expected;
    };
    // Each row places a single tick tickBeforeEnd seconds before the break is due. The warning
    // appears when the remaining time is at most the lead, so 10 s left with a 10 s lead warns
    // while 10.5 s does not. A zero lead never warns and goes straight to the break at 0 s left.
    const Row rows[] = {
        {10, 10, Kind::preBreakWarning}, {10, 10.5, Kind::working},
        {10, 0.001, Kind::preBreakWarning}, {0, 0.5, Kind::working}, {0, 0, Kind::onBreak},
        {-5, 0.5, Kind::preBreakWarning}, // a negative lead reads as the default 10 s
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "lead " << row.lead << ", " << row.tickBeforeEnd);
        set(SettingsKeys::preBreakWarningLeadSeconds, row.lead);
        make();
        engine->start();
        // With the default 1200 s interval, the first row's step(1190) lands exactly 10 s before
        // the due time.
        step(1200 - row.tickBeforeEnd);
        EXPECT_EQ(engine->stateKind(), row.expected);
    }
}

TEST_F(EngineCore, DismissedWarningStaysAwayForTheInterval)
{
    make();
    engine->start();
    const QDateTime due = engine->nextBreakAt();
    // 1191 s in leaves 9 s, inside the 10 s lead, so the warning is showing.
    step(1191);
    ASSERT_TRUE(engine->state().isPreBreakWarning());
    engine->dismissPreBreakWarning();
    // Dismissing returns to working with the unchanged due time. The next tick, at 8 s left, stays
    // working instead of warning again, and the following 8 s reach the due time and begin the
    // break.
    EXPECT_EQ(engine->state(), BreakState::working(due));
    step(1);
    EXPECT_TRUE(engine->state().isWorking());
    step(8);
    EXPECT_TRUE(engine->state().isOnBreak());
}

TEST_F(EngineCore, RunsWorkWarningBreakWork)
{
    make();
    int ticks = 0;
    std::optional<Kind> kindSeenByHook;
    // Counts ticks and records the kind seen inside the hook, which shows that the hook runs after
    // the tick's transition.
    engine->onTick = [&](const QDateTime &at) {
        ++ticks;
        EXPECT_EQ(at, clock.now());
        kindSeenByHook = engine->stateKind();
    };
    int completions = 0;
    engine->onWorkIntervalCompleted = [&] { ++completions; };
    const QDateTime t0 = clock.now();
    engine->start();

    step(600);
    // Halfway through the 1200 s interval the progress is exactly 0.5, and the countdown reads the
    // remaining 600 s as 10:00.
    EXPECT_EQ(engine->phaseProgress(), 0.5);
    EXPECT_EQ(engine->menuBarText(), "10:00");
    step(590);
    EXPECT_TRUE(engine->state().isPreBreakWarning());
    EXPECT_EQ(kindSeenByHook, Kind::preBreakWarning) << "the hook runs after the transition";
    step(10);
    // 1190 + 10 reaches the due time. The break state carries its end time, 20 s later at t0 +
    // 1220, and no next break is scheduled while it runs.
    EXPECT_EQ(engine->state(), BreakState::onBreak(t0.addSecs(1220)));
    EXPECT_FALSE(engine->nextBreakAt().isValid());
    EXPECT_EQ(engine->currentPhaseTotal(), 20);
    EXPECT_FALSE(engine->currentBreakIsLong());
    step(5);
    EXPECT_EQ(engine->elapsedInCurrentBreak(), 5);
    EXPECT_EQ(engine->breakRemaining(), 15);
    EXPECT_EQ(engine->menuBarText(), "00:15");
    step(15);
    // The break ends at t0 + 1220 and the next interval is measured from there, so the next break
    // is due at t0 + 2420 and one break is counted.
    EXPECT_EQ(engine->state(), BreakState::working(t0.addSecs(1220 + 1200)));
    EXPECT_EQ(engine->breaksCompletedToday(), 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ticks, 5);

    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    // The log shows the fixture clock starting at 09:00:00, so the first break is due at 09:20:00
    // and the second at 09:40:20.
    EXPECT_EQ(lines[0], "work 20 min → break at 09:20:00 (next break long: false)");
    EXPECT_EQ(lines[1], "pre-break warning (0:10 to break)");
    EXPECT_EQ(lines[2], "break 20 s → ends 09:20:20");
    EXPECT_EQ(lines[3], "break complete (today: 1)");
    EXPECT_EQ(lines[4], "work 20 min → break at 09:40:20 (next break long: false)");
}

TEST_F(EngineCore, LateTicksCatchUpFromTheTicksTime)
{
    make();
    engine->start();
    // One tick 5000 s in, 3800 s past the due time, yields a single break that ends 20 s after
    // that tick rather than 20 s after the missed due time. The next late tick likewise starts a
    // full interval from its own time.
    step(5000);
    EXPECT_EQ(engine->state(), BreakState::onBreak(clock.now().addSecs(20)));
    step(3000);
    EXPECT_EQ(engine->state(), BreakState::working(clock.now().addSecs(1200)));
}

TEST_F(EngineCore, LongBreakCadence)
{
    set(SettingsKeys::preBreakWarningLeadSeconds, 0);
    make();
    engine->start();
    QList<qint64> positions;
    QList<bool> longBreaks;
    for (int i = 0; i < 8; ++i) {
        positions.append(engine->cyclePosition());
        // cyclePosition runs from 1 to 4 and only position 4 precedes a long break, so with the
        // default cadence of 4 the fourth and eighth breaks use the 300 s length.
        EXPECT_EQ(engine->isNextBreakLong(), engine->cyclePosition() == 4);
        step(1200);
        longBreaks.append(engine->currentBreakIsLong());
        step(engine->currentPhaseTotal());
    }
    EXPECT_EQ(positions, (QList<qint64> {1, 2, 3, 4, 1, 2, 3, 4}));
    EXPECT_EQ(longBreaks, (QList<bool> {false, false, false, true, false, false, false, true}));
    EXPECT_EQ(engine->breaksCompletedToday(), 8);
}

TEST_F(EngineCore, DayChangeZeroesCountsBeforeTheStep)
{
    // 23:39:40 plus the 1200 s interval makes the break due at 23:59:40, so its 20 s end falls
    // exactly at midnight.
    clock.set(localTime(2026, 5, 4, 23, 39, 40));
    set(SettingsKeys::preBreakWarningLeadSeconds, 0);
    make();
    QList<QDateTime> rollovers;
    engine->onDayRollover = [&](const QDateTime &day) { rollovers.append(day); };
    engine->start(); // break due 23:59:40
    step(1200);
    step(19);
    // At 23:59:59 the break is still running, so nothing has been counted yet.
    EXPECT_EQ(engine->breaksCompletedToday(), 0);
    step(1); // 00:00:00 ends the break
    EXPECT_EQ(rollovers, (QList<QDateTime> {localTime(2026, 5, 5, 0, 0)}));
    // The rollover runs once and zeroes the counts before the ending break is counted, so that
    // break makes up the new day's total of one.
    EXPECT_EQ(engine->breaksCompletedToday(), 1);
    EXPECT_EQ(engine->currentDayStart(), localTime(2026, 5, 5, 0, 0));
    EXPECT_TRUE(log.lines().contains("day rollover 2026-05-04 → 2026-05-05"));
    step(1);
    // A second tick on the same day does not fire the rollover again.
    EXPECT_EQ(rollovers.size(), 1);
}

TEST_F(EngineCore, ObservablesNotifyOnlyOnChange)
{
    make();
    engine->start();
    // The spies attach after start(), so only the ticks and calls below are counted.
    QSignalSpy state(engine.get(), &BreakEngine::stateChanged);
    QSignalSpy next(engine.get(), &BreakEngine::nextBreakAtChanged);
    QSignalSpy config(engine.get(), &BreakEngine::configChanged);
    QSignalSpy title(engine.get(), &BreakEngine::activeTaskTitleChanged);
    step(1);
    step(1);
    engine->setActiveTaskTitle("Write report");
    engine->setActiveTaskTitle("Write report");
    // Two ordinary work ticks change no observable value and so emit nothing, and setting the same
    // title twice emits only once.
    EXPECT_EQ(state.count(), 0);
    EXPECT_EQ(next.count(), 0);
    EXPECT_EQ(config.count(), 0);
    EXPECT_EQ(title.count(), 1);
    step(1188);
    // 2 + 1188 = 1190 s leaves 10 s, which enters the warning and emits exactly one state change.
    EXPECT_EQ(state.count(), 1);
}

TEST_F(EngineCore, PausedMenuBarShowsTheFrozenRemainder)
{
    make();
    engine->start();
    // 475 s into the interval leaves 725 s, shown as 12:05.
    step(475);
    engine->pause(PauseReason::manual);
    step(100);
    // The remainder stays frozen while paused, though another 100 s have passed.
    EXPECT_EQ(engine->menuBarText(), "12:05");
    EXPECT_EQ(engine->timeUntilNextBreak(), 725);

    engine->stop();
    make();
    // A pause from idle has no interval to freeze, so the countdown reads 00:00.
    engine->pause(PauseReason::manual); // from idle
    EXPECT_EQ(engine->menuBarText(), "00:00");
}

// A timing setting that makes no sense reads as absent.
TEST_F(EngineCore, NonsenseTimingSettingsUseTheFallback)
{
    struct Row {
        const char *key;
        QVariant stored;
        // A pointer to member selects which config field each row checks against its expected
        // value.
        double BreakEngineConfig::*field;
        double expected;
    };
    // Zero, negative, infinite and NaN durations fall back to their defaults, as does the string
    // "5" for the lead. A lead of 0 is kept, which the warning table shows means no warning at
    // all.
    const Row rows[] = {
        {"workIntervalSeconds", 0, &BreakEngineConfig::workInterval, 1200},
        {"workIntervalSeconds", -60, &BreakEngineConfig::workInterval, 1200},
        {"workIntervalSeconds", "inf", &BreakEngineConfig::workInterval, 1200},
        {"workIntervalSeconds", "nan", &BreakEngineConfig::workInterval, 1200},
        {"workIntervalSeconds", 90, &BreakEngineConfig::workInterval, 90},
        {"breakDurationSeconds", 0, &BreakEngineConfig::breakDuration, 20},
        {"longBreakDurationSeconds", "-inf", &BreakEngineConfig::longBreakDuration, 300},
        {"preBreakWarningLeadSeconds", "nan", &BreakEngineConfig::preBreakWarningLead, 10},
        {"preBreakWarningLeadSeconds", -5, &BreakEngineConfig::preBreakWarningLead, 10},
        {"preBreakWarningLeadSeconds", "5", &BreakEngineConfig::preBreakWarningLead, 10},
        {"preBreakWarningLeadSeconds", 0, &BreakEngineConfig::preBreakWarningLead, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.key << " = " << row.stored.toString().toStdString());
        // A fresh scoped settings store per row keeps one row's stored value from reaching the
        // next row.
        TempSettings scoped;
        Settings::setRawValue(row.key, row.stored);
        EXPECT_EQ(BreakEngineConfig::fromDefaults().*row.field, row.expected);
    }
}

TEST_F(EngineCore, ZeroWorkIntervalDoesNotLoopBreaks)
{
    set(SettingsKeys::workIntervalSeconds, 0);
    // A stored 0 falls back to the 1200 s interval, so ten one-second ticks stay in work and no
    // break is started or counted.
    make();
    engine->start();
    for (int i = 0; i < 10; ++i)
        step(1);
    EXPECT_TRUE(engine->state().isWorking());
    EXPECT_EQ(engine->breaksCompletedToday(), 0);
}

TEST_F(EngineCore, ConfigFromDefaults)
{
    struct Row {
        const char *name;
        QVariantMap stored;
        // The expected configs list workInterval, breakDuration, longBreakDuration,
        // longBreakEvery, preBreakWarningLead and idleThreshold, in that order.
        BreakEngineConfig expected;
    };
    // The largest double stands for an idle threshold that idle time can never pass.
    constexpr double never = std::numeric_limits<double>::max();
    // longBreakEvery is held within 2 to 12, and a non-numeric value falls back to 4. The debug
    // fast cycle swaps in 10, 5 and 8 s durations with a 3 s lead. With no idle mode stored, the
    // threshold follows the stored work interval (300 to 30, 1200 to 60, 1800 to 90, 3600 to 120),
    // even when debug timing runs a 10 s interval. A custom threshold that is missing,
    // non-numeric, null, zero or negative reads as 60.
    const Row rows[] = {
        {"nothing stored", {}, {1200, 20, 300, 4, 10, 60}},
        {"cadence below 2", {{"longBreakEvery", 1}}, {1200, 20, 300, 2, 10, 60}},
        {"cadence negative", {{"longBreakEvery", -3}}, {1200, 20, 300, 2, 10, 60}},
        {"cadence 12", {{"longBreakEvery", 12}}, {1200, 20, 300, 12, 10, 60}},
        {"debug cadence", {{"debugFastCycle", true}, {"longBreakEvery", 0}}, {10, 5, 8, 2, 3, 60}},
        {"debug keeps stored work for idle",
            {{"debugFastCycle", true}, {"workIntervalSeconds", 3600}}, {10, 5, 8, 4, 3, 120}},
        {"automatic 300", {{"workIntervalSeconds", 300}}, {300, 20, 300, 4, 10, 30}},
        {"automatic 1800", {{"workIntervalSeconds", 1800}}, {1800, 20, 300, 4, 10, 90}},
        {"idle off", {{"idleMode", "off"}}, {1200, 20, 300, 4, 10, never}},
        {"legacy idle off", {{"pauseOnIdle", false}}, {1200, 20, 300, 4, 10, never}},
        {"custom", {{"idleMode", "custom"}, {"idleThresholdSeconds", 45}},
            {1200, 20, 300, 4, 10, 45}},
        {"custom default", {{"idleMode", "custom"}}, {1200, 20, 300, 4, 10, 60}},
        {"custom not a number", {{"idleMode", "custom"}, {"idleThresholdSeconds", "60s"}},
            {1200, 20, 300, 4, 10, 60}},
        {"custom null",
            {{"idleMode", "custom"}, {"idleThresholdSeconds", QVariant::fromValue(nullptr)}},
            {1200, 20, 300, 4, 10, 60}},
        {"custom zero", {{"idleMode", "custom"}, {"idleThresholdSeconds", 0}},
            {1200, 20, 300, 4, 10, 60}},
        {"custom negative", {{"idleMode", "custom"}, {"idleThresholdSeconds", -5}},
            {1200, 20, 300, 4, 10, 60}},
        {"cadence not a number", {{"longBreakEvery", "every"}}, {1200, 20, 300, 4, 10, 60}},
        {"cadence above 12", {{"longBreakEvery", 40}}, {1200, 20, 300, 12, 10, 60}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TempSettings scoped;
        for (auto it = row.stored.begin(); it != row.stored.end(); ++it)
            Settings::setRawValue(it.key(), it.value());
        const BreakEngineConfig config = BreakEngineConfig::fromDefaults();
        EXPECT_EQ(config.workInterval, row.expected.workInterval);
        EXPECT_EQ(config.breakDuration, row.expected.breakDuration);
        EXPECT_EQ(config.longBreakDuration, row.expected.longBreakDuration);
        EXPECT_EQ(config.longBreakEvery, row.expected.longBreakEvery);
        EXPECT_EQ(config.preBreakWarningLead, row.expected.preBreakWarningLead);
        EXPECT_EQ(config.idleThreshold, row.expected.idleThreshold);
    }
}

// Without any idle reading the user counts as active, so the engine never
// pauses for idleness (and so never sits in an idle pause forever).
TEST_F(EngineCore, NoIdleReadingMeansActive)
{
    idle.setSeconds(std::nullopt);
    make();
    engine->start();
    for (int i = 0; i < 5; ++i)
        step(100);
    EXPECT_TRUE(engine->state().isWorking());
    // The source was still queried, so a missing reading is treated as activity rather than
    // skipped over.
    EXPECT_GT(idle.reads(), 0);

    idle.setSeconds(std::numeric_limits<double>::quiet_NaN());
    step(1);
    EXPECT_TRUE(engine->state().isWorking());
}

TEST_F(EngineCore, StopClearsThePauseDeadline)
{
    make();
    engine->start();
    // A 600 s timed pause sets a deadline that stop() must clear.
    engine->pause(600, clock.now());
    ASSERT_TRUE(engine->pausedUntil().isValid());
    engine->stop();
    EXPECT_FALSE(engine->pausedUntil().isValid());
    engine->start();
    engine->pause(PauseReason::manual);
    // 700 s passes the old 600 s deadline, yet the new manual pause holds because stop() removed
    // that deadline.
    step(700);
    EXPECT_EQ(engine->state(), BreakState::paused(PauseReason::manual));
}

TEST_F(EngineCore, BreakBegunBeforeStartStartsTheTick)
{
    make();
    // beginBreak() from idle starts the ticker on its own.
    engine->beginBreak(clock.now());
    EXPECT_TRUE(ticker.isActive());
    EXPECT_TRUE(engine->state().isOnBreak());
    EXPECT_FALSE(engine->nextBreakAt().isValid()) << "no fresh work interval yet";
    engine->start();
    EXPECT_TRUE(engine->state().isOnBreak()) << "start() while ticking does nothing";
    clock.advance(20);
    ticker.fire();
    // The 20 s break ends on the first tick after it and counts as completed.
    EXPECT_TRUE(engine->state().isWorking());
    EXPECT_EQ(engine->breaksCompletedToday(), 1);
}

TEST_F(EngineCore, StartCountsDownTheWholeIntervalBeforeItsFirstTick)
{
    make();
    clock.advance(90); // idle since the engine was made
    engine->start();
    // start() takes its time from the clock rather than from the engine's last reading, so the 90
    // s spent idle are not charged to the interval.
    EXPECT_EQ(engine->now(), clock.now());
    EXPECT_EQ(engine->timeUntilNextBreak(), 1200);
    EXPECT_EQ(engine->menuBarText(), "20:00");
}

TEST_F(EngineCore, StartFreshLeavesTheTimerWorkingWhateverRanBefore)
{
    struct Row {
        const char *name;
        // Each row leaves the engine in a different state before startFresh(). The lambda receives
        // the time taken before the 90 s advance.
        std::function<void(BreakEngine &, const QDateTime &)> before;
    };
    const Row rows[] = {
        {"nothing yet", [](BreakEngine &, const QDateTime &) {}},
        {"pause from the popover", [](BreakEngine &e, const QDateTime &) { e.pauseManually(); }},
        {"timed pause from the popover",
            [](BreakEngine &e, const QDateTime &t) { e.pause(3600, t); }},
        {"break from the popover", [](BreakEngine &e, const QDateTime &t) { e.beginBreak(t); }},
        {"already working", [](BreakEngine &e, const QDateTime &) { e.start(); }},
    };
    for (const Row &row : rows) {
        make();
        row.before(*engine, clock.now());
        clock.advance(90);
        // Whatever ran before, startFresh() drops any pause, its deadline or a running break, and
        // counts a full 1200 s from the current time.
        engine->startFresh();
        const QDateTime now = clock.now();
        EXPECT_EQ(engine->state(), BreakState::working(now.addSecs(1200))) << row.name;
        EXPECT_EQ(engine->nextBreakAt(), now.addSecs(1200)) << row.name;
        // Before the first tick the countdown already reads the whole interval,
        // not the interval plus the time since the last tick.
        EXPECT_EQ(engine->timeUntilNextBreak(), 1200) << row.name;
        EXPECT_EQ(engine->menuBarText(), "20:00") << row.name;
        EXPECT_FALSE(engine->pausedUntil().isValid()) << row.name;
        EXPECT_TRUE(ticker.isActive()) << row.name;
        step(1200);
        EXPECT_TRUE(engine->state().isOnBreak()) << row.name << ": the interval runs its course";
        engine->stop();
    }
}
