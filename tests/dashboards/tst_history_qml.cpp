// Qt Quick tests of the usage-detail sheet and the break-history tab over a
// real history store in a temporary folder, seeded with a day of apps,
// websites, breaks and pauses, and a real BreakEngine on a FakeClock and
// FakeTicker that records into it. Every TestCase fails on any warning.
// Screenshots go to FARLOOK_SCREENSHOT_DIR.
#include "config/settings.h"
#include "config/settingskeys.h"
#include "engine/breakengine.h"
#include "engine/englishplurals.h"
#include "fullhistory.h"
#include "layoutinspector.h"
#include "platform/desktopentryresolver.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/faketicker.h"
#include "platform/localday.h"
#include "shell/activetask.h"
#include "shell/approuter.h"
#include "shell/shellsingletons.h"
#include "shell/viewservices.h"
#include "store/farlookstore.h"

#include <QDir>
#include <QIcon>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(Farlook_DashboardsPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_KitPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_ShellPlugin)

// What the tests reach beyond the views: time, the engine and the files.
// Registered as the singleton HistoryTest.Driver.
class HistoryTestDriver : public QObject
{
    Q_OBJECT
public:
    HistoryTestDriver(BreakEngine &engine, FakeClock &clock, FakeTicker &ticker,
        std::function<void(bool)> useDesktopWeek, std::function<void(bool)> useFullHistory)
        : m_engine(engine)
        , m_clock(clock)
        , m_ticker(ticker)
        , m_useDesktopWeek(std::move(useDesktopWeek))
        , m_useFullHistory(std::move(useFullHistory))
    {
    }

    // Views made from now on read a second history, a week of the desktop's
    // own apps as the tracker records them, named and categorised through
    // the desktop entries in tests/data/desktop; false goes back.
    Q_INVOKABLE void useDesktopWeek(bool on) { m_useDesktopWeek(on); }
    // Views made from now on read a history of 300 apps and 2,000 sites
    // today (FullHistory), far more rows than a list shows; false goes back.
    Q_INVOKABLE void useFullHistory(bool on) { m_useFullHistory(on); }

    // Runs a whole break from now: starts the engine, begins a break and
    // ticks past its end, so the engine completes it and records it.
    Q_INVOKABLE void completeBreak()
    {
        m_engine.start();
        m_engine.beginBreak(m_clock.now());
        for (int second = 0; second < 30 * 60 && m_engine.state().isOnBreak(); ++second) {
            m_clock.advance(1);
            m_ticker.fire();
        }
        m_engine.stop();
    }

    Q_INVOKABLE int breaksCompletedToday() const { return int(m_engine.breaksCompletedToday()); }

    Q_INVOKABLE QVariant setting(const QString &key) const { return Settings::rawValue(key); }
    Q_INVOKABLE void setSetting(const QString &key, const QVariant &value)
    {
        Settings::setRawValue(key, value);
    }
    // Back to the keys' defaults; removing announces the change.
    Q_INVOKABLE void resetSettings()
    {
        Settings::remove(SettingsKeys::appCategoryOverrides);
        Settings::remove(SettingsKeys::historyRetentionDays);
    }

    // Saves the window's picture as <FARLOOK_SCREENSHOT_DIR>/<name>.png.
    Q_INVOKABLE bool screenshot(QQuickWindow *window, const QString &name) const
    {
        const QString folder = qEnvironmentVariable("FARLOOK_SCREENSHOT_DIR");
        if (folder.isEmpty() || !window)
            return folder.isEmpty();
        QDir().mkpath(folder);
        return window->grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

private:
    BreakEngine &m_engine;
    FakeClock &m_clock;
    FakeTicker &m_ticker;
    std::function<void(bool)> m_useDesktopWeek;
    std::function<void(bool)> m_useFullHistory;
};

class HistoryTestSetup : public QObject
{
    Q_OBJECT
public slots:
    // Everything that owns a thread or a pending answer goes while the
    // application still runs; after it, the store's worker could not finish.
    void cleanupTestCase()
    {
        m_driver.reset();
        m_desktopStore.reset();
        m_fullStore.reset();
        m_activeTask.reset();
        m_router.reset();
        m_engine.reset();
        m_store.reset();
    }

    void applicationAvailable()
    {
        EnglishPlurals::install(*QCoreApplication::instance());
        Settings::useFile(m_dir.filePath(QStringLiteral("settings.json")));
        // As the app does, so the category symbols draw in the screenshots.
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        m_store = FarlookStore::make(m_dir.filePath(QStringLiteral("Farlook.sqlite")));
        seed();
        m_desktopStore = FarlookStore::make(m_dir.filePath(QStringLiteral("Desktop.sqlite")));
        seedDesktopWeek();
    }

    void qmlEngineAvailable(QQmlEngine *qmlEngine)
    {
        qmlEngine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        BreakEngineServices services;
        services.clock = &m_clock;
        services.ticker = &m_ticker;
        services.store = m_store.get();
        m_engine = std::make_unique<BreakEngine>(services);
        m_router = std::make_unique<AppRouter>();
        m_activeTask = std::make_unique<ActiveTask>(nullptr, *m_engine);
        installShellSingletons(
            {m_engine.get(), m_router.get(), nullptr, m_activeTask.get(), m_store.get(), &m_clock});
        m_driver = std::make_unique<HistoryTestDriver>(
            *m_engine, m_clock, m_ticker,
            [this](bool on) {
                ViewServices services = ViewServices::current();
                services.store = on ? m_desktopStore.get() : m_store.get();
                services.desktopEntries = on ? &m_desktopEntries : nullptr;
                ViewServices::install(services);
            },
            [this](bool on) {
                if (on && !m_fullStore)
                    m_fullStore = FullHistory::make(m_dir.filePath(QStringLiteral("Full.sqlite")),
                        LocalDay::startOf(m_clock.now()));
                ViewServices services = ViewServices::current();
                services.store = on ? m_fullStore.get() : m_store.get();
                ViewServices::install(services);
            });
        qmlRegisterSingletonInstance("HistoryTest", 1, 0, "Driver", m_driver.get());
        LayoutInspector::registerForQml();
    }

private:
    // Today (Tuesday March 10, 2026, Berlin) and the days before it.
    void seed()
    {
        const QDateTime now = m_clock.now();
        const QDateTime today = LocalDay::startOf(now);
        const QDateTime yesterday = today.addDays(-1);
        const struct {
            const char *id;
            const char *name;
            double seconds;
            QDateTime day;
        } apps[] = {
            {"code", "Code", 5400, today},
            {"firefox-esr", "Firefox", 2700, today},
            {"slack", "Slack", 900, today},
            {"org.gnome.Nautilus", "Files", 600, today},
            {"vlc", "VLC media player", 300, today},
            {"code", "Code", 7200, yesterday},
            {"org.example.Sketch", "Sketch <b>Pad</b>", 1200, yesterday},
        };
        for (const auto &app : apps)
            m_store
                ->addActiveTime(app.seconds, QString::fromLatin1(app.id),
                    QString::fromLatin1(app.name), 1, app.day)
                .waitForFinished();
        const struct {
            const char *domain;
            double seconds;
            QDateTime day;
        } sites[] = {
            {"docs.qt.io", 2400, today},
            {"github.com", 1500, today},
            {"github.com", 900, yesterday},
            {"en.wikipedia.org", 420, today},
        };
        for (const auto &site : sites)
            m_store->addWebsiteTime(site.seconds, QString::fromLatin1(site.domain), site.day)
                .waitForFinished();

        const QDateTime early = today.addSecs(8 * 3600);
        m_store
            ->recordBreak(early, 20, 20, false, BreakOutcome::completed, 2,
                QStringLiteral("Write the release notes"), today)
            .waitForFinished();
        m_store->recordPause(early.addSecs(600), 754, PauseReason::meeting, today)
            .waitForFinished();
        m_store
            ->recordBreak(early.addSecs(1800), 300, 300, true, BreakOutcome::completed, 1,
                std::nullopt, today)
            .waitForFinished();
        m_store
            ->recordBreak(
                early.addSecs(2400), 20, 0, false, BreakOutcome::skipped, 2, std::nullopt, today)
            .waitForFinished();
        m_store->recordPause(early.addSecs(2700), 300, PauseReason::userIdle, today)
            .waitForFinished();
        m_store
            ->recordBreak(yesterday.addSecs(15 * 3600), 20, 20, false, BreakOutcome::completed, 1,
                std::nullopt, yesterday)
            .waitForFinished();
    }

    // A week of a desktop's own apps, under the ids their packagings give
    // them and the names the tracker falls back to (window classes).
    void seedDesktopWeek()
    {
        const QDateTime today = LocalDay::startOf(m_clock.now());
        const struct {
            const char *id;
            const char *recordedName;
            double secondsPerDay;
        } apps[] = {
            {"firefox_firefox", "firefox", 2400},
            {"libreoffice-writer", "libreoffice-writer", 2100},
            {"com.raggesilver.BlackBox", "blackbox", 1800},
            {"thunderbird", "thunderbird", 1200},
            {"org.chromium.Chromium", "Chromium-browser", 900},
            {"org.gnome.Nautilus", "org.gnome.Nautilus", 420},
        };
        for (int day = 0; day < 7; ++day) {
            for (const auto &app : apps) {
                m_desktopStore
                    ->addActiveTime(app.secondsPerDay * (1 + 0.1 * day),
                        QString::fromLatin1(app.id), QString::fromLatin1(app.recordedName), 1,
                        today.addDays(-day))
                    .waitForFinished();
            }
        }
    }

    QTemporaryDir m_dir;
    const DesktopEntryResolver m_desktopEntries {
        {QStringLiteral(FARLOOK_TEST_DESKTOP_DATA)}, QStringLiteral("en_US.UTF-8")};
    std::unique_ptr<FarlookStore> m_desktopStore;
    // Written on first use only.
    std::unique_ptr<FarlookStore> m_fullStore;
    // Tuesday March 10, 2026, 10:00 in Berlin.
    FakeClock m_clock {QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC)};
    FakeTicker m_ticker;
    std::unique_ptr<FarlookStore> m_store;
    std::unique_ptr<BreakEngine> m_engine;
    std::unique_ptr<AppRouter> m_router;
    std::unique_ptr<ActiveTask> m_activeTask;
    std::unique_ptr<HistoryTestDriver> m_driver;
};

QUICK_TEST_MAIN_WITH_SETUP(history, HistoryTestSetup)

#include "tst_history_qml.moc"
