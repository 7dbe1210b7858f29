/*
 * Exercises how the break engine pauses and resumes. Pauses come from direct calls, session
 * signals, idle readings and smart pause, and each one freezes the remaining work or break time.
 * Tests that call openStore() check the store, where a finished pause appears as a history entry
 * of its length and a break's record leaves paused time out. Timed pauses add a deadline to the
 * paused state, and settings such as resumeAutomatically decide which signals may end which pause.
 * As in the core tests, set() writes settings and step() advances the clock by the given seconds
 * with one tick.
 */
#include "config/settingskeys.h"
#include "enginefixture.h"
#include "store/sqliteconnection.h"

using Kind = BreakState::Kind;

class EnginePauses : public EngineFixture
{
};

TEST_F(EnginePauses, WorkRemainderIsKeptAndRestored)
{
    openStore();
    make();
    engine->start();
    step(900); // 300 s left
    engine->pause(PauseReason::manual);
    EXPECT_EQ(engine->state(), BreakState::paused(PauseReason::manual));
    EXPECT_EQ(engine->timeUntilNextBreak(), 300);
    step(600);
    EXPECT_EQ(engine->timeUntilNextBreak(), 300) << "frozen while paused";
    engine->resume(clock.now());
    // Resuming rebuilds the working state with the frozen 300 s counted from the resume time,
    // while the phase total stays at 1200.
    EXPECT_EQ(engine->state(), BreakState::working(at(300)));
    EXPECT_EQ(engine->currentPhaseTotal(), 1200);
    // Both log lines show the frozen 300 s remainder as 5:00.
    EXPECT_TRUE(log.lines().contains("paused (manual, 5:00 left)"));
    EXPECT_TRUE(log.lines().contains("resumed work (5:00 to break)"));

    const auto history = await(store->history(engine->currentDayStart(), 10));
    ASSERT_EQ(history.size(), 1);
    // The 600 s spent paused become one history entry of that length.
    EXPECT_EQ(history[0].seconds, 600.0);
}

TEST_F(EnginePauses, BreakRemainderIsKeptAndTheRecordHoldsOnlyTheTimeOnScreen)
{
    openStore();
    make();
    engine->start();
    step(1200);
    const QDateTime breakStart = clock.now();
    step(8); // 12 s left
    engine->pause(PauseReason::screenLocked);
    // The screen lock freezes the 12 s left, shown as 00:12.
    EXPECT_EQ(engine->breakRemaining(), 12);
    EXPECT_EQ(engine->menuBarText(), "00:12");
    step(100);
    engine->resume(clock.now());
    // Resuming 100 s later ends the break 12 s from now. The phase total stays 20, and the break
    // notification, posted when the break began, is not posted again.
    EXPECT_EQ(engine->state(), BreakState::onBreak(at(12)));
    EXPECT_EQ(engine->currentPhaseTotal(), 20);
    EXPECT_FALSE(engine->nextBreakAt().isValid());
    EXPECT_EQ(notifier.posted().size(), 1) << "the notification is not repeated";
    step(12);
    EXPECT_EQ(engine->breaksCompletedToday(), 1);

    const DaySummary summary = await(store->summary(engine->currentDayStart()));
    EXPECT_EQ(summary.breaksCompleted, 1);
    const auto history = await(store->history(engine->currentDayStart(), 10));
    bool sawBreak = false;
    // The break's history entry is found by its start time and completed kind. It holds the full
    // 20 s, while the 100 s lock goes to pausedSeconds.
    for (const HistoryEntry &entry : history) {
        if (entry.startedAt == breakStart
            && std::holds_alternative<HistoryEntry::Completed>(entry.kind)) {
            sawBreak = true;
            EXPECT_EQ(entry.seconds, 20.0) << "the lock's 100 s are the pause's, not the break's";
        }
    }
    EXPECT_TRUE(sawBreak);
    EXPECT_EQ(summary.pausedSeconds, 100);
}

// A break interrupted more than once (sleep, then the screen lock) and then
// completed or skipped: each pause is left out, and the next break, never
// paused, is recorded whole.
TEST_F(EnginePauses, EveryPauseInsideABreakIsLeftOutOfItsRecord)
{
    struct Case {
        const char *name;
        bool skip;
        double expectedActual;
    };
    // The break starts at 1200 s. Three seconds in it sleeps for 40 s, and 4 s later it locks for
    // 25 s. It then either runs its last 13 s (20 s on screen) or is skipped after 2 more (9 s),
    // and the 40 + 25 = 65 s paused are summed separately.
    for (const Case &c : {Case {"completed", false, 20}, Case {"skipped", true, 9}}) {
        SCOPED_TRACE(c.name);
        // Each case writes its own database file so that the two cases' records stay apart.
        const QString path = settings.dir() + QStringLiteral("/%1.sqlite").arg(c.name);
        store = FarlookStore::make(path);
        ASSERT_TRUE(store);
        make();
        engine->start();
        step(1200);
        step(3);
        engine->pause(PauseReason::systemSleep);
        step(40);
        engine->resume(clock.now());
        step(4);
        engine->pause(PauseReason::screenLocked);
        step(25);
        engine->resume(clock.now());
        if (c.skip) {
            step(2);
            engine->skipCurrentBreak();
        } else {
            step(13);
        }
        ASSERT_TRUE(engine->state().isWorking());
        step(1200);
        step(20);
        EXPECT_EQ(await(store->summary(engine->currentDayStart())).pausedSeconds, 65);
        // Engine and store are released before the file is opened read-only for the raw query.
        engine.reset();
        store.reset();

        SqliteConnection written(path, SqliteConnection::Mode::ReadOnly);
        Query breaks = written.query("SELECT actualSeconds FROM BreakRecord ORDER BY startedAt");
        ASSERT_TRUE(breaks.next());
        EXPECT_EQ(breaks.real(0), c.expectedActual);
        ASSERT_TRUE(breaks.next());
        // The second, never-paused break is recorded at its full 20 s.
        EXPECT_EQ(breaks.real(0), 20.0);
        EXPECT_FALSE(breaks.next());
    }
}

TEST_F(EnginePauses, FirstReasonSticks)
{
    make();
    engine->start();
    engine->pause(PauseReason::displaySleep);
    engine->pause(PauseReason::systemSleep);
    engine->pause(PauseReason::manual);
    // Once paused, later pause calls keep the first reason.
    EXPECT_EQ(engine->state(), BreakState::paused(PauseReason::displaySleep));
}

TEST_F(EnginePauses, PauseFromIdleResumesIntoAFreshInterval)
{
    make();
    // Pausing an idle engine starts the ticker, and resume then starts a fresh 1200 s interval
    // from the resume time rather than restoring a remainder.
    engine->pause(PauseReason::manual);
    EXPECT_TRUE(ticker.isActive());
    step(50);
    engine->resume(clock.now());
    EXPECT_EQ(engine->state(), BreakState::working(at(1200)));
}

TEST_F(EnginePauses, PauseInTheWarningRearmsIt)
{
    make();
    engine->start();
    // 1192 s leaves 8 s, inside the 10 s lead.
    step(1192);
    ASSERT_TRUE(engine->state().isPreBreakWarning());
    engine->pause(PauseReason::manual);
    engine->resume(clock.now());
    // Resuming leaves the warning cleared, and the next tick, at 7 s left, shows it again.
    EXPECT_TRUE(engine->state().isWorking());
    step(1);
    EXPECT_TRUE(engine->state().isPreBreakWarning());
}

TEST_F(EnginePauses, TimedPauseEndsByItselfAndReplacesARunningPause)
{
    openStore();
    make();
    engine->start();
    engine->pause(PauseReason::manual);
    // A manual pause carries no deadline.
    EXPECT_EQ(engine->pausedUntil(), QDateTime());
    step(30);
    const QDateTime t = clock.now();
    // A timed pause issued during a manual pause keeps the manual reason but gains a deadline 600
    // s ahead.
    engine->pause(600, t);
    EXPECT_EQ(engine->pausedUntil(), t.addSecs(600));
    EXPECT_EQ(engine->state(), BreakState::paused(PauseReason::manual));
    EXPECT_TRUE(log.lines().contains("paused for 10 min"));
    step(599);
    EXPECT_TRUE(engine->state().isPaused());
    step(1);
    // The deadline reached at exactly 600 s ends the pause and is cleared.
    EXPECT_TRUE(engine->state().isWorking());
    EXPECT_FALSE(engine->pausedUntil().isValid());
    EXPECT_EQ(await(store->history(engine->currentDayStart(), 10)).size(), 2)
        << "the first pause is recorded when the timed one replaces it";

    // The engine is working again here, and lengths of 0 or -5 start no pause.
    engine->pause(0, clock.now());
    engine->pause(-5, clock.now());
    EXPECT_TRUE(engine->state().isWorking()) << "non-positive lengths are ignored";
}

TEST_F(EnginePauses, BeginningABreakEndsATimedPause)
{
    openStore();
    make();
    engine->start();
    engine->pause(600, clock.now());
    step(5);
    // Beginning a break 5 s into a timed pause ends that pause, records its 5 s and drops its
    // deadline.
    engine->beginBreak(clock.now());
    EXPECT_TRUE(engine->state().isOnBreak());
    EXPECT_FALSE(engine->pausedUntil().isValid());
    const auto history = await(store->history(engine->currentDayStart(), 10));
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].seconds, 5.0);

    // A later manual pause is not lifted by the old deadline.
    step(20);
    engine->pause(PauseReason::manual);
    // 1000 s passes the old 600 s deadline, yet the later manual pause holds because that deadline
    // was dropped.
    step(1000);
    EXPECT_EQ(engine->state(), BreakState::paused(PauseReason::manual));
}

TEST_F(EnginePauses, ShortPausesAreNotRecorded)
{
    openStore();
    make();
    engine->start();
    engine->pause(PauseReason::manual);
    // The first pause lasts 0.4 s and leaves no entry.
    engine->resume(at(0.4));
    engine->pause(PauseReason::manual);
    engine->resume(at(1.4)); // now was set to +0.4 by the first resume
    // The second pause starts at engine time +0.4 and ends at +1.4, so it lasts exactly 1.0 s. It
    // is the only pause recorded.
    EXPECT_EQ(await(store->history(engine->currentDayStart(), 10)).size(), 1);
}

// What ends a pause: a system resume signal ends any automatic pause (also
// idle and smart ones) when "resumeAutomatically" is on; never a manual one.
TEST_F(EnginePauses, SystemResumeRules)
{
    struct Row {
        PauseReason reason;
        void (SessionEvents::*signal)();
        bool resumeAutomatically;
        bool resumes;
    };
    const Row rows[] = {
        {PauseReason::systemSleep, &SessionEvents::machineDidWake, true, true},
        {PauseReason::displaySleep, &SessionEvents::sessionUnlocked, true, true},
        {PauseReason::userIdle, &SessionEvents::displaysDidWake, true, true},
        {PauseReason::meeting, &SessionEvents::sessionBecameActive, true, true},
        {PauseReason::manual, &SessionEvents::machineDidWake, true, false},
        {PauseReason::screenLocked, &SessionEvents::sessionUnlocked, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(rawValue(row.reason).toStdString());
        set(SettingsKeys::resumeAutomatically, row.resumeAutomatically);
        make();
        engine->start();
        engine->pause(row.reason);
        // The signal is emitted through a member pointer, and the rows show that it need not match
        // the reason: displaysDidWake ends a userIdle pause and sessionUnlocked ends a
        // displaySleep one.
        Q_EMIT(sessionEvents.*row.signal)();
        EXPECT_EQ(engine->state().isWorking(), row.resumes);
        engine->stop();
    }
}

TEST_F(EnginePauses, SystemPausesFollowTheirSettings)
{
    struct Row {
        void (SessionEvents::*signal)();
        const char *key;
        bool enabled;
        // A default BreakState marks a row that should cause no pause.
        BreakState expected;
    };
    // sessionResignedActive pauses with the same screenLocked reason as sessionLocked, under the
    // same setting.
    const Row rows[] = {
        {&SessionEvents::machineWillSleep, "pauseOnSystemSleep", true,
            BreakState::paused(PauseReason::systemSleep)},
        {&SessionEvents::displaysDidSleep, "pauseOnDisplaySleep", true,
            BreakState::paused(PauseReason::displaySleep)},
        {&SessionEvents::sessionLocked, "pauseOnScreenLock", true,
            BreakState::paused(PauseReason::screenLocked)},
        {&SessionEvents::sessionResignedActive, "pauseOnScreenLock", true,
            BreakState::paused(PauseReason::screenLocked)},
        {&SessionEvents::displaysDidSleep, "pauseOnDisplaySleep", false, BreakState()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.key);
        TempSettings scoped;
        Settings::setRawValue(row.key, row.enabled);
        make();
        engine->start();
        Q_EMIT(sessionEvents.*row.signal)();
        if (row.expected.isIdle())
            EXPECT_TRUE(engine->state().isWorking());
        else
            EXPECT_EQ(engine->state(), row.expected);
        engine->stop();
    }
    // Each of the five rows starts the session events source once, and stop() leaves it stopped.
    EXPECT_EQ(sessionEvents.starts(), 5);
    EXPECT_FALSE(sessionEvents.isRunning());
}

TEST_F(EnginePauses, ScreenLockLogLine)
{
    make();
    engine->start();
    step(475); // 725 s left
    Q_EMIT sessionEvents.sessionLocked();
    // The lock pause logs the 725 s frozen as 12:05.
    EXPECT_TRUE(log.lines().contains("paused (screenLocked, 12:05 left)"));
    log.clear();
    Q_EMIT sessionEvents.sessionUnlocked();
    // On unlock, the first log line names the signal and the pause it clears.
    EXPECT_EQ(
        log.lines().first(), "system resume signal (screenLocked) clearing screenLocked pause");
}

TEST_F(EnginePauses, IdlePauseAndReturn)
{
    set(SettingsKeys::idleMode, "custom");
    set(SettingsKeys::idleThresholdSeconds, 60);
    make();
    engine->start();
    // The threshold comparison is strict both ways: 61 s pauses while 60 s does not, and resuming
    // needs idle time below 60 s.
    idle.setSeconds(60);
    step(1);
    EXPECT_TRUE(engine->state().isWorking()) << "exactly the threshold does not pause";
    idle.setSeconds(61);
    step(1);
    EXPECT_EQ(engine->state(), BreakState::paused(PauseReason::userIdle));
    idle.setSeconds(60);
    step(1);
    EXPECT_TRUE(engine->state().isPaused()) << "exactly the threshold does not resume";
    idle.setSeconds(59);
    step(1);
    EXPECT_TRUE(engine->state().isWorking());

    set(SettingsKeys::idleMode, "off");
    // The setting changed after make() takes effect on the next tick. Idle mode off gives the
    // largest-double threshold, which even 1e9 s cannot pass.
    idle.setSeconds(1e9);
    step(1);
    EXPECT_TRUE(engine->state().isWorking()) << "switching off stops idle pauses at once";
}

// While the person is active the idle source is read about once per
// threshold, not every tick, yet the pause comes on the same tick as if it
// were read every second: the idle time cannot grow faster than the clock.
// The screen-time tracker asks the engine's monitor the same question on
// every tick; the engine's readings answer it too.
TEST_F(EnginePauses, IdleIsReadOnlyWhenTheThresholdCouldHavePassed)
{
    set(SettingsKeys::idleMode, "custom");
    set(SettingsKeys::idleThresholdSeconds, 60);
    make();
    engine->start();
    // With 0.5 s idle and a 60 s threshold, the idle time cannot pass 60 s for about 59.5 s, so
    // 120 ticks need at most three readings.
    idle.setSeconds(0.5);
    const int readsBefore = idle.reads();
    for (int second = 0; second < 120; ++second) {
        step(1);
        // The monitor's answer stays false on every tick, including ticks without a fresh reading.
        EXPECT_FALSE(engine->idleMonitor().hasBeenIdleLongerThan(60));
    }
    EXPECT_LE(idle.reads() - readsBefore, 3);
    EXPECT_TRUE(engine->state().isWorking());

    // The person leaves: from now on each tick's idle time is one second more.
    for (int away = 1; away <= 60; ++away) {
        idle.setSeconds(away);
        step(1);
        ASSERT_TRUE(engine->state().isWorking()) << away << " s away";
    }
    idle.setSeconds(61);
    step(1);
    // 61 s passes the 60 s threshold and pauses on this tick, just as reading every second would.
    EXPECT_EQ(engine->state(), BreakState::paused(PauseReason::userIdle));
}

TEST_F(EnginePauses, IdleResumeRespectsResumeAutomatically)
{
    set(SettingsKeys::resumeAutomatically, false);
    make();
    engine->start();
    idle.setSeconds(61);
    step(1);
    ASSERT_EQ(engine->state(), BreakState::paused(PauseReason::userIdle));
    // With resumeAutomatically off, returning activity leaves the idle pause in place.
    idle.setSeconds(0);
    step(1);
    EXPECT_TRUE(engine->state().isPaused());
}

TEST_F(EnginePauses, SmartPauseAndSettling)
{
    // The running app's id matches the one the audio snapshot reports, which brings a video
    // playback pause on the first tick.
    workspace.setRunning({{"vlc", "VLC", 42}});
    make();
    engine->start();
    audio.setSnapshot({{}, {"vlc"}, true});
    step(1);
    EXPECT_EQ(engine->state(), BreakState::paused(PauseReason::videoPlayback));
    audio.setSnapshot({{}, {}, true});
    step(5); // the next audio snapshot sees nothing: the clear stretch begins
    step(19);
    EXPECT_TRUE(engine->state().isPaused());
    step(1);
    // Twenty clear seconds after the clear stretch began end the pause, and 19 are not enough.
    EXPECT_TRUE(engine->state().isWorking());
}

TEST_F(EnginePauses, DisabledSmartPauseFallsThroughToTheIdleCheck)
{
    workspace.setFrontmost(RunningApp {"code", "Code", 7});
    set(SettingsKeys::focusAppBundleIDs, QStringList {"code"});
    make();
    engine->start();
    // A 100 s idle reading passes the default 60 s threshold.
    idle.setSeconds(100);
    step(1);
    EXPECT_EQ(engine->state(), BreakState::paused(PauseReason::userIdle))
        << "focus apps are off by default";

    set(SettingsKeys::smartPauseFocusApps, true);
    // With focus apps enabled, the next tick pauses for the frontmost focus app even though the
    // 100 s idle reading still stands, so the focus check comes before the idle check.
    engine->resume(clock.now());
    step(1);
    EXPECT_EQ(engine->state(), BreakState::paused(PauseReason::focusApp));
}
