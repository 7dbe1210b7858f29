// One screen-time sample against a real X server, and one flush.
//   tests/support/with-two-monitors.sh build/bin/bench_tracker
#include "config/settings.h"
#include "engine/breakstate.h"
#include "engine/idlemonitor.h"
#include "fakescreentimestore.h"
#include "platform/desktopentryresolver.h"
#include "platform/fake/fakedisplaypower.h"
#include "platform/fake/fakeidlesource.h"
#include "platform/fake/fakeworkspace.h"
#include "platform/linux/x11-display/x11displaylayout.h"
#include "platform/linux/x11-workspace/x11workspace.h"
#include "platform/linux/x11/x11connection.h"
#include "store/farlookstore.h"
#include "tracker/farlookscreentimestore.h"
#include "tracker/screentimetracker.h"
#include "x11testwindows.h"

#include "x11qtevents.h"
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace
{

const QDateTime dayStart = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

struct Desk {
    X11TestWindows windows;
    X11Connection x;
    X11DisplayLayout layout {x};
    FakeWorkspace workspace;
    FakeDisplayPower power;
    FakeIdleSource idleSource;
    IdleMonitor idle {&idleSource};
    QList<xcb_window_t> apps;

    Desk()
    {
        // Forty clients; the two measured apps, one per monitor, on top.
        QList<xcb_window_t> stack;
        for (int i = 0; i < 38; ++i)
            stack.append(windows.create({.pid = 2000 + i, .bounds = {50 * i, 40, 300, 200}}));
        apps.append(windows.create({.pid = 1001, .bounds = {100, 100, 800, 600}}));
        apps.append(windows.create({.pid = 1002, .bounds = {2000, 100, 800, 600}}));
        windows.setStacking(stack + apps);
        windows.setActive(apps.first());
    }
};

// A sample that re-resolves the front window's display: the front app
// alternates between two (each the active window when in front), so the
// one-entry cache never hits. Its cost is the X round trips: root
// properties, one batch of window requests, the monitor list.
void BM_SampleResolvingDisplay(benchmark::State &state)
{
    Desk desk;
    if (!desk.layout.isConnected()) {
        state.SkipWithError("no X server (run through with-two-monitors.sh)");
        return;
    }
    ScreenTimeTracker tracker(nullptr, dayStart, dayStart,
        {&desk.workspace, &desk.layout, &desk.power, &desk.idle, nullptr});
    const BreakState working = BreakState::working(dayStart.addDays(1));
    QDateTime now = dayStart;
    int front = 0;
    for (auto _ : state) {
        state.PauseTiming();
        front = 1 - front;
        desk.windows.setActive(desk.apps[front]);
        X11QtEvents::handleEventsSentSoFar(desk.x);
        desk.workspace.setFrontmost(RunningApp {front ? "b" : "a", "App", 1001 + front});
        now = now.addSecs(1);
        state.ResumeTiming();
        tracker.sample(now, working, 60);
    }
    state.SetLabel(
        "X round trips: the new active window, where the process's windows are, the monitors");
}
BENCHMARK(BM_SampleResolvingDisplay)->Unit(benchmark::kMicrosecond);

// The usual tick: same app, display served from the cache.
void BM_SampleCached(benchmark::State &state)
{
    Desk desk;
    if (!desk.layout.isConnected()) {
        state.SkipWithError("no X server (run through with-two-monitors.sh)");
        return;
    }
    ScreenTimeTracker tracker(nullptr, dayStart, dayStart,
        {&desk.workspace, &desk.layout, &desk.power, &desk.idle, nullptr});
    const BreakState working = BreakState::working(dayStart.addDays(1));
    desk.workspace.setFrontmost(RunningApp {"a", "App", 1001});
    QDateTime now = dayStart;
    qint64 step = 0;
    for (auto _ : state) {
        // Stays within the 5 s cache without ever triggering the periodic flush.
        now = dayStart.addMSecs(++step % 4000);
        tracker.sample(now, working, 60);
    }
}
BENCHMARK(BM_SampleCached)->Unit(benchmark::kMicrosecond);

// The idle desk through the real X11 workspace: the front window does not
// change between samples, so a sample asks the X server nothing.
void BM_SampleStillDesktop(benchmark::State &state)
{
    Desk desk;
    if (!desk.layout.isConnected()) {
        state.SkipWithError("no X server (run through with-two-monitors.sh)");
        return;
    }
    const DesktopEntryResolver resolver {QStringList()};
    X11Workspace workspace(resolver, desk.x);
    ScreenTimeTracker tracker(
        nullptr, dayStart, dayStart, {&workspace, &desk.layout, &desk.power, &desk.idle, nullptr});
    const BreakState working = BreakState::working(dayStart.addDays(1));
    QDateTime now = dayStart;
    qint64 step = 0;
    for (auto _ : state) {
        now = dayStart.addMSecs(++step % 4000);
        tracker.sample(now, working, 60);
    }
}
BENCHMARK(BM_SampleStillDesktop)->Unit(benchmark::kMicrosecond);

// Fills the tracker with 60 app buckets, one per app.
void fillPending(ScreenTimeTracker &tracker, FakeWorkspace &workspace, QDateTime &now)
{
    const BreakState working = BreakState::working(dayStart.addDays(1));
    tracker.sample(now, working, 60);
    for (int app = 0; app < 60; ++app) {
        workspace.setFrontmost(RunningApp {QString::number(app), "App", 10 + app});
        now = now.addMSecs(10);
        tracker.sample(now, working, 60);
    }
}

void waitFor(QFuture<void> future)
{
    while (!future.isFinished())
        QCoreApplication::processEvents();
}

// A flush of 60 app buckets into a store that answers at once: the tracker's
// own cost (snapshot, ordered writes, continuations).
void BM_Flush(benchmark::State &state)
{
    FakeWorkspace workspace;
    FakeIdleSource idleSource;
    IdleMonitor idle(&idleSource);
    FakeScreenTimeStore store;
    for (auto _ : state) {
        state.PauseTiming();
        ScreenTimeTracker tracker(
            &store, dayStart, dayStart, {&workspace, nullptr, nullptr, &idle, nullptr});
        QDateTime now = dayStart;
        fillPending(tracker, workspace, now);
        QCoreApplication::processEvents(); // the app-switch flushes run here
        fillPending(tracker, workspace, now);
        store.started.clear();
        state.ResumeTiming();
        waitFor(tracker.flush());
    }
}
BENCHMARK(BM_Flush)->Unit(benchmark::kMicrosecond);

// The same flush through the SQLite history store on its worker thread: each
// of the 60 writes is its own transaction, awaited before the next starts.
void BM_FlushToFarlookStore(benchmark::State &state)
{
    QTemporaryDir dir;
    std::unique_ptr<FarlookStore> history = FarlookStore::make(dir.filePath("Farlook.sqlite"));
    if (!history) {
        state.SkipWithError("store unavailable");
        return;
    }
    FarlookScreenTimeStore store(*history);
    FakeWorkspace workspace;
    FakeIdleSource idleSource;
    IdleMonitor idle(&idleSource);
    for (auto _ : state) {
        state.PauseTiming();
        ScreenTimeTracker tracker(
            &store, dayStart, dayStart, {&workspace, nullptr, nullptr, &idle, nullptr});
        QDateTime now = dayStart;
        fillPending(tracker, workspace, now);
        QCoreApplication::processEvents();
        // Let the app-switch flushes land before timing this one.
        waitFor(tracker.flush());
        waitFor(store.addActiveTime(0, std::nullopt, QString(), 0, dayStart));
        fillPending(tracker, workspace, now);
        state.ResumeTiming();
        waitFor(tracker.flush());
    }
    state.SetLabel("60 buckets");
}
BENCHMARK(BM_FlushToFarlookStore)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir settingsDir;
    Settings::useFile(settingsDir.filePath("settings.json"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
