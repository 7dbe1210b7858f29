// Time from the engine tick that begins a break (or its warning) to every
// window of it having drawn its first frame, through the real delegate,
// overlay controller and QML views. "Prepared" runs the ticks before the
// deadline as the app does, so the windows are made ahead; "Cold" jumps
// straight to the deadline, so everything is built at it. "Due" runs the
// real clock and timer at the fast test cadence and times from the instant
// each phase was due, as the engine computed it, to what a person sees: the
// warning panel and every overlay exposed, the overlays gone at the break's
// end, and the tray countdown turning over after each whole second. Run it
// on a display with two monitors, e.g.
//   tests/support/with-two-monitors.sh build/bin/bench_app_overlays
// The counters give the median and the slowest of the iterations.
#include "app/appdelegate.h"
#include "app/appsingletons.h"
#include "app/overlays/overlaywindowcontroller.h"
#include "app/platformchoice.h"
#include "config/settings.h"
#include "config/settingskeys.h"
#include "engine/breakengine.h"
#include "engine/englishplurals.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/fakenotifier.h"
#include "platform/fake/faketicker.h"
#include "platform/timerticker.h"
#include "tracker/screentimetracker.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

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

// Lets the event loop run for a while (deferred deletes, queued presentation).
void settle(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The real delegate over a real engine on a fake clock, without store or sources.
class Harness
{
public:
    explicit Harness(bool warningPanel)
    {
        Settings::useFile(m_dir.filePath(QStringLiteral("settings.json")));
        Settings::setRawValue(SettingsKeys::hasCompletedOnboarding, true);
        Settings::setRawValue(SettingsKeys::warningHUDEnabled, warningPanel);
        BreakEngineServices services;
        services.clock = &clock;
        services.ticker = &m_ticker;
        AppDelegate::Parts parts;
        parts.engine = std::make_unique<BreakEngine>(services);
        parts.tracker = std::make_unique<ScreenTimeTracker>(
            nullptr, parts.engine->currentDayStart(), clock.now(), ScreenTimeTracker::Sources {});
        m_qml.addImportPath(QStringLiteral("qrc:/qt/qml"));
        delegate = std::make_unique<AppDelegate>(std::move(parts), clock, m_notifier, &m_qml);
        // Without a tray host the app opens its main window after a few
        // seconds, as it would for a person; that window needs the singletons.
        installQmlSingletons(*delegate);
        delegate->applicationDidFinishLaunching();
    }
    ~Harness() { delegate->requestQuit(); }

    BreakEngine &engine() { return delegate->engine(); }
    OverlayWindowController &overlays() { return delegate->overlays(); }
    // One tick, `secondsBefore` the next break, and what it queued; the app
    // has seconds between this tick and the deadline, so give it some.
    void tickBeforeBreak(double secondsBefore, int settleMs = 500)
    {
        clock.set(engine().nextBreakAt().addMSecs(qint64(-secondsBefore * 1000)));
        engine().tick(clock.now());
        settle(settleMs);
    }
    void finishBreak()
    {
        clock.advance(engine().currentPhaseTotal() + 1);
        engine().tick(clock.now());
        runUntil([&] { return overlays().breakWindows().isEmpty(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Breaks are minutes apart: let the torn-down windows' render threads
        // and the memory release finish before the next one is timed.
        settle(1500);
    }

    FakeClock clock;

private:
    QTemporaryDir m_dir;
    FakeTicker m_ticker;
    FakeNotifier m_notifier;
    QQmlEngine m_qml;

public:
    std::unique_ptr<AppDelegate> delegate;
};

void report(benchmark::State &state, std::vector<double> &ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
    state.counters["screens"] = double(OverlayWindowController::orderedScreens().size());
}

void tickToBreakExposed(benchmark::State &state, bool prepared)
{
    Harness harness(false);
    bool exposed = false;
    QObject handlers; // goes before `exposed` does
    QObject::connect(&harness.overlays(), &OverlayWindowController::breakWindowsExposed, &handlers,
        [&exposed] { exposed = true; });
    std::vector<double> ms;
    for (auto _ : state) {
        if (prepared)
            harness.tickBeforeBreak(4); // inside the lead the app prepares in
        harness.clock.set(harness.engine().nextBreakAt());
        exposed = false;
        QElapsedTimer timer;
        timer.start();
        harness.engine().tick(harness.clock.now());
        if (!runUntil([&] { return exposed; })) {
            state.SkipWithError("break windows were not exposed");
            break;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        ms.push_back(timer.nsecsElapsed() / 1e6);
        harness.finishBreak();
    }
    report(state, ms);
}

void tickToWarningExposed(benchmark::State &state, bool prepared)
{
    Harness harness(true);
    bool exposed = false;
    QObject handlers; // goes before `exposed` does
    QObject::connect(&harness.overlays(), &OverlayWindowController::warningWindowExposed, &handlers,
        [&exposed] { exposed = true; });
    const double lead = harness.engine().config().preBreakWarningLead;
    std::vector<double> ms;
    for (auto _ : state) {
        if (prepared)
            harness.tickBeforeBreak(lead + 2);
        harness.clock.set(harness.engine().nextBreakAt().addMSecs(qint64(-lead * 1000)));
        exposed = false;
        QElapsedTimer timer;
        timer.start();
        harness.engine().tick(harness.clock.now());
        if (!runUntil([&] { return exposed; })) {
            state.SkipWithError("warning panel was not exposed");
            break;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        ms.push_back(timer.nsecsElapsed() / 1e6);
        // Through the break to the next work interval.
        harness.tickBeforeBreak(0, 50);
        runUntil([&] { return !harness.overlays().breakWindows().isEmpty(); });
        harness.finishBreak();
    }
    report(state, ms);
}

// The whole app on the real clock and a real timer, at the fast cadence.
class LiveHarness
{
public:
    LiveHarness()
    {
        Settings::useFile(m_dir.filePath(QStringLiteral("settings.json")));
        Settings::setRawValue(SettingsKeys::hasCompletedOnboarding, true);
        Settings::setRawValue(SettingsKeys::debugFastCycle, true);
        BreakEngineServices services;
        services.clock = &m_clock;
        services.ticker = &m_ticker;
        AppDelegate::Parts parts;
        parts.engine = std::make_unique<BreakEngine>(services);
        parts.tracker = std::make_unique<ScreenTimeTracker>(
            nullptr, parts.engine->currentDayStart(), m_clock.now(), ScreenTimeTracker::Sources {});
        m_qml.addImportPath(QStringLiteral("qrc:/qt/qml"));
        delegate = std::make_unique<AppDelegate>(std::move(parts), m_clock, m_notifier, &m_qml);
        installQmlSingletons(*delegate);
        delegate->applicationDidFinishLaunching();
    }
    ~LiveHarness() { delegate->requestQuit(); }

    BreakEngine &engine() { return delegate->engine(); }
    OverlayWindowController &overlays() { return delegate->overlays(); }
    qint64 msPast(const QDateTime &due) const { return due.msecsTo(m_clock.now()); }

private:
    QTemporaryDir m_dir;
    SystemClock m_clock;
    TimerTicker m_ticker;
    FakeNotifier m_notifier;
    QQmlEngine m_qml;

public:
    std::unique_ptr<AppDelegate> delegate;
};

void setCounters(benchmark::State &state, const char *name, std::vector<double> &ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters[std::string(name) + "_median_ms"] = ms[ms.size() / 2];
    state.counters[std::string(name) + "_max_ms"] = ms.back();
}

void BM_DueToOnScreen(benchmark::State &state)
{
    LiveHarness app;
    BreakEngine &engine = app.engine();
    std::vector<double> warning, overlays, end, label;
    QDateTime breakDue, endDue;
    bool warningSeen = false, breakSeen = false;
    // The countdown's text turns over on each whole second before the
    // deadline; how long after that instant did the label change?
    QString shown = engine.menuBarText();
    // Declared after everything the handlers below touch, so they are cut off
    // before those go: the quit at the end still changes the engine's state.
    QObject handlers;
    QObject::connect(
        &app.overlays(), &OverlayWindowController::warningWindowExposed, &handlers, [&] {
            if (!warningSeen && breakDue.isValid())
                warning.push_back(double(app.msPast(
                    breakDue.addMSecs(qint64(-engine.config().preBreakWarningLead * 1000)))));
            warningSeen = true;
        });
    QObject::connect(
        &app.overlays(), &OverlayWindowController::breakWindowsExposed, &handlers, [&] {
            if (!breakSeen && breakDue.isValid())
                overlays.push_back(double(app.msPast(breakDue)));
            breakSeen = true;
        });
    QObject::connect(&engine, &BreakEngine::derivedValuesChanged, &handlers, [&] {
        const QString text = engine.menuBarText();
        if (text == shown)
            return;
        shown = text;
        const QDateTime deadline
            = engine.state().isOnBreak() ? engine.state().endsAt() : engine.nextBreakAt();
        if (!deadline.isValid())
            return;
        const qint64 rest = app.msPast(deadline) % 1000;
        label.push_back(double(rest < 0 ? rest + 1000 : rest));
    });
    engine.start();
    for (auto _ : state) {
        breakDue = engine.nextBreakAt();
        warningSeen = breakSeen = false;
        if (!runUntil([&] { return engine.state().isOnBreak() && breakSeen; }, 60'000)) {
            state.SkipWithError("no break was shown");
            break;
        }
        endDue = engine.state().endsAt();
        if (!runUntil([&] { return !engine.state().isOnBreak(); }, 60'000)
            || !runUntil([&] { return app.overlays().breakWindows().isEmpty(); })) {
            state.SkipWithError("the break did not end");
            break;
        }
        end.push_back(double(app.msPast(endDue)));
        state.SetIterationTime(overlays.empty() ? 0 : overlays.back() / 1000.0);
    }
    setCounters(state, "warning", warning);
    setCounters(state, "overlays", overlays);
    setCounters(state, "end", end);
    setCounters(state, "label", label);
}

void BM_TickToOverlaysExposed_Prepared(benchmark::State &state)
{
    tickToBreakExposed(state, true);
}
void BM_TickToOverlaysExposed_Cold(benchmark::State &state)
{
    tickToBreakExposed(state, false);
}
void BM_TickToWarningExposed_Prepared(benchmark::State &state)
{
    tickToWarningExposed(state, true);
}
void BM_TickToWarningExposed_Cold(benchmark::State &state)
{
    tickToWarningExposed(state, false);
}
BENCHMARK(BM_TickToOverlaysExposed_Prepared)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_TickToOverlaysExposed_Cold)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_TickToWarningExposed_Prepared)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_TickToWarningExposed_Cold)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_DueToOnScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The counts read as the app writes them ("1 day", "2 days").
    EnglishPlurals::install(app);
    // The renderer the app itself would pick here; QSG_RHI_BACKEND=opengl
    // (or QT_QUICK_BACKEND) overrides it as it does for the app.
    PlatformChoice::applySceneGraph();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
