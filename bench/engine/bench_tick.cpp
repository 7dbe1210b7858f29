// One engine tick in `working` over the fake platform: the state step with
// its smart-pause sample (no app detected), idle check and deadline
// comparisons, the day check and the derived-values notification.
#include "config/settings.h"
#include "config/settingskeys.h"
#include "engine/breakengine.h"
#include "platform/fake/fakeaudioactivitysource.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/fakeidlesource.h"
#include "platform/fake/faketicker.h"
#include "platform/fake/fakeworkspace.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void engineTickWhileWorking(benchmark::State &state)
{
    QTemporaryDir dir;
    Settings::useFile(dir.filePath(QStringLiteral("settings.json")));
    // Long enough that a million 1 ms steps never reach the warning.
    Settings::setRawValue(SettingsKeys::workIntervalSeconds, 7200.0);

    FakeClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 0), Qt::LocalTime).toUTC());
    FakeTicker ticker;
    FakeIdleSource idle;
    FakeWorkspace workspace;
    workspace.setFrontmost(RunningApp {QStringLiteral("code"), QStringLiteral("Code"), 7});
    FakeAudioActivitySource audio;
    BreakEngineServices services;
    services.clock = &clock;
    services.ticker = &ticker;
    services.idleSource = &idle;
    services.workspace = &workspace;
    services.audio = &audio;
    BreakEngine engine(services);
    engine.start();

    for (auto _ : state) {
        clock.advance(0.001);
        engine.tick(clock.now());
    }
    if (!engine.state().isWorking())
        state.SkipWithError("left working");
}
BENCHMARK(engineTickWhileWorking);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
