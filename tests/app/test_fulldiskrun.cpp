#include "config/settings.h"
#include "config/settingskeys.h"
#include "engine/breakengine.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/faketicker.h"
#include "platform/fake/fakeworkspace.h"
#include "store/farlookstore.h"
#include "tempsettings.h"
#include "tracker/farlookscreentimestore.h"
#include "tracker/screentimetracker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <gtest/gtest.h>

#include <type_traits>

// A long run on a full disk, as the app wires it: the real engine at the fast
// cadence and the real tracker writing to the real history, on a small disk
// of its own (a 16 MB tmpfs made by in-mount-namespace.sh) that fills after
// the history is made. Time is simulated, so hours of switching between apps, one
// switch a second, take seconds: thousands of screen-time writes and hundreds
// of breaks wait for the disk together. Then the disk has room again, and
// every break and every second the tracker handed the store must be there.

namespace
{

QDateTime local(int h, int min = 0)
{
    return QDateTime(QDate(2026, 5, 4), QTime(h, min), Qt::LocalTime).toUTC();
}

template<typename Predicate> bool eventually(Predicate done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

template<typename T> T answer(QFuture<T> future)
{
    EXPECT_TRUE(eventually([&] { return future.isFinished(); }, 30000));
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// The real adapter, counting what the tracker hands it: the writes and the
// seconds the tracker attributed.
class CountingScreenTimeStore final : public ScreenTimeStore
{
public:
    explicit CountingScreenTimeStore(FarlookStore &store)
        : m_store(store)
    {
    }

    QFuture<void> addWebsiteTime(
        double seconds, const QString &domain, const QDateTime &dayStart) override
    {
        return m_store.addWebsiteTime(seconds, domain, dayStart);
    }
    QFuture<void> addActiveTime(double seconds, const std::optional<QString> &bundleIdentifier,
        const QString &displayName, qint64 displayID, const QDateTime &dayStart) override
    {
        ++writes;
        attributedSeconds += seconds;
        return m_store.addActiveTime(seconds, bundleIdentifier, displayName, displayID, dayStart);
    }
    QFuture<double> activeSeconds(const QDateTime &dayStart) override
    {
        return m_store.activeSeconds(dayStart);
    }

    qint64 writes = 0;
    double attributedSeconds = 0;

private:
    FarlookScreenTimeStore m_store;
};

// Another program that takes every byte the disk frees, so the disk stays
// full however the history's own files come and go: whatever room a deleted
// or shrunk file leaves is taken again at the next top-up.
class DiskFiller
{
public:
    explicit DiskFiller(const QString &path)
        : m_file(path)
    {
    }
    ~DiskFiller() { release(); }

    bool start() { return m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    // Writes until the disk refuses, in large pieces and then in pages.
    void topUp()
    {
        for (const qsizetype size : {qsizetype(64 * 1024), qsizetype(4096)}) {
            const QByteArray chunk(size, '\0');
            while (m_file.write(chunk) == chunk.size()) { }
        }
    }
    // The disk has room again.
    bool release()
    {
        m_file.close();
        return !m_file.exists() || m_file.remove();
    }

private:
    QFile m_file;
};

class FullDiskRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        disk = qEnvironmentVariable("FARLOOK_SMALL_DISK");
        if (disk.isEmpty())
            GTEST_SKIP() << "needs a small disk of its own: run through in-mount-namespace.sh";
        ASSERT_TRUE(QDir().mkpath(disk + QStringLiteral("/farlook")));
        // Thousands of fast cycles: the engine's and the tracker's step lines
        // would bury the store's own.
        QLoggingCategory::setFilterRules(
            QStringLiteral("org.farlook.Farlook.BreakEngine.info=false\n"
                           "org.farlook.Farlook.ScreenTime.info=false"));
        Settings::setRawValue(SettingsKeys::hasCompletedOnboarding, true);
        Settings::setRawValue(SettingsKeys::idleMode, QStringLiteral("off"));
    }
    QString fillerPath() const { return disk + QStringLiteral("/filler"); }

    TempSettings settings;
    QString disk;
};

} // namespace

TEST_F(FullDiskRunTest, EveryBreakAndEverySecondReachTheHistoryOnceThereIsRoom)
{
    std::unique_ptr<FarlookStore> store
        = FarlookStore::make(disk + QStringLiteral("/farlook/Farlook.sqlite"));
    ASSERT_NE(store, nullptr);

    FakeClock clock {local(8)};
    FakeTicker ticker;
    FakeWorkspace workspace;
    BreakEngineServices services;
    services.clock = &clock;
    services.ticker = &ticker;
    services.store = store.get();
    BreakEngine engine(services);
    CountingScreenTimeStore screenTimeStore(*store);
    ScreenTimeTracker::Sources sources;
    sources.workspace = &workspace;
    ScreenTimeTracker tracker(&screenTimeStore, engine.currentDayStart(), clock.now(), sources);
    engine.onTick = [&](const QDateTime &at) {
        tracker.sample(at, engine.state(), engine.config().idleThreshold);
    };
    // The fast cadence, without the echo of every step on standard output:
    // the echo is fixed when the engine is made, the cadence at each work start.
    Settings::setRawValue(SettingsKeys::debugFastCycle, true);

    // The history is made and written once; then the disk fills.
    answer(store->summary(engine.currentDayStart()));
    DiskFiller filler(fillerPath());
    ASSERT_TRUE(filler.start());
    filler.topUp();

    // A different app in front every second, over a few hundred apps, while
    // the timer runs its fast cycles.
    engine.start();
    const auto breaksEnded
        = [&] { return engine.breaksCompletedToday() + engine.breaksSkippedToday(); };
    for (int second = 0; screenTimeStore.writes < 5000 || breaksEnded() < 20; ++second) {
        ASSERT_LT(second, 20000) << "the run stalled: " << screenTimeStore.writes << " writes, "
                                 << breaksEnded() << " breaks";
        const int app = second % 397;
        workspace.setFrontmost(RunningApp {QStringLiteral("org.example.app%1").arg(app),
            QStringLiteral("App %1").arg(app), 1000 + app});
        clock.advance(1);
        engine.tick(clock.now());
        QCoreApplication::processEvents();
        filler.topUp();
    }
    answer(tracker.flush());
    filler.topUp();
    ASSERT_LT(clock.now(), local(23)) << "the run must stay within one day";
    const qint64 completed = engine.breaksCompletedToday();
    const qint64 skipped = engine.breaksSkippedToday();
    std::printf("%lld screen-time writes (%.0f s) and %lld breaks waited for the disk\n",
        static_cast<long long>(screenTimeStore.writes), screenTimeStore.attributedSeconds,
        static_cast<long long>(completed + skipped));

    // The breaks wait, counted one by one, and say why. A read queued behind
    // every write answers once the store has tried them all.
    answer(store->summary(engine.currentDayStart()));
    const SaveBacklog waiting = store->backlog();
    std::printf("waiting: %lld write(s), %lld break(s)\n",
        static_cast<long long>(waiting.waitingWrites),
        static_cast<long long>(waiting.waitingBreaks));
    EXPECT_EQ(waiting.cause, SaveBacklog::Cause::DiskFull);
    EXPECT_EQ(waiting.waitingBreaks, completed + skipped);

    ASSERT_TRUE(filler.release());
    QElapsedTimer draining;
    draining.start();
    ASSERT_TRUE(eventually([&] { return store->backlog().waitingWrites == 0; }, 60000))
        << store->backlog().waitingWrites << " writes still wait after the disk had room";
    std::printf("all landed %.1f s after the disk had room\n", draining.elapsed() / 1000.0);

    const DaySummary today = answer(store->summary(engine.currentDayStart()));
    EXPECT_EQ(today.breaksCompleted, completed);
    EXPECT_EQ(today.breaksSkipped, skipped);
    EXPECT_NEAR(today.activeSeconds, screenTimeStore.attributedSeconds, 2.0);
    double appSeconds = 0;
    for (const AppUsageSummary &row : answer(store->appUsage(engine.currentDayStart(), 100000)))
        appSeconds += row.activeSeconds;
    EXPECT_NEAR(appSeconds, screenTimeStore.attributedSeconds, 2.0);
    qint64 breakRows = 0;
    for (const HistoryEntry &entry : answer(store->history(engine.currentDayStart(), 100000)))
        breakRows += std::holds_alternative<HistoryEntry::Paused>(entry.kind) ? 0 : 1;
    EXPECT_EQ(breakRows, completed + skipped);
}
