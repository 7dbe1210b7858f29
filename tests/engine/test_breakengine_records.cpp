/*
 * Drives the break engine through its fixture, which supplies a fake clock, a ticker, a notifier,
 * a screen locker and a log capture, and checks what the engine writes to the store and reads back
 * from it. It covers history entries and day summaries for completed, skipped and long breaks,
 * loading today's counts with hydrate, and the notification and screen lock at break start. Store
 * answers arrive asynchronously, so they are read with await. The hydrate result is awaited by
 * polling the captured log for the line the engine writes once it has applied that result.
 */
#include "config/settingskeys.h"
#include "enginefixture.h"
#include "platform/localday.h"

#include <QTest>

namespace
{
// Runs the event loop until the engine's hydrate result has been applied.
bool waitForLine(const LogCapture &log, const QString &prefix)
{
    // qWaitFor spins the event loop while polling the predicate, up to its default timeout; false
    // means the line never appeared, which callers turn into an assertion failure.
    return QTest::qWaitFor([&] {
        for (const QString &line : log.lines()) {
            if (line.startsWith(prefix))
                return true;
        }
        return false;
    });
}
} // namespace

class EngineRecords : public EngineFixture
{
};

TEST_F(EngineRecords, CompletedEarlyAndSkippedBreaks)
{
    openStore();
    set(SettingsKeys::enforcementLevel, "casual");
    set(SettingsKeys::longBreakEvery, 2);
    make();
    engine->setActiveTaskTitle("Write report");
    engine->start();
    step(1200); // short break
    clock.advance(3);
    engine->skipCurrentBreak();
    step(1200); // long break, 300 s
    step(240);
    engine->endBreakEarly(clock.now());

    // await blocks until the store's asynchronous answer is available.
    const auto history = await(store->history(engine->currentDayStart(), 10));
    ASSERT_EQ(history.size(), 2);
    const DaySummary summary = await(store->summary(engine->currentDayStart()));
    EXPECT_EQ(summary.breaksCompleted, 1);
    EXPECT_EQ(summary.breaksSkipped, 1);
    EXPECT_EQ(summary.longBreaksCompleted, 1);
    for (const HistoryEntry &entry : history) {
        EXPECT_EQ(entry.taskTitle, QString("Write report"));
        EXPECT_EQ(entry.displayCount, 2);
        // The completed entry is the long break, so its recorded seconds are what endBreakEarly
        // cut it to.
        if (std::holds_alternative<HistoryEntry::Completed>(entry.kind)) {
            EXPECT_EQ(entry.seconds, 240.0) << "ended early: the actual length";
            EXPECT_TRUE(std::get<HistoryEntry::Completed>(entry.kind).isLong);
        } else {
            EXPECT_TRUE(std::holds_alternative<HistoryEntry::Skipped>(entry.kind));
        }
    }
}

TEST_F(EngineRecords, HydrateLoadsTodaysCounts)
{
    openStore();
    const QDateTime day = LocalDay::startOf(clock.now());
    // Five completed breaks and one skipped break go straight into the store before the engine
    // exists, so the engine can only get these counts through hydrate. The timestamps differ by
    // one second each.
    for (int i = 0; i < 5; ++i)
        store->recordBreak(
            day.addSecs(3600 + i), 20, 20, false, BreakOutcome::completed, 1, {}, day);
    store->recordBreak(day.addSecs(7200), 20, 2, false, BreakOutcome::skipped, 1, {}, day);
    make();
    engine->hydrate();
    // Counts are read only after the log shows that the hydrate result was applied.
    ASSERT_TRUE(waitForLine(log, "hydrated day "));
    EXPECT_EQ(engine->breaksCompletedToday(), 5);
    EXPECT_EQ(engine->breaksSkippedToday(), 1);
    EXPECT_TRUE(log.lines().contains("hydrated day 2026-05-04: 5 completed, 1 skipped"));
}

// A break completed while the summary is being read is neither lost nor counted twice.
TEST_F(EngineRecords, HydrateKeepsCountsThatChangedMeanwhile)
{
    openStore();
    const QDateTime day = LocalDay::startOf(clock.now());
    // The store starts with one completed break. A second is completed after hydrate is requested
    // but before its result is applied. Both the engine's count and the stored summary must end at
    // 2.
    store->recordBreak(day.addSecs(3600), 20, 20, false, BreakOutcome::completed, 1, {}, day);
    set(SettingsKeys::preBreakWarningLeadSeconds, 0);
    make();
    engine->start();
    step(1200);
    engine->hydrate();
    step(20); // completes a break before the hydrate result is applied
    ASSERT_TRUE(waitForLine(log, "hydrated day "));
    EXPECT_EQ(engine->breaksCompletedToday(), 2);
    EXPECT_EQ(await(store->summary(day)).breaksCompleted, 2);
}

// The summary is answered on the store's thread; an engine destroyed before
// it arrives is not touched by it. Writes queued first keep the worker busy
// past the engine's end.
TEST_F(EngineRecords, AnEngineGoneBeforeItsSummaryArrivesIsLeftAlone)
{
    openStore();
    const QDateTime day = LocalDay::startOf(clock.now());
    for (int i = 0; i < 50; ++i)
        store->recordBreak(day.addSecs(60 * i), 20, 20, false, BreakOutcome::completed, 1, {}, day);
    make();
    engine->hydrate();
    // The engine is destroyed first and the store second, so the summary is produced only after
    // its receiver is gone.
    engine.reset();
    store.reset(); // runs everything queued, the summary included
    // processEvents delivers anything the summary posted back to this thread. No line starting
    // with hydrated day may appear.
    QCoreApplication::processEvents();
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.startsWith(QStringLiteral("hydrated day "))) << qPrintable(line);
}

TEST_F(EngineRecords, WithoutAStoreNothingIsRecordedOrLoaded)
{
    // No openStore here, so the engine runs without a store. step(1200) and step(20) still
    // complete one break in memory, and hydrate, with nothing to load, leaves that count at 1.
    make();
    engine->start();
    step(1200);
    step(20);
    engine->hydrate();
    EXPECT_EQ(engine->breaksCompletedToday(), 1);
}

TEST_F(EngineRecords, BreakStartNotification)
{
    struct Row {
        bool active;
        bool sound;
        double shortBreak;
        bool isLong;
        QList<FakeNotifier::Posted> expected;
    };
    // Row one: inactive application, no sound, 30 s short break. The title keeps 20 seconds while
    // the body shows 30 s. Row two: long break with sound on; the third field is true only there.
    // Row three: the application is active, so nothing is posted.
    const Row rows[] = {
        {false, false, 30, false,
            {{"Rest your eyes — 20 seconds", "Focus on something about 20 feet away for 30 s.",
                false}}},
        {false, true, 20, true,
            {{"Time for a long break", "Stand up and step away for 5 min.", true}}},
        {true, false, 20, false, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.active << row.sound << row.isLong);
        FakeNotifier fresh;
        // A fresh FakeNotifier for each row means only this row's posts are compared.
        std::swap(notifier, fresh);
        applicationActive = row.active;
        set(SettingsKeys::soundOnBreakStart, row.sound);
        set(SettingsKeys::breakDurationSeconds, row.shortBreak);
        set(SettingsKeys::longBreakEvery, row.isLong ? 2 : 4);
        make();
        // For the long row, a first break is begun and run out, so the next beginBreak is the
        // second one and therefore long. The notifier is then replaced so that the first break's
        // post is not counted.
        if (row.isLong) {
            engine->beginBreak(clock.now());
            step(20);
            notifier = FakeNotifier();
        }
        engine->beginBreak(clock.now());
        EXPECT_EQ(notifier.posted(), row.expected);
    }
}

TEST_F(EngineRecords, ScreenLockAtBreakStart)
{
    set(SettingsKeys::lockOnBreakStart, true);
    make();
    LogCapture lockLog("org.farlook.Farlook.ScreenLock");
    engine->beginBreak(clock.now());
    // One lock request is sent at break start, and the success is logged under the lock category.
    EXPECT_EQ(screenLocker.requests(), 1);
    EXPECT_EQ(lockLog.lines(), QStringList {"screen locked at break start"});

    lockLog.clear();
    screenLocker.setFailure("denied");
    // step(20) ends the first break, so beginBreak starts a new one with the locker now failing.
    // The break still starts, and the locker's message appears in the log line.
    step(20);
    engine->beginBreak(clock.now());
    EXPECT_TRUE(engine->state().isOnBreak()) << "the break goes on";
    EXPECT_EQ(lockLog.lines(), QStringList {"could not lock the screen: denied"});
}
