// The screen-time page over the synthetic year of history: one load (every
// query the page makes, through the store's worker and back), the same
// queries alone, and the per-second refresh of the cards without a query.
#include "config/settings.h"
#include "dashboards/screentimeviewmodel.h"
#include "dashboards/tasks/tasklistmodel.h"
#include "engine/breakengine.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/faketicker.h"
#include "shell/activetask.h"
#include "store/farlookstore.h"
#include "syntheticyear.h"
#include "tracker/screentimetracker.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace
{

using namespace SyntheticYear;

// The year's history file, a store over it and an engine whose last tick
// is the year's last afternoon; built once per run.
class Page
{
public:
    static Page &instance()
    {
        static Page page;
        return page;
    }

    DashboardServices services() { return {m_engine.get(), &m_tracker, m_store.get(), &m_clock}; }
    FarlookStore &store() { return *m_store; }
    BreakEngine &engine() { return *m_engine; }
    FakeClock &clock() { return m_clock; }

private:
    Page()
        : m_clock(now())
        , m_tracker(nullptr, dayStart(0), now(), {})
    {
        Settings::useFile(m_dir.filePath(QStringLiteral("settings.json")));
        const QString path = m_dir.filePath(QStringLiteral("Farlook.sqlite"));
        fillYear(*HistoryDatabase::open(path).database);
        m_store = FarlookStore::make(path);
        BreakEngineServices engineServices;
        engineServices.clock = &m_clock;
        engineServices.ticker = &m_ticker;
        m_engine = std::make_unique<BreakEngine>(engineServices);
        m_engine->start();
        m_engine->tick(m_clock.now());
    }

    QTemporaryDir m_dir;
    FakeClock m_clock;
    FakeTicker m_ticker;
    ScreenTimeTracker m_tracker;
    std::unique_ptr<FarlookStore> m_store;
    std::unique_ptr<BreakEngine> m_engine;
};

// A fresh page: its first load, until every answer is assigned.
void BM_DashboardLoad(benchmark::State &state)
{
    Page &page = Page::instance();
    for (auto _ : state) {
        ScreenTimeViewModel model(page.services());
        bool finished = false;
        QObject::connect(&model, &ScreenTimeViewModel::loadFinished, [&] { finished = true; });
        while (!finished)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        benchmark::DoNotOptimize(model.eyeScore()->scoreText());
    }
}
BENCHMARK(BM_DashboardLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// The page's four queries through the worker, one after the other.
void BM_DashboardQueries(benchmark::State &state)
{
    FarlookStore &store = Page::instance().store();
    for (auto _ : state) {
        auto days = store.summaries(dayStart(60));
        days.waitForFinished();
        auto apps = store.appUsage(dayStart(0), 20);
        apps.waitForFinished();
        auto websites = store.websiteUsage(dayStart(0), 20);
        websites.waitForFinished();
        auto longest = store.longestStretch(dayStart(0), now());
        longest.waitForFinished();
        benchmark::DoNotOptimize(longest.result());
    }
}
BENCHMARK(BM_DashboardQueries)->Unit(benchmark::kMillisecond)->UseRealTime();

// One engine tick on a loaded page: every card recomputed, no query.
void BM_TickRefresh(benchmark::State &state)
{
    Page &page = Page::instance();
    ScreenTimeViewModel model(page.services());
    while (!model.hasLoaded())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (auto _ : state) {
        page.clock().advance(0.001);
        page.engine().tick(page.clock().now());
    }
}
BENCHMARK(BM_TickRefresh)->Unit(benchmark::kMicrosecond);

// The task list's model over a person's year of tasks (5,000, half of them
// completed): its first load, from the store's worker to the rows published.
void BM_TaskListLoad(benchmark::State &state)
{
    Page &page = Page::instance();
    static const std::unique_ptr<FarlookStore> store = [] {
        static QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tasks.sqlite"));
        {
            auto db = HistoryDatabase::open(path).database;
            for (int t = 0; t < personYear.taskCount; ++t) {
                const auto task = db->createTask(QStringLiteral("Task %1").arg(t), QString(),
                    std::nullopt, 3, dayStart(t % days));
                if (task && t % 2 == 0)
                    db->setTaskCompleted(task->id, true, now());
            }
        }
        return FarlookStore::make(path);
    }();
    ActiveTask activeTask(store.get(), page.engine());
    for (auto _ : state) {
        TaskListModel model({&page.engine(), store.get(), &activeTask, &page.clock()});
        while (!model.hasLoaded())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        benchmark::DoNotOptimize(model.rows()->rowCount());
    }
}
BENCHMARK(BM_TaskListLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
