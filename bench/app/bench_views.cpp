// Opening each view of the main and settings windows over a person's year of
// history (7,300 breaks, 300 apps, 2,000 sites, 5,000 tasks), through the real
// delegate, router and QML: the time from the request (the tab's click, the
// range pill, "See All", the pane's rail entry) to the first frame drawn with
// the view's rows, and how much the process grew for it. Run it on a display:
//   tests/support/with-xvfb.sh build/bin/bench_app_views
// The year is seeded once per run (some seconds). Counters: the median and
// slowest opening, and the growth of resident memory across the first opening.
#include "app/appdelegate.h"
#include "app/appscenes.h"
#include "app/appsingletons.h"
#include "app/platformchoice.h"
#include "app/windows/scenewindows.h"
#include "config/settings.h"
#include "config/settingskeys.h"
#include "engine/breakengine.h"
#include "engine/englishplurals.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/fakenotifier.h"
#include "platform/fake/faketicker.h"
#include "shell/approuter.h"
#include "store/farlookstore.h"
#include "syntheticyear.h"
#include "tracker/screentimetracker.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

Q_IMPORT_QML_PLUGIN(Farlook_AppPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_DashboardsPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_KitPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_ShellPlugin)

namespace
{

using Ready = std::function<bool()>;

// One turn of the event loop as exec() would run it: without exec() the
// views a Loader drops are never deleted (deleteLater waits for a loop).
void turn()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template<typename Predicate> bool runUntil(Predicate done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        turn();
    return done();
}

void settle(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        turn();
}

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

// The whole app over the year's store on a fake clock at the year's last
// afternoon, with its main window open; built once per run, on first use,
// and torn down by main() while the QApplication its windows, QML engine and
// store thread need is still there.
class App
{
public:
    static App &instance()
    {
        if (!s_app)
            s_app.reset(new App);
        return *s_app;
    }
    static void tearDown() { s_app.reset(); }

    AppRouter &router() { return *m_delegate->router(); }
    QQuickWindow *mainWindow() const { return m_main; }

    QQuickWindow *settingsWindow()
    {
        if (!m_settings) {
            m_settings
                = m_delegate->scenes().windows()->openWindow(SceneWindows::settingsIdentifier);
            watchFrames(m_settings);
            runUntil([this] { return m_settings->isExposed(); }, 10'000);
        }
        return m_settings;
    }

    // The frames drawn by every window watched so far.
    int frames() const { return m_frames.load(); }

    template<typename T = QObject> T *find(QQuickWindow *window, const char *name) const
    {
        return window ? window->findChild<T *>(QLatin1String(name)) : nullptr;
    }

    // Views' delegates have no QObject parent: they are found on the item tree.
    static QQuickItem *findItem(QQuickItem *item, const QString &name)
    {
        if (!item || item->objectName() == name)
            return item;
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = findItem(child, name))
                return found;
        }
        return nullptr;
    }

private:
    App()
        : m_clock(SyntheticYear::now())
    {
        Settings::useFile(m_dir.filePath(QStringLiteral("settings.json")));
        Settings::setRawValue(SettingsKeys::hasCompletedOnboarding, true);
        const QString path = m_dir.filePath(QStringLiteral("Farlook.sqlite"));
        SyntheticYear::fillYear(*HistoryDatabase::open(path).database, SyntheticYear::personYear);

        AppDelegate::Parts parts;
        parts.store = FarlookStore::make(path);
        BreakEngineServices services;
        services.clock = &m_clock;
        services.ticker = &m_ticker;
        services.store = parts.store.get();
        parts.engine = std::make_unique<BreakEngine>(services);
        parts.tracker = std::make_unique<ScreenTimeTracker>(
            nullptr, parts.engine->currentDayStart(), m_clock.now(), ScreenTimeTracker::Sources {});
        m_qml.addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_delegate = std::make_unique<AppDelegate>(std::move(parts), m_clock, m_notifier, &m_qml);
        installQmlSingletons(*m_delegate);
        m_delegate->applicationDidFinishLaunching();
        m_delegate->engine().tick(m_clock.now());
        runUntil([] { return false; }, 500); // the launch task's queries
        m_main = m_delegate->scenes().windows()->openWindow(SceneWindows::mainIdentifier);
        watchFrames(m_main);
        runUntil([this] { return m_main && m_main->isExposed(); }, 10'000);
        settle(1000);
    }

    void watchFrames(QQuickWindow *window)
    {
        if (!window)
            return;
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window, [this] { ++m_frames; },
            Qt::DirectConnection);
    }

    QTemporaryDir m_dir;
    FakeClock m_clock;
    FakeTicker m_ticker;
    FakeNotifier m_notifier;
    QQmlEngine m_qml;
    std::unique_ptr<AppDelegate> m_delegate;
    QQuickWindow *m_main = nullptr;
    QQuickWindow *m_settings = nullptr;
    std::atomic<int> m_frames {0};
    static inline std::unique_ptr<App> s_app;
};

// What one benchmark does: put the window in its starting state, ask for the
// view, and tell when the view has what it shows.
struct Opening {
    std::function<void(App &)> prepare;
    std::function<void(App &)> request;
    std::function<bool(App &)> ready;
};

bool loaded(QObject *view)
{
    QObject *model = view ? view->property("model").value<QObject *>() : nullptr;
    return model && model->property("hasLoaded").toBool();
}

void timeOpening(benchmark::State &state, const Opening &opening)
{
    App &app = App::instance();
    std::vector<double> ms;
    double grewMiB = -1;
    for (auto _ : state) {
        opening.prepare(app);
        settle(300);
        const double before = residentMiB();
        QElapsedTimer timer;
        timer.start();
        opening.request(app);
        // No time limit worth the name: the slowest builds take minutes.
        if (!runUntil([&] { return opening.ready(app); }, 600'000)) {
            state.SkipWithError("the view never became ready");
            break;
        }
        // The frame may have been drawn in the same turn of the event loop
        // that made the view ready: ask for one more, which shows the rows
        // if that one did not.
        const int frames = app.frames();
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (auto *quick = qobject_cast<QQuickWindow *>(window); quick && quick->isExposed())
                quick->update();
        }
        if (!runUntil([&] { return app.frames() > frames; }, 60'000)) {
            state.SkipWithError("no frame after the view became ready");
            break;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        ms.push_back(timer.nsecsElapsed() / 1e6);
        if (grewMiB < 0)
            grewMiB = residentMiB() - before;
    }
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
    state.counters["grew_MiB"] = grewMiB;
}

void showTab(App &app, AppRouter::MainTab tab)
{
    app.router().setMainTab(tab);
}

// The main window's tab, when it is the view named.
QObject *tabView(App &app, const char *name)
{
    auto *dashboard = app.find<QQuickItem>(app.mainWindow(), "dashboard");
    QObject *view = dashboard ? dashboard->property("item").value<QObject *>() : nullptr;
    return view && view->objectName() == QLatin1String(name) ? view : nullptr;
}

// The tasks tab: the list loaded and its first row made.
void BM_OpenTasks(benchmark::State &state)
{
    timeOpening(state,
        {[](App &app) { showTab(app, AppRouter::MainTab::screenTime); },
            [](App &app) { showTab(app, AppRouter::MainTab::tasks); },
            [](App &app) {
                QObject *view = tabView(app, "TasksView");
                return loaded(view)
                    && App::findItem(qobject_cast<QQuickItem *>(view), QStringLiteral("taskRow0"));
            }});
}

// The breaks tab on today.
void BM_OpenBreakHistory(benchmark::State &state)
{
    timeOpening(state,
        {[](App &app) { showTab(app, AppRouter::MainTab::screenTime); },
            [](App &app) { showTab(app, AppRouter::MainTab::breaks); },
            [](App &app) { return loaded(tabView(app, "BreakHistoryView")); }});
}

// The breaks tab switched from today to 30 days: the 500 newest entries.
void BM_BreakHistoryMonth(benchmark::State &state)
{
    const auto model = [](App &app) {
        QObject *view = tabView(app, "BreakHistoryView");
        return view ? view->property("model").value<QObject *>() : nullptr;
    };
    timeOpening(state,
        {[model](App &app) {
             showTab(app, AppRouter::MainTab::screenTime);
             settle(100);
             showTab(app, AppRouter::MainTab::breaks);
             runUntil([&] { return loaded(tabView(app, "BreakHistoryView")); }, 600'000);
         },
            [model](App &app) {
                QMetaObject::invokeMethod(model(app), "chooseRange", Q_ARG(QString, "month"));
            },
            [model](App &app) {
                auto *rows = model(app)->property("rows").value<QAbstractItemModel *>();
                return rows && rows->rowCount() == 500;
            }});
}

// The screen-time dashboard, from the breaks tab (leaving a tab also
// destroys its view, and the breaks tab's is small).
void BM_OpenDashboard(benchmark::State &state)
{
    timeOpening(state,
        {[](App &app) { showTab(app, AppRouter::MainTab::breaks); },
            [](App &app) { showTab(app, AppRouter::MainTab::screenTime); },
            [](App &app) { return loaded(tabView(app, "ScreenTimeView")); }});
}

// The usage-detail sheet as the popover's "See All" opens it, on the dashboard.
void usageDetail(benchmark::State &state, const char *source)
{
    timeOpening(state,
        {[](App &app) {
             QObject *view = tabView(app, "ScreenTimeView");
             QObject *sheet = view ? view->findChild<QObject *>("usageDetailSheet") : nullptr;
             if (sheet)
                 QMetaObject::invokeMethod(sheet, "close");
             showTab(app, AppRouter::MainTab::screenTime);
             runUntil([&] { return loaded(tabView(app, "ScreenTimeView")); }, 600'000);
         },
            [source](
                App &app) { app.router().setPendingUsageDetailRawValue(QLatin1String(source)); },
            [](App &app) {
                QObject *view = tabView(app, "ScreenTimeView");
                QObject *sheet = view ? view->findChild<QObject *>("usageDetailSheet") : nullptr;
                return sheet && sheet->property("opened").toBool() && loaded(sheet);
            }});
}
void BM_OpenUsageDetailApps(benchmark::State &state)
{
    usageDetail(state, "apps");
}
void BM_OpenUsageDetailWebsites(benchmark::State &state)
{
    usageDetail(state, "websites");
}

// A settings pane, from the timing pane (and the timing pane from "about").
void BM_OpenSettingsPane(benchmark::State &state)
{
    const auto pane = AppRouter::SettingsPane(state.range(0));
    state.SetLabel(AppRouter::rawValue(pane).toStdString());
    const AppRouter::SettingsPane from = pane == AppRouter::SettingsPane::timing
        ? AppRouter::SettingsPane::about
        : AppRouter::SettingsPane::timing;
    timeOpening(state,
        {[from](App &app) {
             app.settingsWindow();
             app.router().setSettingsPane(from);
         },
            [pane](App &app) { app.router().setSettingsPane(pane); },
            [](App &app) {
                auto *loader = app.find<QQuickItem>(app.settingsWindow(), "paneLoader");
                return loader && loader->property("status").toInt() == 1
                    && loader->property("item").value<QObject *>();
            }});
}

BENCHMARK(BM_OpenTasks)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OpenBreakHistory)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BreakHistoryMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OpenDashboard)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OpenUsageDetailApps)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OpenUsageDetailWebsites)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OpenSettingsPane)
    ->DenseRange(0, int(AppRouter::SettingsPane::about))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The counts read as the app writes them ("1 day", "2 days").
    EnglishPlurals::install(app);
    PlatformChoice::applySceneGraph();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    App::tearDown();
    return 0;
}
