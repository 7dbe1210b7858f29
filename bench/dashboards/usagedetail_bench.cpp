// The usage-detail sheet over a month of 300 apps and 2,000 website domains,
// every name 80 characters long, in a window of the main window's size: the
// time from open() to the first frame that shows its rows (the model made,
// the store asked and answered, the rows laid out and drawn), for apps and
// for websites, and from choosing "30 days" to the frame that shows that
// list. The counter `rows_made` is how many row items the sheet holds then.
// Run it on a display, or offscreen with the software renderer as where
// there is no GPU:
//   tests/support/with-xvfb.sh build/bin/bench_usage_detail
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software build/bin/bench_usage_detail
#include "config/settings.h"
#include "dashboards/history/usagedetailmodel.h"
#include "engine/breakengine.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/faketicker.h"
#include "platform/localday.h"
#include "shell/activetask.h"
#include "shell/approuter.h"
#include "shell/shellsingletons.h"
#include "store/farlookstore.h"
#include "store/historydatabase.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Farlook_DashboardsPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_KitPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_ShellPlugin)

namespace
{

constexpr int appCount = 300;
constexpr int siteCount = 2000;
constexpr int days = 30;

QString fitted(const QString &lead, const QString &filler)
{
    QString text = lead;
    while (text.size() < 80)
        text += filler;
    return text.left(80);
}

// Every app on every third day of the month and every site today (a tenth
// of them also on an earlier day), so each range holds them all.
void fillMonth(HistoryDatabase &db, const QDateTime &today)
{
    for (int ago = 0; ago < days; ago += 3) {
        for (int a = 0; a < appCount; ++a)
            db.addActiveTime(60.0 * (appCount - a), QStringLiteral("org.example.App%1").arg(a),
                fitted(
                    QStringLiteral("App %1 ").arg(a), QStringLiteral("Planning Suite for Teams ")),
                1, today.addDays(-ago));
    }
    for (int s = 0; s < siteCount; ++s) {
        const QString domain
            = fitted(QStringLiteral("site%1.").arg(s), QStringLiteral("reference-library-"))
                  .left(68)
            + QStringLiteral(".example.org");
        db.addWebsiteTime(5.0 * (siteCount - s) + 3, domain, today);
        if (s % 10 == 0)
            db.addWebsiteTime(40, domain, today.addDays(-12));
    }
}

// The item named `name` drawn under `item`.
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (!item || item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

template<typename Predicate> bool runUntil(Predicate done, int timeoutMs = 20'000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// A window the size of the main window holding the sheet, over the month's
// history; built once per run.
class Scene
{
public:
    // Made on first use; ended by end() while the application still runs,
    // as the store's worker needs it to finish.
    static Scene &instance()
    {
        if (!s_scene)
            s_scene.reset(new Scene);
        return *s_scene;
    }
    static void end() { s_scene.reset(); }

    QObject *sheet() const { return m_sheet; }
    QQuickWindow *window() const { return m_window.get(); }
    int frames() const { return m_frames; }

    QObject *model() const { return m_sheet->property("model").value<QObject *>(); }
    QQuickItem *list() const
    {
        return findItem(
            m_sheet->property("contentItem").value<QQuickItem *>(), QStringLiteral("usageRows"));
    }

    // The sheet shows the rows of a loaded list, laid out.
    bool showsRows(int expected) const
    {
        QObject *shown = model();
        QQuickItem *rows = list();
        return shown && shown->property("hasLoaded").toBool()
            && shown->property("placeholder").toString().isEmpty() && rows
            && rows->property("count").toInt() == expected;
    }

    int rowsMade() const
    {
        QQuickItem *rows = list();
        if (!rows)
            return 0;
        int made = 0;
        const auto children = rows->property("contentItem").value<QQuickItem *>()->childItems();
        for (const QQuickItem *child : children)
            made += child->property("rowId").isValid() ? 1 : 0;
        return made;
    }

    // Waits for the next frame drawn after now.
    bool nextFrame() const
    {
        const int before = m_frames;
        m_window->update();
        return runUntil([&] { return m_frames > before; });
    }

    void close()
    {
        QMetaObject::invokeMethod(m_sheet, "close");
        runUntil([&] { return !m_sheet->property("visible").toBool(); });
    }

private:
    Scene()
        : m_clock(QDateTime(QDate(2026, 3, 10), QTime(15, 0)))
    {
        Settings::useFile(m_dir.filePath(QStringLiteral("settings.json")));
        const QString path = m_dir.filePath(QStringLiteral("Farlook.sqlite"));
        fillMonth(*HistoryDatabase::open(path).database, LocalDay::startOf(m_clock.now()));
        m_store = FarlookStore::make(path);
        BreakEngineServices services;
        services.clock = &m_clock;
        services.ticker = &m_ticker;
        m_engine = std::make_unique<BreakEngine>(services);
        m_activeTask = std::make_unique<ActiveTask>(nullptr, *m_engine);
        installShellSingletons(
            {m_engine.get(), &m_router, nullptr, m_activeTask.get(), m_store.get(), &m_clock});

        m_qml.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&m_qml);
        component.setData("import QtQuick\n"
                          "import Farlook.Dashboards\n"
                          "Window {\n"
                          "    width: 1040; height: 660; visible: true\n"
                          "    property alias sheet: sheet\n"
                          "    UsageDetailSheet { id: sheet }\n"
                          "}\n",
            QUrl(QStringLiteral("qrc:/bench/UsageDetailScene.qml")));
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!m_window)
            qFatal("%s", qPrintable(component.errorString()));
        m_sheet = m_window->property("sheet").value<QObject *>();
        // Counted on this thread: the threaded render loop swaps on its own.
        QObject::connect(
            m_window.get(), &QQuickWindow::frameSwapped, m_window.get(), [this] { ++m_frames; });
        runUntil([&] { return m_window->isExposed(); });
        nextFrame();
    }

    QTemporaryDir m_dir;
    FakeClock m_clock;
    FakeTicker m_ticker;
    AppRouter m_router;
    std::unique_ptr<FarlookStore> m_store;
    std::unique_ptr<BreakEngine> m_engine;
    std::unique_ptr<ActiveTask> m_activeTask;
    QQmlEngine m_qml;
    std::unique_ptr<QQuickWindow> m_window;
    QObject *m_sheet = nullptr;
    int m_frames = 0;
    static inline std::unique_ptr<Scene> s_scene;
};

// From open() to the first frame with the rows of today's list.
void BM_UsageDetailOpen(benchmark::State &state, const char *source, int rows)
{
    Scene &scene = Scene::instance();
    for (auto _ : state) {
        scene.sheet()->setProperty("source", QString::fromLatin1(source));
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(scene.sheet(), "open");
        if (!runUntil([&] { return scene.showsRows(rows); }) || !scene.nextFrame()) {
            state.SkipWithError("the sheet did not show its rows");
            break;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["rows_made"] = scene.rowsMade();
        scene.close();
    }
}
BENCHMARK_CAPTURE(BM_UsageDetailOpen, apps, "apps", appCount)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_UsageDetailOpen, websites, "websites", siteCount)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// From choosing "30 days" in an open sheet to the frame that shows it.
void BM_UsageDetailMonth(benchmark::State &state, const char *source, int rows)
{
    Scene &scene = Scene::instance();
    for (auto _ : state) {
        scene.sheet()->setProperty("source", QString::fromLatin1(source));
        QMetaObject::invokeMethod(scene.sheet(), "open");
        auto *model = qobject_cast<UsageDetailModel *>(scene.model());
        if (!runUntil([&] { return scene.showsRows(rows); }) || !model || !scene.nextFrame()) {
            state.SkipWithError("the sheet did not show its rows");
            break;
        }
        bool loaded = false;
        QObject::connect(model, &UsageDetailModel::loadFinished, [&] { loaded = true; });
        QElapsedTimer clock;
        clock.start();
        model->chooseRange(QStringLiteral("month"));
        if (!runUntil([&] { return loaded; }) || !scene.nextFrame()) {
            state.SkipWithError("the month did not load");
            break;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["rows_made"] = scene.rowsMade();
        scene.close();
    }
}
BENCHMARK_CAPTURE(BM_UsageDetailMonth, apps, "apps", appCount)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_UsageDetailMonth, websites, "websites", siteCount)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Scene::end();
    return 0;
}
