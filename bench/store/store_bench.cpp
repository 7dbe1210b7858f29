// The history store over one synthetic year: 365 days with 30 apps on 2
// displays, 50 domains, 70 breaks and 10 pauses a day, and 200 tasks. Measures
// the dashboard's reads, one tracker flush, the history list and the export.
#include "store/farlookstore.h"
#include "store/historydatabase.h"
#include "syntheticyear.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace
{

using namespace SyntheticYear;

// One year of history, built once per run in a temporary folder.
class Year
{
public:
    static Year &instance()
    {
        static Year year;
        return year;
    }
    QString path() const { return m_dir.filePath(QStringLiteral("Farlook.sqlite")); }
    HistoryDatabase &db() { return *m_db; }

private:
    Year()
    {
        m_db = HistoryDatabase::open(path()).database;
        fillYear(*m_db);
    }
    QTemporaryDir m_dir;
    std::unique_ptr<HistoryDatabase> m_db;
};

void dashboardLoad(HistoryDatabase &db)
{
    benchmark::DoNotOptimize(db.summary(dayStart(0)));
    benchmark::DoNotOptimize(db.summaries(dayStart(59)));
    benchmark::DoNotOptimize(db.appUsage(dayStart(0), 20));
    benchmark::DoNotOptimize(db.websiteUsage(dayStart(0), 20));
    benchmark::DoNotOptimize(db.appTotals(dayStart(29)));
    benchmark::DoNotOptimize(db.websiteTotals(dayStart(29)));
    benchmark::DoNotOptimize(db.longestStretch(dayStart(0), now()));
}

void BM_DashboardLoad(benchmark::State &state)
{
    HistoryDatabase &db = Year::instance().db();
    for (auto _ : state)
        dashboardLoad(db);
}
BENCHMARK(BM_DashboardLoad)->Unit(benchmark::kMillisecond);

void BM_TodaySummary(benchmark::State &state)
{
    HistoryDatabase &db = Year::instance().db();
    for (auto _ : state)
        benchmark::DoNotOptimize(db.summary(dayStart(0)));
}
BENCHMARK(BM_TodaySummary)->Unit(benchmark::kMicrosecond);

void BM_Summaries60Days(benchmark::State &state)
{
    HistoryDatabase &db = Year::instance().db();
    for (auto _ : state)
        benchmark::DoNotOptimize(db.summaries(dayStart(59)));
}
BENCHMARK(BM_Summaries60Days)->Unit(benchmark::kMicrosecond);

void BM_TodayAppAndWebsiteUsage(benchmark::State &state)
{
    HistoryDatabase &db = Year::instance().db();
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.appUsage(dayStart(0), 20));
        benchmark::DoNotOptimize(db.websiteUsage(dayStart(0), 20));
    }
}
BENCHMARK(BM_TodayAppAndWebsiteUsage)->Unit(benchmark::kMicrosecond);

void BM_AppAndWebsiteTotals30Days(benchmark::State &state)
{
    HistoryDatabase &db = Year::instance().db();
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.appTotals(dayStart(29)));
        benchmark::DoNotOptimize(db.websiteTotals(dayStart(29)));
    }
}
BENCHMARK(BM_AppAndWebsiteTotals30Days)->Unit(benchmark::kMicrosecond);

void BM_LongestStretch(benchmark::State &state)
{
    HistoryDatabase &db = Year::instance().db();
    for (auto _ : state)
        benchmark::DoNotOptimize(db.longestStretch(dayStart(0), now()));
}
BENCHMARK(BM_LongestStretch)->Unit(benchmark::kMicrosecond);

// What the tracker writes when it flushes: every app on both displays and every domain.
void BM_TrackerFlush(benchmark::State &state)
{
    HistoryDatabase &db = Year::instance().db();
    for (auto _ : state) {
        for (int w = 0; w < domains; ++w)
            db.addWebsiteTime(1, QStringLiteral("site%1.example.org").arg(w), dayStart(0));
        for (int a = 0; a < apps; ++a) {
            for (int d = 1; d <= displays; ++d)
                db.addActiveTime(1, QStringLiteral("org.example.App%1").arg(a),
                    QStringLiteral("App"), d, dayStart(0));
        }
    }
    state.counters["writes"] = domains + apps * displays;
}
BENCHMARK(BM_TrackerFlush)->Unit(benchmark::kMillisecond);

// One break recorded, alone and followed by the passive checkpoint the store
// makes after each break so that the database file alone holds it.
void BM_RecordBreak(benchmark::State &state)
{
    HistoryDatabase &db = Year::instance().db();
    const bool checkpoint = state.range(0) != 0;
    qint64 count = 0;
    for (auto _ : state) {
        // A day of its own each time, so no day grows past its usual breaks.
        const QDateTime day = dayStart(++count % 365);
        db.recordBreak(
            day.addSecs(count), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, day);
        if (checkpoint)
            db.checkpoint(false);
    }
    state.SetLabel(checkpoint ? "with checkpoint" : "log only");
}
BENCHMARK(BM_RecordBreak)->Arg(0)->Arg(1)->Iterations(500)->Unit(benchmark::kMicrosecond);

void BM_History30Days(benchmark::State &state)
{
    HistoryDatabase &db = Year::instance().db();
    for (auto _ : state)
        benchmark::DoNotOptimize(db.history(dayStart(29), 500));
}
BENCHMARK(BM_History30Days)->Unit(benchmark::kMillisecond);

void BM_FullExport(benchmark::State &state)
{
    HistoryDatabase &db = Year::instance().db();
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = db.historyCSV(dayStart(3650)).value_or(QString()).toUtf8().size();
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_FullExport)->Unit(benchmark::kMillisecond);

// Opening an existing year: header and schema checks, quick_check, WAL set-up.
void BM_OpenYear(benchmark::State &state)
{
    const QString path = Year::instance().path();
    for (auto _ : state)
        benchmark::DoNotOptimize(HistoryDatabase::open(path).database);
    state.counters["MiB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}
BENCHMARK(BM_OpenYear)->Unit(benchmark::kMillisecond);

// One read through the worker thread, future included.
void BM_StoreRoundTrip(benchmark::State &state)
{
    auto store = FarlookStore::make(Year::instance().path());
    for (auto _ : state) {
        QFuture<DaySummary> summary = store->summary(dayStart(0));
        summary.waitForFinished();
        benchmark::DoNotOptimize(summary.result());
    }
}
BENCHMARK(BM_StoreRoundTrip)->Unit(benchmark::kMicrosecond);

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
