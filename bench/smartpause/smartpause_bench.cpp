// What smart pause costs the one-second tick: a detection step over a busy
// workspace, and the two slower reads behind it (desktop entries at start-up,
// the look at /proc every five seconds).
#include "config/settings.h"
#include "engine/smartpausemonitor.h"
#include "platform/desktopentryresolver.h"
#include "platform/fake/fakeaudioactivitysource.h"
#include "platform/fake/fakeworkspace.h"
#ifdef FARLOOK_HAVE_PROC_SCAN
#include "platform/linux/x11-workspace/procapps.h"
#endif

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

// A tick while nothing is detected: every detector runs to its end.
void BM_SmartPauseSampleNothingDetected(benchmark::State &state)
{
    QTemporaryDir dir;
    Settings::useFile(dir.filePath("settings.json"));
    FakeWorkspace workspace;
    QList<RunningApp> running;
    for (int i = 0; i < state.range(0); ++i)
        running.append(
            {QStringLiteral("org.example.App%1").arg(i), QStringLiteral("App %1").arg(i), i + 1});
    workspace.setRunning(running);
    workspace.setFrontmost(running.constFirst());
    FakeAudioActivitySource audio;
    audio.setSnapshot({{"org.example.Recorder"}, {"org.example.Player"}, true});
    SmartPauseMonitor monitor(workspace, &audio);
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    for (auto _ : state) {
        now = now.addSecs(1);
        benchmark::DoNotOptimize(monitor.sample(now));
    }
}
BENCHMARK(BM_SmartPauseSampleNothingDetected)->Arg(20)->Arg(200);

void BM_DesktopEntryResolverLoad(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(DesktopEntryResolver().displayName("firefox-esr"));
}
BENCHMARK(BM_DesktopEntryResolverLoad)->Unit(benchmark::kMillisecond);

#ifdef FARLOOK_HAVE_PROC_SCAN
// The first look reads every process.
void BM_ProcAppsFirstLook(benchmark::State &state)
{
    const DesktopEntryResolver resolver;
    for (auto _ : state)
        benchmark::DoNotOptimize(ProcApps(resolver).look());
}
BENCHMARK(BM_ProcAppsFirstLook)->Unit(benchmark::kMillisecond);

// Every later look lists /proc and reads only the processes started since.
void BM_ProcAppsLookAgain(benchmark::State &state)
{
    const DesktopEntryResolver resolver;
    ProcApps scanner(resolver);
    scanner.look();
    for (auto _ : state)
        benchmark::DoNotOptimize(scanner.look());
}
BENCHMARK(BM_ProcAppsLookAgain)->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
