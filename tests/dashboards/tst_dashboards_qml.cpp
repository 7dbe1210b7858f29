// Qt Quick tests of the screen-time page over a real BreakEngine on a
// FakeClock and FakeTicker, a real history store in a temporary folder seeded
// with a week of days, and settings in a temporary file. Any QML warning
// fails a test. Screenshots go to FARLOOK_SCREENSHOT_DIR.
#include "config/settings.h"
#include "config/settingskeys.h"
#include "engine/breakengine.h"
#include "engine/englishplurals.h"
#include "layoutinspector.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/faketicker.h"
#include "shell/activetask.h"
#include "shell/approuter.h"
#include "shell/shellsingletons.h"
#include "store/farlookstore.h"
#include "tracker/fakescreentimestore.h"
#include "tracker/screentimetracker.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

// Each macro links in one statically built QML module so its imports resolve inside this test
// binary.
Q_IMPORT_QML_PLUGIN(Farlook_DashboardsPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_KitPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_ShellPlugin)

namespace
{

// Wednesday, March 11, 2026, 14:00 in the pinned time zone.
QDateTime startTime()
{
    // No time spec is given, so this is local time and its meaning follows the process's time
    // zone.
    return QDateTime(QDate(2026, 3, 11), QTime(14, 0));
}

// Active seconds of each app on the seeded days, oldest day first.
struct SeededApp {
    // Passed as the app id to addActiveTime.
    const char *bundle;
    // Passed as the name shown for the app.
    const char *name;
    // Index 0 is six days before today and index 6 is today, matching seedWeek's
    // today.addDays(index - 6).
    double perDay[7];
};

// Day 0 totals 9000 + 5400 + 1800 + 900 + 0 = 17100 s across these rows; Zoom's zero days write no
// row at all.
const SeededApp seededApps[] = {
    {"code", "Code", {9000, 10800, 7200, 12600, 5400, 3600, 6300}},
    {"firefox-esr", "Firefox", {5400, 3600, 7200, 6300, 2700, 1800, 3000}},
    {"org.gnome.Terminal", "Terminal", {1800, 2700, 900, 3600, 1200, 600, 1500}},
    {"thunderbird", "Thunderbird", {900, 600, 1200, 300, 600, 300, 500}},
    {"zoom", "Zoom", {0, 1800, 0, 2400, 0, 0, 900}},
};

// Completed and skipped breaks of each seeded day, oldest first.
const int keptPerDay[7] = {14, 16, 12, 19, 9, 6, 8};
const int skippedPerDay[7] = {1, 4, 0, 6, 1, 0, 1};

} // namespace

// What the tests reach beyond the page: the engine's state, time, the router
// and screenshots. Registered as the singleton DashboardTest.Driver.
class DashboardTestDriver : public QObject
{
    Q_OBJECT
public:
    // Holds references only, so the engine, clock, ticker and router must outlive the driver;
    // cleanupTestCase destroys the driver first.
    DashboardTestDriver(
        BreakEngine &engine, FakeClock &clock, FakeTicker &ticker, AppRouter &router)
        : m_engine(engine)
        , m_clock(clock)
        , m_ticker(ticker)
        , m_router(router)
    {
    }

    // Brings the shared objects back to a neutral point: stopped engine, no pending usage detail,
    // and the default screen-time target.
    Q_INVOKABLE void reset()
    {
        m_engine.stop();
        m_router.setPendingUsageDetail(std::nullopt);
        Settings::remove(SettingsKeys::dailyScreenTimeTargetSeconds);
    }

    // Writes by key without a type check, so QML can pass any number.
    Q_INVOKABLE void setScreenTimeTarget(double seconds)
    {
        Settings::setRawValue(SettingsKeys::dailyScreenTimeTargetSeconds, seconds);
    }

    // "idle", "working", "onBreak" or "paused".
    Q_INVOKABLE void setState(const QString &name)
    {
        m_engine.stop();
        if (name == QLatin1String("idle"))
            return;
        m_engine.start();
        if (name == QLatin1String("onBreak"))
            m_engine.beginBreak(m_clock.now());
        else if (name == QLatin1String("paused"))
            m_engine.pause(3600, m_clock.now());
    }

    // Fires the ticker after moving the clock, so whatever listens to it sees the new time at
    // once.
    Q_INVOKABLE void advance(double seconds)
    {
        m_clock.advance(seconds);
        m_ticker.fire();
    }

    // Turns the kind into its enum key name through QMetaEnum; a value without a key gives an
    // empty string.
    Q_INVOKABLE QString stateName() const
    {
        return QString::fromLatin1(
            QMetaEnum::fromType<BreakState::Kind>().valueToKey(int(m_engine.state().kind())));
    }
    Q_INVOKABLE double timeUntilNextBreak() const { return m_engine.timeUntilNextBreak(); }
    // The router gets the raw string, so QML can also try values the router may not accept.
    Q_INVOKABLE void requestUsageDetail(const QString &source)
    {
        m_router.setPendingUsageDetailRawValue(source);
    }
    Q_INVOKABLE QString pendingUsageDetail() const { return m_router.pendingUsageDetailRawValue(); }

    // Returns true when no folder is set, so screenshots are optional; with a folder but no window
    // it returns false; otherwise it returns whether the PNG was saved.
    Q_INVOKABLE bool screenshot(QQuickWindow *window, const QString &name) const
    {
        const QString folder = qEnvironmentVariable("FARLOOK_SCREENSHOT_DIR");
        if (folder.isEmpty() || !window)
            return folder.isEmpty();
        // Creates the folder and any missing parents before saving.
        QDir().mkpath(folder);
        return window->grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

private:
    BreakEngine &m_engine;
    FakeClock &m_clock;
    FakeTicker &m_ticker;
    AppRouter &m_router;
};

// Qt Quick Test calls these slots by name at the matching points of the run.
class DashboardTestSetup : public QObject
{
    Q_OBJECT
public slots:
    // Settings must point at the temporary file before anything reads them.
    void applicationAvailable()
    {
        EnglishPlurals::install(*QCoreApplication::instance());
        Settings::useFile(m_folder.filePath(QStringLiteral("settings.json")));
    }

    // Order matters: ActiveTask takes the engine, seedWeek reads the engine's day start, and the
    // tracker is built after the seed so that today's total is already in place.
    void qmlEngineAvailable(QQmlEngine *qmlEngine)
    {
        // Makes the modules placed under the default resource prefix findable.
        qmlEngine->addImportPath(QStringLiteral("qrc:/qt/qml"));

        BreakEngineServices services;
        services.clock = &m_clock;
        services.ticker = &m_ticker;
        m_engine = std::make_unique<BreakEngine>(services);
        m_router = std::make_unique<AppRouter>();
        m_activeTask = std::make_unique<ActiveTask>(nullptr, *m_engine);
        m_store = FarlookStore::make(m_folder.filePath(QStringLiteral("Farlook.sqlite")));
        // Only checked in debug builds; in release a failed store fails later.
        Q_ASSERT(m_store);
        seedWeek();
        // The tracker reads the fake screen-time store, not the SQLite one, and gets no sources,
        // so only seeded totals and the clock drive it.
        m_tracker = std::make_unique<ScreenTimeTracker>(&m_screenTimeStore,
            m_engine->currentDayStart(), m_clock.now(), ScreenTimeTracker::Sources {});
        m_tracker->hydrate();
        installShellSingletons({m_engine.get(), m_router.get(), m_tracker.get(), m_activeTask.get(),
            m_store.get(), &m_clock});
        // Registered as an instance, so QML sees this same object and never owns it.
        m_driver = std::make_unique<DashboardTestDriver>(*m_engine, m_clock, m_ticker, *m_router);
        qmlRegisterSingletonInstance("DashboardTest", 1, 0, "Driver", m_driver.get());
        LayoutInspector::registerForQml();
    }

    // Everything that owns a thread or a pending answer goes while the
    // application still runs; after it, the store's worker could not finish.
    void cleanupTestCase()
    {
        // Stops the engine before anything it refers to goes; the driver then goes before the
        // engine it references, and the store last.
        m_driver->reset();
        m_driver.reset();
        m_tracker.reset();
        m_activeTask.reset();
        m_router.reset();
        m_engine.reset();
        m_store.reset();
    }

private:
    // Six past days and today so far, written through the store as the
    // engine and tracker would.
    void seedWeek()
    {
        // Days come from the engine's day start, so the seeded days line up with the engine's
        // notion of today.
        const QDateTime today = m_engine->currentDayStart();
        for (int index = 0; index < 7; ++index) {
            const QDateTime day = today.addDays(index - 6);
            double total = 0;
            for (const SeededApp &app : seededApps) {
                const double seconds = app.perDay[index];
                total += seconds;
                // Zero-second days are skipped, so an app with no time that day gets no row.
                if (seconds > 0)
                    m_store->addActiveTime(seconds, QString::fromLatin1(app.bundle),
                        QString::fromLatin1(app.name), 1, day);
            }
            // Sites get 20% and 10% of the day's app total; for day 0 that is 3420 s and 1710 s.
            m_store->addWebsiteTime(total * 0.2, QStringLiteral("docs.qt.io"), day);
            m_store->addWebsiteTime(total * 0.1, QStringLiteral("kde.org"), day);
            // One pause at noon, growing by 300 s a day: 1800 s on day 0, 3600 s today.
            m_store->recordPause(
                day.addSecs(12 * 3600), 1800 + 300 * index, PauseReason::manual, day);
            // Breaks start at 08:00 and come every 20 minutes; the first kept count are completed,
            // the rest skipped. On day 3, breaks 0 to 18 complete, 19 to 24 are skipped, and the
            // last starts at 16:00.
            for (int b = 0; b < keptPerDay[index] + skippedPerDay[index]; ++b) {
                const BreakOutcome outcome
                    = b < keptPerDay[index] ? BreakOutcome::completed : BreakOutcome::skipped;
                m_store->recordBreak(day.addSecs(8 * 3600 + b * 1200), 20, 20, b % 4 == 3, outcome,
                    1, std::nullopt, day);
            }
            // Only today's total goes to the tracker's store: 6300 + 3000 + 1500 + 500 + 900 =
            // 12200 s.
            if (index == 6)
                m_screenTimeStore.dayTotals[day] = total;
        }
        // The writes above are not awaited one by one; this blocks on a later request before any
        // test runs.
        m_store->summary(today).waitForFinished();
    }

    // Declared first, so it is destroyed last and its files outlive everything that uses them.
    QTemporaryDir m_folder;
    FakeClock m_clock {startTime()};
    FakeTicker m_ticker;
    std::unique_ptr<BreakEngine> m_engine;
    std::unique_ptr<AppRouter> m_router;
    std::unique_ptr<ActiveTask> m_activeTask;
    std::unique_ptr<FarlookStore> m_store;
    // Declared before the tracker, which keeps a pointer to it, so it is destroyed after the
    // tracker.
    FakeScreenTimeStore m_screenTimeStore;
    std::unique_ptr<ScreenTimeTracker> m_tracker;
    std::unique_ptr<DashboardTestDriver> m_driver;
};

// Runs every QML TestCase under this setup object.
QUICK_TEST_MAIN_WITH_SETUP(dashboards, DashboardTestSetup)

#include "tst_dashboards_qml.moc"
