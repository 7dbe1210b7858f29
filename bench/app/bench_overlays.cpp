// Time from the engine tick that begins a break to every break window having
// drawn its first frame, through the real delegate, overlay controller and
// QML views. Run it on a display with two monitors, e.g.
//   tests/support/with-two-monitors.sh build/bin/bench_app_overlays
#include "app/appdelegate.h"
#include "app/overlays/overlaywindowcontroller.h"
#include "config/settings.h"
#include "config/settingskeys.h"
#include "engine/breakengine.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/fakenotifier.h"
#include "platform/fake/faketicker.h"
#include "tracker/screentimetracker.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>
#include <benchmark/benchmark.h>

Q_IMPORT_QML_PLUGIN(Farlook_AppPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_DashboardsPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_KitPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_ShellPlugin)

namespace
{

template<typename Predicate> bool runUntil(Predicate done, int timeoutMs = 10'000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void BM_TickToOverlaysExposed(benchmark::State &state)
{
    QTemporaryDir dir;
    Settings::useFile(dir.filePath(QStringLiteral("settings.json")));
    Settings::setRawValue(SettingsKeys::hasCompletedOnboarding, true);
    Settings::setRawValue(SettingsKeys::warningHUDEnabled, false);

    FakeClock clock;
    FakeTicker ticker;
    FakeNotifier notifier;
    BreakEngineServices services;
    services.clock = &clock;
    services.ticker = &ticker;
    AppDelegate::Parts parts;
    parts.engine = std::make_unique<BreakEngine>(services);
    // No store and no sources: the tracker only counts, and writes nothing.
    parts.tracker = std::make_unique<ScreenTimeTracker>(
        nullptr, parts.engine->currentDayStart(), clock.now(), ScreenTimeTracker::Sources {});
    QQmlEngine qml;
    qml.addImportPath(QStringLiteral("qrc:/qt/qml"));
    AppDelegate delegate(std::move(parts), clock, notifier, &qml);
    delegate.applicationDidFinishLaunching();
    BreakEngine &engine = delegate.engine();
    OverlayWindowController &overlays = delegate.overlays();
    const qsizetype screens = OverlayWindowController::orderedScreens().size();
    bool exposed = false;
    QObject::connect(
        &overlays, &OverlayWindowController::breakWindowsExposed, [&exposed] { exposed = true; });

    for (auto _ : state) {
        clock.set(engine.nextBreakAt());
        exposed = false;
        QElapsedTimer timer;
        timer.start();
        engine.tick(clock.now());
        if (!runUntil([&] { return exposed; })) {
            state.SkipWithError("break windows were not exposed");
            break;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);

        clock.advance(engine.currentPhaseTotal() + 1);
        engine.tick(clock.now());
        runUntil([&] { return overlays.breakWindows().isEmpty(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["screens"] = double(screens);
    delegate.requestQuit();
}
BENCHMARK(BM_TickToOverlaysExposed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
