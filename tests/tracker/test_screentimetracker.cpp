#include "config/settings.h"
#include "engine/breakstate.h"
#include "engine/idlemonitor.h"
#include "fakefronttabdomains.h"
#include "fakescreentimestore.h"
#include "logcapture.h"
#include "platform/fake/fakedisplaylayout.h"
#include "platform/fake/fakedisplaypower.h"
#include "platform/fake/fakeidlesource.h"
#include "platform/fake/fakeworkspace.h"
#include "qtprinters.h"
#include "tempsettings.h"
#include "tracker/screentimetracker.h"

#include <QCoreApplication>

#include <unistd.h>

#include <cstdio>

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <tuple>

namespace
{

const QDateTime day1 = QDateTime(QDate(2026, 3, 9), QTime(0, 0), Qt::UTC).addSecs(-3600);
const QDateTime day2 = day1.addDays(1);
const QDateTime t0 = day1.addSecs(10 * 3600);

const RunningApp editor {"org.gnome.TextEditor", "Text Editor", 100};
const RunningApp terminal {"org.gnome.Terminal", "Terminal", 200};
const RunningApp firefox {"firefox-esr", "Firefox ESR", 300};
const RunningApp chromium {"chromium", "Chromium", 400};

constexpr qint64 leftDisplay = 11;
constexpr qint64 rightDisplay = 22;

const BreakState working = BreakState::working(t0.addSecs(1200));

// Lets queued flushes and future continuations run.
void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

class ScreenTimeTrackerTest : public ::testing::Test
{
protected:
    ScreenTimeTrackerTest()
        : idle(&idleSource)
    {
        displays.setDisplays({{leftDisplay, "L", QRect(0, 0, 1920, 1080), true},
            {rightDisplay, "R", QRect(1920, 0, 1920, 1080), false}});
        displays.setFrontWindow(editor.pid, QRect(100, 100, 800, 600));
        displays.setFrontWindow(terminal.pid, QRect(2000, 100, 800, 600));
        displays.setFrontWindow(firefox.pid, QRect(2000, 100, 800, 600));
        displays.setFrontWindow(chromium.pid, QRect(0, 0, 800, 600));
        workspace.setFrontmost(editor);
        idleSource.setSeconds(10);
        makeTracker(&store);
    }

    void makeTracker(ScreenTimeStore *withStore)
    {
        tracker = std::make_unique<ScreenTimeTracker>(withStore, day1, t0,
            ScreenTimeTracker::Sources {&workspace, &displays, &power, &idle, &domains});
    }

    // Samples at t0 + each offset, working, threshold 60 s.
    void sampleAt(std::initializer_list<double> offsets, const BreakState &state = working,
        double threshold = 60)
    {
        for (double offset : offsets)
            tracker->sample(t0.addMSecs(qint64(offset * 1000)), state, threshold);
    }

    double appSecondsWritten(const QString &bundleIdentifier) const
    {
        double sum = 0;
        for (const auto &w : store.started) {
            if (!w.isWebsite && w.bundleIdentifier == bundleIdentifier)
                sum += w.seconds;
        }
        return sum;
    }

    TempSettings settings;
    FakeWorkspace workspace;
    FakeDisplayLayout displays;
    FakeDisplayPower power;
    FakeIdleSource idleSource;
    IdleMonitor idle;
    FakeFrontTabDomains domains;
    FakeScreenTimeStore store;
    std::unique_ptr<ScreenTimeTracker> tracker;
};

} // namespace

TEST_F(ScreenTimeTrackerTest, WhatCountsFollowsTheEngineState)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double never = std::numeric_limits<double>::max();
    struct Row {
        const char *scenario;
        BreakState state;
        double idleSeconds;
        bool displayAwake;
        double threshold;
        double credited;
    };
    const Row rows[] = {
        {"working, recent input", working, 10, true, 60, 1},
        {"working, idle exactly at the threshold", working, 60, true, 60, 1},
        {"working, idle past the threshold", working, 61, true, 60, 0},
        {"working, display asleep", working, 10, false, 60, 0},
        {"working, NaN threshold", working, 10, true, nan, 0},
        {"working, idle mode off", working, 1e9, true, never, 1},
        {"warning", BreakState::preBreakWarning(), 10, true, 60, 1},
        {"manual pause while typing", BreakState::paused(PauseReason::manual), 10, true, 60, 1},
        {"manual pause, away", BreakState::paused(PauseReason::manual), 600, true, 60, 0},
        {"meeting, no input", BreakState::paused(PauseReason::meeting), 600, true, 60, 1},
        {"video, no input", BreakState::paused(PauseReason::videoPlayback), 600, true, 60, 1},
        {"screen sharing", BreakState::paused(PauseReason::screenSharing), 600, true, 60, 1},
        {"focus app", BreakState::paused(PauseReason::focusApp), 600, true, 60, 1},
        {"meeting, display asleep", BreakState::paused(PauseReason::meeting), 0, false, 60, 0},
        {"screen locked", BreakState::paused(PauseReason::screenLocked), 0, true, 60, 0},
        {"user idle", BreakState::paused(PauseReason::userIdle), 0, true, 60, 0},
        {"system sleep", BreakState::paused(PauseReason::systemSleep), 0, true, 60, 0},
        {"display sleep", BreakState::paused(PauseReason::displaySleep), 0, true, 60, 0},
        {"on break", BreakState::onBreak(t0.addSecs(20)), 0, true, 60, 0},
        {"engine stopped", BreakState::idle(), 0, true, 60, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.scenario);
        makeTracker(&store);
        idleSource.setSeconds(row.idleSeconds);
        power.setMainDisplayAwake(row.displayAwake);
        sampleAt({0, 1}, row.state, row.threshold);
        EXPECT_DOUBLE_EQ(tracker->todayActiveSeconds(), row.credited);
    }
}

TEST_F(ScreenTimeTrackerTest, OnlyCredibleGapsAreCredited)
{
    sampleAt({0});
    EXPECT_EQ(tracker->todayActiveSeconds(), 0) << "the first sample only starts the clock";
    sampleAt({1});
    EXPECT_EQ(tracker->todayActiveSeconds(), 1);
    sampleAt({7}); // 6 s hole: nothing, the clock restarts
    EXPECT_EQ(tracker->todayActiveSeconds(), 1);
    sampleAt({12}); // exactly 5 s counts
    EXPECT_EQ(tracker->todayActiveSeconds(), 6);
    sampleAt({11}); // clock set back: nothing, restarts
    sampleAt({11}); // no time passed
    EXPECT_EQ(tracker->todayActiveSeconds(), 6);
    sampleAt({12.5});
    EXPECT_EQ(tracker->todayActiveSeconds(), 7.5);
}

TEST_F(ScreenTimeTrackerTest, FlushesAtStretchEndAppSwitchAndEveryThirtySeconds)
{
    sampleAt({0, 1, 2});
    settle();
    EXPECT_TRUE(store.started.isEmpty());

    // Switching apps: the first crediting sample of the new app flushes, its
    // own second included.
    workspace.setFrontmost(terminal);
    sampleAt({3});
    settle();
    EXPECT_EQ(appSecondsWritten(editor.bundleIdentifier), 2);
    EXPECT_EQ(appSecondsWritten(terminal.bundleIdentifier), 1);

    // Periodic: 30 s after creation.
    sampleAt({4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
        27, 28, 29});
    settle();
    EXPECT_EQ(appSecondsWritten(terminal.bundleIdentifier), 1);
    sampleAt({30});
    settle();
    EXPECT_EQ(appSecondsWritten(terminal.bundleIdentifier), 28);

    // The end of the stretch flushes once; later non-counting samples do nothing.
    sampleAt({31});
    idleSource.setSeconds(600);
    sampleAt({32});
    settle();
    EXPECT_EQ(appSecondsWritten(terminal.bundleIdentifier), 29);
    const qsizetype writes = store.started.size();
    sampleAt({33, 34});
    settle();
    EXPECT_EQ(store.started.size(), writes);
}

TEST_F(ScreenTimeTrackerTest, BucketsByAppNameAndDisplay)
{
    sampleAt({0, 1});
    displays.setFrontWindow(editor.pid, QRect(2500, 0, 400, 400));
    sampleAt({2, 3, 4, 5}); // resolved at 1 s, cached for 5 s
    sampleAt({6, 7}); // re-resolved: the window moved right
    workspace.setFrontmost(std::nullopt);
    sampleAt({8});
    workspace.setFrontmost(RunningApp {QString(), QString(), 999});
    sampleAt({9});
    tracker->flush();
    settle();

    std::map<std::tuple<QString, QString, qint64>, double> rows;
    for (const auto &w : store.started)
        rows[{w.bundleIdentifier.value_or("<none>"), w.displayName, w.displayID}] += w.seconds;
    const std::map<std::tuple<QString, QString, qint64>, double> expected = {
        {{"org.gnome.TextEditor", "Text Editor", leftDisplay}, 5},
        {{"org.gnome.TextEditor", "Text Editor", rightDisplay}, 2},
        // No frontmost app, or one without identity: the day's total only.
        {{"<none>", "Unattributed", 0}, 2},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(store.dayTotals.value(day1), 9);
}

// The front window decides unless its centre lies on no display; then the
// next window of the app, front to back, that does.
TEST_F(ScreenTimeTrackerTest, DisplayIsThatOfTheFirstWindowOnADisplay)
{
    struct Row {
        const char *scenario;
        QList<QRect> windows;
        qint64 display;
    };
    const Row rows[] = {
        {"front window decides", {{2000, 100, 800, 600}, {100, 100, 800, 600}}, rightDisplay},
        {"front window parked off-screen",
            {{-5000, -5000, 800, 600}, {2000, 100, 800, 600}, {100, 100, 800, 600}}, rightDisplay},
        {"front window's centre beyond the right edge", {{3500, 0, 800, 600}, {100, 100, 800, 600}},
            leftDisplay},
        {"no window on any display", {{-5000, 0, 100, 100}, {9000, 0, 100, 100}}, 0},
        {"no window", {}, 0},
    };
    double offset = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.scenario);
        displays.setWindows(editor.pid, row.windows);
        offset += 10; // past the display cache
        sampleAt({offset, offset + 1});
        tracker->flush();
        settle();
        ASSERT_FALSE(store.started.isEmpty());
        EXPECT_EQ(store.started.last().displayID, row.display);
    }
}

TEST_F(ScreenTimeTrackerTest, DisplayLookupsAreCachedPerProcess)
{
    sampleAt({0, 1, 2, 3, 4, 5});
    EXPECT_EQ(displays.windowLookups(), 1);
    sampleAt({6});
    EXPECT_EQ(displays.windowLookups(), 2);
    workspace.setFrontmost(terminal);
    sampleAt({7});
    workspace.setFrontmost(editor);
    sampleAt({8});
    EXPECT_EQ(displays.windowLookups(), 4) << "one cache entry: every switch re-resolves";
}

TEST_F(ScreenTimeTrackerTest, WebsiteTimeFromEnabledBrowsersOnly)
{
    workspace.setFrontmost(firefox);
    sampleAt({0, 1});
    EXPECT_TRUE(domains.requests.isEmpty()) << "statistics for Firefox are off";

    Settings::setRawValue(Browser(Browser::firefox).settingsKey(), true);
    sampleAt({2});
    ASSERT_EQ(domains.requests.size(), 1);
    EXPECT_EQ(domains.requests[0].browser, Browser(Browser::firefox));
    EXPECT_EQ(domains.requests[0].pid, firefox.pid);
    domains.answer(QStringLiteral("example.com"));
    settle();
    sampleAt({3, 4, 5, 6});
    EXPECT_EQ(domains.requests.size(), 1) << "cached for 5 s";
    sampleAt({7});
    EXPECT_EQ(domains.requests.size(), 2);
    domains.answer(QStringLiteral("example.com"));
    settle();
    tracker->flush();
    settle();
    // The seconds each read took go to the domain it read.
    EXPECT_EQ(store.websiteSeconds.value("example.com"), 6);
    EXPECT_EQ(appSecondsWritten(firefox.bundleIdentifier), 7);
    EXPECT_EQ(tracker->todayActiveSeconds(), 7) << "website seconds never add to the day";
}

TEST_F(ScreenTimeTrackerTest, AHungBrowserNeitherBlocksNorStacksLookups)
{
    Settings::setRawValue(Browser(Browser::firefox).settingsKey(), true);
    Settings::setRawValue(Browser(Browser::chromium).settingsKey(), true);
    workspace.setFrontmost(firefox);
    sampleAt({0, 1});
    domains.answer(QStringLiteral("docs.example.org"));
    settle();

    // The next look-up (from 6) never answers: no second one is queued
    // behind it, and the domain read at 1 is not credited past its time.
    sampleAt({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    EXPECT_EQ(domains.requests.size(), 2);
    EXPECT_EQ(tracker->todayActiveSeconds(), 12);

    // Another browser in front meanwhile gets no stale domain of the first.
    workspace.setFrontmost(chromium);
    sampleAt({13, 14});
    tracker->flush();
    settle();
    EXPECT_EQ(store.websiteSeconds.value("docs.example.org"), 5);
    EXPECT_EQ(appSecondsWritten(chromium.bundleIdentifier), 2);
    EXPECT_EQ(store.websiteSeconds.size(), 1);
}

// A domain is credited only once it is known for the front tab now: the
// seconds a look-up takes go to the domain it reads, never to one read
// before it; a failed read is not kept, so the next second asks again; and
// one read before the person left the browser is not the front tab's when
// they come back, however recent.
TEST_F(ScreenTimeTrackerTest, ADomainIsCreditedOnlyOnceKnownForTheFrontTabNow)
{
    Settings::setRawValue(Browser(Browser::firefox).settingsKey(), true);
    workspace.setFrontmost(firefox);
    sampleAt({0, 1, 2}); // asked at 1; no answer by 2
    domains.answer(QStringLiteral("news.example.com"));
    settle();
    sampleAt({3}); // known since 1

    // Away for a moment, back on another page.
    workspace.setFrontmost(editor);
    sampleAt({4});
    workspace.setFrontmost(firefox);
    sampleAt({5, 6});
    ASSERT_EQ(domains.requests.size(), 2) << "asked again on coming back";
    domains.answer(QStringLiteral("mail.example.org"));
    settle();

    sampleAt({7, 8, 9}); // known since 5

    // A page still loading reads nothing: asked again at the next second.
    sampleAt({10});
    ASSERT_EQ(domains.requests.size(), 3);
    domains.answer(std::nullopt);
    settle();
    sampleAt({11});
    ASSERT_EQ(domains.requests.size(), 4);
    domains.answer(QStringLiteral("shop.example.net"));
    settle();
    sampleAt({12});

    tracker->flush();
    settle();
    EXPECT_EQ(store.websiteSeconds.value("news.example.com"), 3);
    EXPECT_EQ(store.websiteSeconds.value("mail.example.org"), 5);
    EXPECT_EQ(store.websiteSeconds.value("shop.example.net"), 2);
    EXPECT_EQ(store.websiteSeconds.size(), 3);
}

// All of a flush's writes are asked for at once, websites first; the store
// carries them out in that order, and the flush ends with the last of them,
// on the store's own thread: nothing waits for this thread's event loop, so a
// periodic flush costs the GUI thread no wakeup.
TEST_F(ScreenTimeTrackerTest, FlushAsksForEveryWriteAtOnceAndEndsWithTheLast)
{
    Settings::setRawValue(Browser(Browser::firefox).settingsKey(), true);
    workspace.setFrontmost(firefox);
    sampleAt({0, 1});
    domains.answer(QStringLiteral("example.com"));
    settle();
    sampleAt({2});
    workspace.setFrontmost(editor);
    sampleAt({3});
    workspace.setFrontmost(firefox);
    sampleAt({4}); // back: the website's second waits for the read of the tab
    domains.answer(QStringLiteral("example.com"));
    settle();
    sampleAt({5});
    store.started.clear();

    store.holdWrites = true;
    tracker->flush();
    settle();
    ASSERT_EQ(store.started.size(), 2);
    EXPECT_TRUE(store.started[0].isWebsite);
    EXPECT_FALSE(store.started[1].isWebsite);

    // A second flush in the same moment finds empty tables.
    QFuture<void> second = tracker->flush();
    settle();
    EXPECT_TRUE(second.isFinished());

    // Seconds credited while the flush writes go to the next flush, never twice.
    sampleAt({6});
    while (store.releaseOne())
        settle();
    EXPECT_EQ(store.started.size(), 2);
    store.holdWrites = false;
    tracker->flush();
    settle();
    EXPECT_EQ(store.dayTotals.value(day1), 6);

    // Ends with its last write, without an event loop pass in between.
    sampleAt({7});
    workspace.setFrontmost(editor);
    sampleAt({8});
    settle();
    store.holdWrites = true;
    sampleAt({9});
    QFuture<void> flushed = tracker->flush();
    ASSERT_EQ(store.heldCount(), 1);
    EXPECT_FALSE(flushed.isFinished());
    store.releaseOne();
    EXPECT_TRUE(flushed.isFinished());
    EXPECT_FALSE(flushed.isCanceled());
}

TEST_F(ScreenTimeTrackerTest, RolloverKeepsSecondsCreditedWhileTheOldDayIsWritten)
{
    Settings::setRawValue(Browser(Browser::firefox).settingsKey(), true);
    store.dayTotals[day2] = 0;
    workspace.setFrontmost(firefox);
    sampleAt({0, 1});
    domains.answer(QStringLiteral("example.com"));
    settle();
    sampleAt({2, 3});

    store.holdWrites = true;
    QFuture<void> rollover = tracker->handleRollover(day2);
    sampleAt({4}); // credited while the old day is being written
    while (store.releaseOne())
        settle();
    settle();
    ASSERT_TRUE(rollover.isFinished());
    EXPECT_EQ(tracker->dayStart(), day2);
    EXPECT_EQ(store.dayTotals.value(day1), 3);
    EXPECT_EQ(tracker->todayActiveSeconds(), 0);

    // The next counting sample starts a new stretch; the held-over second is
    // written under the new day, website time included.
    sampleAt({5});
    EXPECT_EQ(tracker->todayActiveSeconds(), 0);
    store.holdWrites = false;
    store.started.clear();
    tracker->flush();
    settle();
    EXPECT_EQ(store.dayTotals.value(day2), 1);
    ASSERT_EQ(store.started.size(), 2);
    EXPECT_TRUE(store.started[0].isWebsite);
    EXPECT_EQ(store.started[0].day, day2);
    EXPECT_EQ(store.started[0].seconds, 1);
}

TEST_F(ScreenTimeTrackerTest, HydrateReplacesTheLiveTotal)
{
    store.dayTotals[day1] = 3600;
    store.holdReads = true;
    QFuture<void> hydrated = tracker->hydrate();
    sampleAt({0, 1, 2, 3, 4, 5});
    EXPECT_EQ(tracker->todayActiveSeconds(), 5);
    store.releaseReads();
    settle();
    EXPECT_TRUE(hydrated.isFinished());
    EXPECT_EQ(tracker->todayActiveSeconds(), 3600);
}

// The delegate may destroy the tracker (at quit, after the flush bound) while
// a store read, a write or a browser look-up is still open: the late answers
// find no tracker and touch nothing, and whoever waits is not left hanging.
TEST_F(ScreenTimeTrackerTest, AnswersArrivingAfterTheTrackerIsGoneAreDropped)
{
    Settings::setValue(Browser(Browser::firefox).settingsKey(), true);
    workspace.setFrontmost(firefox);
    sampleAt({0, 1, 2}); // a front-tab look-up is now open
    store.holdReads = true;
    store.holdWrites = true;
    QFuture<void> hydrated = tracker->hydrate();
    QFuture<void> flushed = tracker->flush();
    ASSERT_EQ(store.started.size(), 1);

    tracker.reset();
    store.releaseReads();
    while (store.releaseOne())
        settle();
    domains.answer(QStringLiteral("example.com"));
    settle();

    EXPECT_TRUE(hydrated.isFinished() && hydrated.isCanceled());
    // The flush's writes were all asked for before the tracker went: they
    // are written, and the flush ends as usual.
    EXPECT_TRUE(flushed.isFinished());
    EXPECT_EQ(store.dayTotals.value(day1), 2);
}

TEST_F(ScreenTimeTrackerTest, WithoutAStoreTimeStillCounts)
{
    makeTracker(nullptr);
    sampleAt({0, 1, 2});
    EXPECT_TRUE(tracker->flush().isFinished());
    EXPECT_TRUE(tracker->hydrate().isFinished());
    EXPECT_EQ(tracker->todayActiveSeconds(), 2);
    EXPECT_TRUE(store.started.isEmpty());
}

// Nothing is asked of a history that can only be read, and no flush is
// reported; the day's time still counts and its stored total is still read.
TEST_F(ScreenTimeTrackerTest, AReadOnlyHistoryGetsNoWrites)
{
    store.writable = false;
    store.dayTotals[day1] = 100;
    LogCapture log("org.farlook.Farlook.ScreenTime");
    tracker->hydrate();
    settle();
    sampleAt({0, 1, 2});
    tracker->flush();
    settle();
    EXPECT_TRUE(store.started.isEmpty());
    EXPECT_EQ(tracker->todayActiveSeconds(), 102);
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.startsWith("flushed")) << qPrintable(line);
}

namespace
{

QStringList screenTimeInfoLines;

void recordScreenTimeLines(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtInfoMsg && QByteArray(context.category) == "org.farlook.Farlook.ScreenTime")
        screenTimeInfoLines.append(text);
}

// Runs `body` with the process's standard output captured.
template<typename Body> std::string capturingStdout(Body body)
{
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    dup2(pipeFds[1], STDOUT_FILENO);
    body();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(pipeFds[1]);
    std::string captured;
    char buffer[256];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        captured.append(buffer, std::size_t(n));
    close(pipeFds[0]);
    return captured;
}

} // namespace

TEST_F(ScreenTimeTrackerTest, FlushReportsItsBucketsAndDebugEcho)
{
    Settings::setRawValue(QStringLiteral("debugFastCycle"), true);
    makeTracker(&store); // the echo is fixed at creation
    // One app under three names: three buckets, no app switch.
    sampleAt({0, 1, 2});
    workspace.setFrontmost(RunningApp {editor.bundleIdentifier, "Text Editor 2", editor.pid});
    sampleAt({3, 4});
    workspace.setFrontmost(RunningApp {editor.bundleIdentifier, "Text Editor 3", editor.pid});
    sampleAt({5, 6, 6.2});

    screenTimeInfoLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordScreenTimeLines);
    const std::string echoed = capturingStdout([&] {
        tracker->flush();
        settle();
    });
    qInstallMessageHandler(previous);
    EXPECT_EQ(echoed, "[Farlook] flushed 7 s across 3 bucket(s)\n");
    EXPECT_EQ(screenTimeInfoLines, QStringList {"flushed 3 bucket(s)"});
}
