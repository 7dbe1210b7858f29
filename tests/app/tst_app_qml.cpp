// Qt Quick tests of the popover, the main window and the settings window with
// a real BreakEngine on a FakeClock and FakeTicker, settings in a temporary
// file and the real scene glue (AppScenes). Every TestCase fails on any
// warning (ShellTestCase.qml). Screenshots of the popover per state and of the
// main window go to FARLOOK_SCREENSHOT_DIR.
#include "app/appscenes.h"
#include "app/appsingletons.h"
#include "app/overlays/breakoverlaymodel.h"
#include "app/overlays/prebreakwarningmodel.h"
#include "app/tray/popovercontroller.h"
#include "app/windows/scenewindows.h"
#include "config/settings.h"
#include "engine/breakengine.h"
#include "engine/englishplurals.h"
#include "fullhistory.h"
#include "layoutinspector.h"
#include "platform/desktopentryresolver.h"
#include "platform/fake/fakebrowserdocumentsource.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/fakekeyboardfocus.h"
#include "platform/fake/faketicker.h"
#include "platform/fake/fakeworkspace.h"
#include "platform/localday.h"
#include "settings/historyarchive.h"
#include "shell/activetask.h"
#include "shell/approuter.h"
#include "shell/savebacklognotice.h"
#include "shell/viewservices.h"
#include "shell/windowfactory.h"
#include "store/farlookstore.h"
#include "tracker/browserscripting.h"
#include "tracker/fakescreentimestore.h"
#include "tracker/screentimetracker.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QJSValue>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <functional>
#include <map>
#include <memory>
#include <optional>

Q_IMPORT_QML_PLUGIN(Farlook_AppPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_DashboardsPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_KitPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_ShellPlugin)

// The history's export and wipe as the Notifications & Data pane sees them:
// answers at once, or fails like a store that cannot be read or written.
class ScriptedHistoryArchive final : public HistoryArchive
{
public:
    QFuture<std::optional<QString>> historyCSV(const QDateTime &) override
    {
        return QtFuture::makeReadyFuture(
            failing ? std::nullopt : std::optional<QString>(QStringLiteral("day,seconds\n")));
    }
    QFuture<std::optional<qint64>> deleteAllHistory() override
    {
        ++deletions;
        return QtFuture::makeReadyFuture(failing ? std::nullopt : std::optional<qint64>(12));
    }
    bool failing = false;
    int deletions = 0;
};

// A window's frames as the scene graph draws them, and whether it has asked
// for one it has not drawn yet (Qt's update request waits on a timer of the
// window's). Registered as the singleton ShellTest.Frames.
class FrameWatch : public QObject
{
    Q_OBJECT
public:
    // Counts the frames `window` draws from now on, and among them those that
    // asked for another while they were drawn (something moved as they drew).
    Q_INVOKABLE void watch(QQuickWindow *window)
    {
        disconnect(m_watched);
        m_frames = 0;
        m_framesAskingAnother = 0;
        m_watched = connect(window, &QQuickWindow::frameSwapped, this, [this, window] {
            ++m_frames;
            if (updateRequested(window))
                ++m_framesAskingAnother;
        });
    }
    Q_INVOKABLE int frames() const { return m_frames; }
    Q_INVOKABLE int framesAskingAnother() const { return m_framesAskingAnother; }
    Q_INVOKABLE bool updateRequested(QQuickWindow *window) const
    {
        return !QAbstractEventDispatcher::instance()->registeredTimers(window).isEmpty();
    }

private:
    QMetaObject::Connection m_watched;
    int m_frames = 0;
    int m_framesAskingAnother = 0;
};

// What the tests reach beyond the views: the engine's state, time, the
// application's windows and the quit request. Registered as the singleton
// ShellTest.Driver.
class ShellTestDriver : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int quitRequests READ quitRequests NOTIFY quitRequestsChanged)
public:
    ShellTestDriver(BreakEngine &engine, FakeClock &clock, FakeTicker &ticker, AppRouter &router,
        AppScenes &scenes, ScriptedHistoryArchive &history, FakeWorkspace &workspace,
        const DesktopEntryResolver &desktopEntries,
        std::function<void(std::optional<FullHistory::Names>)> useFullHistory)
        : m_history(history)
        , m_workspace(workspace)
        , m_desktopEntries(desktopEntries)
        , m_useFullHistory(std::move(useFullHistory))
        , m_engine(engine)
        , m_clock(clock)
        , m_ticker(ticker)
        , m_router(router)
        , m_scenes(scenes)
    {
        resetDesktop();
        runDefaultApps();
        connect(&scenes, &AppScenes::quitRequested, this, [this] {
            ++m_quitRequests;
            emit quitRequestsChanged();
        });
    }

    int quitRequests() const { return m_quitRequests; }
    // Views made from now on read a history that fills them to their limits
    // (300 apps in every category, 2,000 sites, tasks; every name 80
    // characters), with a few apps sorted by hand; false goes back to none.
    Q_INVOKABLE void useFullHistory(bool on)
    {
        useHistory(on ? QStringLiteral("longest") : QString());
    }
    // The same by the names it holds: "longest", "ordinary" (Files, Slack,
    // docs.io, …) or none.
    Q_INVOKABLE void useHistory(const QString &names)
    {
        const bool on = !names.isEmpty();
        m_useFullHistory(!on                         ? std::nullopt
                : names == QLatin1String("ordinary") ? std::optional(FullHistory::Names::ordinary)
                                                     : std::optional(FullHistory::Names::longest));
        if (on)
            Settings::setRawValue(
                SettingsKeys::appCategoryOverrides, FullHistory::categoryOverrides());
        else
            Settings::remove(SettingsKeys::appCategoryOverrides);
    }
    // The history archive's answers: failing makes both actions fail.
    Q_INVOKABLE void setHistoryFails(bool failing) { m_history.failing = failing; }
    // The line about writes waiting for a full disk, as the store would
    // report them; no writes hides it.
    Q_INVOKABLE void showSaveBacklog(int waitingWrites, int waitingBreaks)
    {
        SaveBacklogNoticeForeign::instance()->show(
            {SaveBacklog::Cause::DiskFull, waitingWrites, waitingBreaks});
    }
    Q_INVOKABLE int historyDeletions() const { return m_history.deletions; }
    // A new folder inside one of this run's own, and what a file holds
    // (undefined when there is no such file).
    Q_INVOKABLE QString scratchFolder(const QString &name) const
    {
        const QString path = m_scratch.filePath(name);
        QDir().mkpath(path);
        return path;
    }
    // The save dialog showing: the file it proposes, and its end (accepted or not).
    Q_INVOKABLE QString saveDialogFile() const
    {
        const QFileDialog *dialog = shownFileDialog();
        return dialog ? dialog->selectedFiles().value(0) : QString();
    }
    Q_INVOKABLE bool finishSaveDialog(bool accept) const
    {
        QFileDialog *dialog = shownFileDialog();
        if (!dialog)
            return false;
        // Through QDialog, where accept() is public; QFileDialog's own still runs.
        QDialog *const asDialog = dialog;
        accept ? asDialog->accept() : asDialog->reject();
        return true;
    }
    Q_INVOKABLE QVariant readFile(const QString &path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }

    // The apps running now, by desktop-entry id, each named by its entry.
    Q_INVOKABLE void setRunningApps(const QStringList &ids)
    {
        QList<RunningApp> apps;
        qint64 pid = 1000;
        for (const QString &id : ids)
            apps.append({id, m_desktopEntries.displayName(id), ++pid});
        m_workspace.setRunning(apps);
    }

    // The settings panes' running apps: three apps, one of them twice;
    // Firefox exposes its front tab, Chromium is not running and is never started.
    void runDefaultApps()
    {
        m_workspace.setRunning({{QStringLiteral("org.gnome.Calls"), QStringLiteral("Calls"), 41},
            {QStringLiteral("mpv"), QStringLiteral("mpv"), 42},
            {QStringLiteral("mpv"), QStringLiteral("mpv"), 43},
            {QStringLiteral("firefox"), QStringLiteral("Firefox"), 51}});
    }

    // Back to a fresh run: no windows, an idle engine, default settings and router.
    Q_INVOKABLE void reset()
    {
        m_scenes.popover()->close();
        resetDesktop();
        runDefaultApps();
        for (QWindow *window : QGuiApplication::allWindows()) {
            if (window->objectName().startsWith(QLatin1String("farlook.")))
                delete window;
        }
        m_engine.stop();
        creditScreenTime(false);
        // Removing announces the change, so views bound to a key follow.
        Settings::remove(SettingsKeys::hasCompletedOnboarding);
        Settings::remove(SettingsKeys::snoozeDurationSeconds);
        // What the onboarding and the settings panes write.
        const auto removeAll = [](const auto &...keys) { (Settings::remove(keys), ...); };
        removeAll(SettingsKeys::workIntervalSeconds, SettingsKeys::breakDurationSeconds,
            SettingsKeys::longBreakDurationSeconds, SettingsKeys::longBreakEvery,
            SettingsKeys::preBreakWarningLeadSeconds, SettingsKeys::snoozesPerDay,
            SettingsKeys::snoozesPerBreak, SettingsKeys::advanceSkipsPerDay,
            SettingsKeys::allowEndBreakEarly, SettingsKeys::lockOnBreakStart,
            SettingsKeys::showSkipButton, SettingsKeys::enforcementLevel,
            SettingsKeys::doubleEscapeAction, SettingsKeys::idleThresholdSeconds,
            SettingsKeys::pauseOnScreenLock, SettingsKeys::pauseOnDisplaySleep,
            SettingsKeys::pauseOnSystemSleep, SettingsKeys::resumeAutomatically,
            SettingsKeys::idleMode, SettingsKeys::appearance, SettingsKeys::smartPauseMeetings,
            SettingsKeys::smartPauseVideo, SettingsKeys::smartPauseScreenSharing,
            SettingsKeys::smartPauseFocusApps, SettingsKeys::meetingAppBundleIDs,
            SettingsKeys::videoAppBundleIDs, SettingsKeys::captureAppBundleIDs,
            SettingsKeys::focusAppBundleIDs, SettingsKeys::warningHUDEnabled,
            SettingsKeys::dailySummaryEnabled, SettingsKeys::soundOnBreakStart,
            SettingsKeys::historyRetentionDays);
        for (const QString &browser : {QStringLiteral("firefox"), QStringLiteral("chromium")}) {
            Settings::remove(SettingsKeys::websiteStats(browser));
            Settings::remove(SettingsKeys::websiteStatsConsent(browser));
        }
        m_history.failing = false;
        m_history.deletions = 0;
        showSaveBacklog(0, 0);
        useFullHistory(false);
        m_router.setMainTab(AppRouter::MainTab::screenTime);
        m_router.setSettingsPane(AppRouter::SettingsPane::timing);
        m_router.setPendingUsageDetail(std::nullopt);
        m_quitRequests = 0;
        emit quitRequestsChanged();
    }

    // "idle", "working", "preBreakWarning", "onBreak" or "paused:<reason>".
    Q_INVOKABLE void setState(const QString &name)
    {
        m_engine.stop();
        if (name == QLatin1String("idle"))
            return;
        m_engine.start();
        if (name == QLatin1String("preBreakWarning")) {
            advance(m_engine.timeUntilNextBreak() - 5);
        } else if (name == QLatin1String("onBreak")) {
            m_engine.beginBreak(m_clock.now());
        } else if (name.startsWith(QLatin1String("paused:"))) {
            m_engine.pause(*pauseReasonFromRawValue(name.mid(7)));
        }
    }

    // Runs into tomorrow, so the day's counts start again from zero, and
    // leaves the engine idle.
    Q_INVOKABLE void startNewDay()
    {
        m_engine.start();
        advance(24 * 3600);
        m_engine.stop();
    }

    // The tracker credits screen time at each tick, as in the app, so today's
    // figures grow with every second; off again at the reset.
    Q_INVOKABLE void creditScreenTime(bool on)
    {
        if (!on) {
            m_engine.onTick = nullptr;
            return;
        }
        m_engine.onTick = [this](const QDateTime &at) {
            m_tracker->sample(at, m_engine.state(), m_engine.config().idleThreshold);
        };
    }
    void setTracker(ScreenTimeTracker *tracker) { m_tracker = tracker; }

    // Moves the clock and lets the engine tick at the new time.
    Q_INVOKABLE void advance(double seconds)
    {
        m_clock.advance(seconds);
        m_ticker.fire();
    }

    Q_INVOKABLE QString stateName() const
    {
        const BreakState state = m_engine.state();
        const QString kind = QString::fromLatin1(
            QMetaEnum::fromType<BreakState::Kind>().valueToKey(int(state.kind())));
        return state.isPaused() ? kind + QLatin1Char(':') + state.pauseReasonName() : kind;
    }
    Q_INVOKABLE int breaksSkippedToday() const { return int(m_engine.breaksSkippedToday()); }
    Q_INVOKABLE double timeUntilNextBreak() const { return m_engine.timeUntilNextBreak(); }

    // A break overlay's model over the engine, as the overlay controller makes one
    // for each break window; owned by the script.
    Q_INVOKABLE BreakOverlayModel *makeBreakOverlayModel()
    {
        return new BreakOverlayModel(m_engine, m_clock);
    }
    // The same for the pre-break warning's card.
    Q_INVOKABLE PreBreakWarningModel *makePreBreakWarningModel()
    {
        return new PreBreakWarningModel(m_engine, m_clock);
    }

    // Another window of the desktop: shown, and holding the keyboard when `focused`.
    Q_INVOKABLE void setDesktopWindow(int window, bool shown, bool focused)
    {
        m_desktop->setShown(KeyboardFocus::WindowId(window), shown);
        if (focused)
            m_desktop->setFocused(KeyboardFocus::WindowId(window));
    }
    // The windows the popover asked to hand the keyboard to, in order.
    Q_INVOKABLE QVariantList keyboardRequests() const
    {
        QVariantList requests;
        for (KeyboardFocus::WindowId window : m_desktop->requests())
            requests.append(int(window));
        return requests;
    }
    Q_INVOKABLE QQuickWindow *openPopover()
    {
        m_scenes.popover()->open();
        return m_scenes.popover()->window();
    }
    Q_INVOKABLE bool popoverOpen() const { return m_scenes.popover()->isOpen(); }
    // Where the tray click happens: the popover opens by the pointer.
    Q_INVOKABLE void movePointer(int x, int y) { QCursor::setPos(x, y); }
    Q_INVOKABLE void openWindow(const QString &identifier)
    {
        m_scenes.windows()->focusOrOpen(identifier);
    }

    // The identifiers of the application's shown windows.
    Q_INVOKABLE QStringList windowNames() const { return names(true); }
    // The identifiers of every window that exists, shown or not.
    Q_INVOKABLE QStringList existingWindowNames() const { return names(false); }
    Q_INVOKABLE QQuickWindow *window(const QString &identifier) const
    {
        for (QWindow *window : QGuiApplication::allWindows()) {
            if (window->objectName() == identifier)
                return qobject_cast<QQuickWindow *>(window);
        }
        return nullptr;
    }
    Q_INVOKABLE QString focusWindowName() const
    {
        QWindow *focus = QGuiApplication::focusWindow();
        return focus ? focus->objectName() : QString();
    }
    Q_INVOKABLE void closeWindow(const QString &identifier)
    {
        if (QQuickWindow *target = window(identifier))
            target->close();
    }

    Q_INVOKABLE QVariant setting(const QString &key) const { return Settings::rawValue(key); }
    Q_INVOKABLE void setSetting(const QString &key, const QVariant &value)
    {
        // A script's list arrives wrapped; store it as the list it is.
        if (value.metaType() == QMetaType::fromType<QJSValue>())
            Settings::setRawValue(key, value.value<QJSValue>().toVariant());
        else
            Settings::setRawValue(key, value);
    }

    // Edits settings.json behind the app's back, as a person with an editor
    // would: `changes` sets keys, a null value removes its key.
    Q_INVOKABLE bool editSettingsFile(const QVariantMap &changes) const
    {
        Settings::sync();
        QFile file(Settings::filePath());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
            if (!it.value().isNull())
                object.insert(it.key(), QJsonValue::fromVariant(it.value()));
            else
                object.remove(it.key());
        }
        // Indented differently from the app's own writes, as an editor might.
        const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(bytes) == bytes.size();
    }
    // What the app does after each of its own writes: saves and reads the file again.
    Q_INVOKABLE void syncSettings() const { Settings::sync(); }

    // Scrolls every view of the window that scrolls to its end; answers
    // whether there was one.
    Q_INVOKABLE bool scrollToEnd(QQuickWindow *window) const
    {
        return window && scrollToEnd(window->contentItem());
    }

    // Saves the window's picture as <FARLOOK_SCREENSHOT_DIR>/<name>.png.
    Q_INVOKABLE bool screenshot(QQuickWindow *window, const QString &name) const
    {
        const QString folder = qEnvironmentVariable("FARLOOK_SCREENSHOT_DIR");
        if (folder.isEmpty() || !window)
            return folder.isEmpty();
        // A name may lead into a sibling folder ("../settings/timing-light").
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        QDir().mkpath(QFileInfo(path).absolutePath());
        return window->grabWindow().save(path);
    }

signals:
    void quitRequestsChanged();

private:
    static QFileDialog *shownFileDialog()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    static bool scrollToEnd(QQuickItem *item)
    {
        if (!item->isVisible())
            return false;
        bool scrolled = false;
        if (item->inherits("QQuickFlickable")) {
            const qreal end = item->property("originY").toReal()
                + item->property("contentHeight").toReal() - item->height();
            if (end > item->property("contentY").toReal()) {
                item->setProperty("contentY", end);
                scrolled = true;
            }
        }
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children)
            scrolled = scrollToEnd(child) || scrolled;
        return scrolled;
    }

    QStringList names(bool shownOnly) const
    {
        QStringList names;
        for (QWindow *window : QGuiApplication::allWindows()) {
            if (window->objectName().startsWith(QLatin1String("farlook."))
                && (!shownOnly || window->isVisible()))
                names.append(window->objectName());
        }
        names.sort();
        return names;
    }

    void resetDesktop()
    {
        m_desktop = std::make_unique<FakeKeyboardFocus>();
        m_scenes.popover()->setKeyboardFocus(m_desktop.get());
    }

    ScriptedHistoryArchive &m_history;
    FakeWorkspace &m_workspace;
    const DesktopEntryResolver &m_desktopEntries;
    std::function<void(std::optional<FullHistory::Names>)> m_useFullHistory;
    std::unique_ptr<FakeKeyboardFocus> m_desktop;
    QTemporaryDir m_scratch;
    BreakEngine &m_engine;
    FakeClock &m_clock;
    FakeTicker &m_ticker;
    AppRouter &m_router;
    AppScenes &m_scenes;
    ScreenTimeTracker *m_tracker = nullptr;
    int m_quitRequests = 0;
};

// Writes desktop entries of many everyday apps and of three session
// helpers into `dir`; answers the folder as a data directory.
QString writeMoreApps(const QTemporaryDir &dir)
{
    const QString applications = dir.filePath(QStringLiteral("applications"));
    QDir().mkpath(applications);
    const auto write = [&](const QString &id, const QByteArray &lines) {
        QFile entry(applications + u'/' + id + QStringLiteral(".desktop"));
        if (entry.open(QIODevice::WriteOnly))
            entry.write("[Desktop Entry]\nType=Application\n" + lines);
    };
    const std::pair<const char *, const char *> apps[] = {{"org.gnome.Calculator", "Calculator"},
        {"org.gnome.Calendar", "Calendar"}, {"org.gnome.Characters", "Characters"},
        {"org.gnome.clocks", "Clocks"}, {"org.gnome.Contacts", "Contacts"},
        {"org.gnome.DiskUtility", "Disks"}, {"simple-scan", "Document Scanner"},
        {"org.gnome.Evince", "Document Viewer"}, {"org.gnome.font-viewer", "Fonts"},
        {"org.gnome.Loupe", "Image Viewer"}, {"org.gnome.Logs", "Logs"}, {"org.gnome.Maps", "Maps"},
        {"org.gnome.Music", "Music"}, {"org.gnome.Shotwell", "Shotwell"},
        {"org.gnome.SystemMonitor", "System Monitor"}, {"org.gnome.Terminal", "Terminal"},
        {"org.gnome.TextEditor", "Text Editor"}, {"org.gnome.Totem", "Videos"},
        {"org.gnome.Weather", "Weather"}, {"org.gnome.FileRoller", "Archive Manager"}};
    for (const auto &[id, name] : apps)
        write(QString::fromLatin1(id), QByteArray("Name=") + name + "\nExec=app\n");
    write(QStringLiteral("python3.11"),
        "Name=Python (v3.11)\nExec=/usr/bin/python3.11\nNoDisplay=true\n");
    for (const char *portal : {"xdg-desktop-portal-gtk", "xdg-desktop-portal-gnome"})
        write(QString::fromLatin1(portal),
            QByteArray("Name=Portal\nExec=/usr/libexec/") + portal + "\nNoDisplay=true\n");
    return dir.path();
}

class AppTestSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        EnglishPlurals::install(*QCoreApplication::instance());
        Settings::useFile(m_settingsDir.filePath(QStringLiteral("settings.json")));
        // As the app does, so the category symbols draw.
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        // Two supported browsers are installed (found by their desktop entries).
        const QString applications = m_dataDir.filePath(QStringLiteral("applications"));
        QDir().mkpath(applications);
        for (const QString &name : {QStringLiteral("firefox"), QStringLiteral("chromium")}) {
            QFile entry(applications + u'/' + name + QStringLiteral(".desktop"));
            if (entry.open(QIODevice::WriteOnly))
                entry.write("[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\n");
        }
        qputenv("XDG_DATA_HOME", m_dataDir.path().toUtf8());
    }

    void qmlEngineAvailable(QQmlEngine *qmlEngine)
    {
        qmlEngine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlEngine->addImportPath(QStringLiteral("qrc:/"));

        BreakEngineServices services;
        services.clock = &m_clock;
        services.ticker = &m_ticker;
        m_engine = std::make_unique<BreakEngine>(services);
        m_router = std::make_unique<AppRouter>();
        m_activeTask = std::make_unique<ActiveTask>(nullptr, *m_engine);
        // Today's screen time as stored: 1 h 23 min.
        m_screenTimeStore.dayTotals[m_engine->currentDayStart()] = 4980;
        m_tracker = std::make_unique<ScreenTimeTracker>(&m_screenTimeStore,
            m_engine->currentDayStart(), m_clock.now(), ScreenTimeTracker::Sources {});
        m_tracker->hydrate();
        m_windowFactory = std::make_unique<WindowFactory>(qmlEngine);
        m_scenes = std::make_unique<AppScenes>(
            AppScenes::Services {m_windowFactory.get(), m_engine.get(), m_router.get(),
                m_activeTask.get(), m_tracker.get(), &m_clock, nullptr});
        installShellSingletons({m_engine.get(), m_router.get(), m_tracker.get(), m_activeTask.get(),
            nullptr, &m_clock, &m_saveBacklog});
        installSceneSingletons(*m_scenes);
        // The settings panes' services (the running apps are the driver's).
        auto documents = std::make_unique<FakeBrowserDocumentSource>();
        documents->expose(51, QStringLiteral("https://example.org/"));
        m_browsers = std::make_unique<BrowserScripting>(&m_workspace, std::move(documents),
            &m_browserPoll, [](Browser, quint32) { return false; });
        ViewServices paneServices = ViewServices::current();
        paneServices.workspace = &m_workspace;
        paneServices.desktopEntries = &m_desktopEntries;
        paneServices.browserScripting = m_browsers.get();
        paneServices.historyArchive = &m_history;
        ViewServices::install(paneServices);
        m_driver = std::make_unique<ShellTestDriver>(*m_engine, m_clock, m_ticker, *m_router,
            *m_scenes, m_history, m_workspace, m_desktopEntries,
            [this](std::optional<FullHistory::Names> names) {
                ViewServices services = ViewServices::current();
                services.store = names ? fullHistory(*names) : nullptr;
                services.desktopEntries
                    = names ? m_fullHistories[*names].entries.get() : &m_desktopEntries;
                ViewServices::install(services);
                m_workspace.setRunning(
                    names ? runningApps() + FullHistory::runningApps(*names) : runningApps());
            });
        m_driver->setTracker(m_tracker.get());
        qmlRegisterSingletonInstance("ShellTest", 1, 0, "Driver", m_driver.get());
        qmlRegisterSingletonInstance("ShellTest", 1, 0, "Frames", &m_frames);
        LayoutInspector::registerForQml();
    }

    void cleanupTestCase()
    {
        m_driver->reset();
        m_driver.reset();
        m_scenes.reset();
        m_windowFactory.reset();
        // Its worker thread ends while the application still runs.
        m_fullHistories.clear();
    }

private:
    static QList<RunningApp> runningApps()
    {
        return {{QStringLiteral("org.gnome.Calls"), QStringLiteral("Calls"), 41},
            {QStringLiteral("mpv"), QStringLiteral("mpv"), 42},
            {QStringLiteral("mpv"), QStringLiteral("mpv"), 43},
            {QStringLiteral("firefox"), QStringLiteral("Firefox"), 51}};
    }

    // Written on first use only: most tests run without a history.
    FarlookStore *fullHistory(FullHistory::Names names)
    {
        WrittenHistory &written = m_fullHistories[names];
        if (!written.store) {
            const QString name = names == FullHistory::Names::ordinary ? QStringLiteral("Ordinary")
                                                                       : QStringLiteral("Full");
            written.store
                = FullHistory::make(m_settingsDir.filePath(name + QStringLiteral(".sqlite")),
                    LocalDay::startOf(m_clock.now()), names);
            // Its apps are installed, so the app-list editor offers them too.
            const QString dataDir = m_settingsDir.filePath(name + QStringLiteral("-data"));
            if (!FullHistory::writeDesktopEntries(dataDir, names))
                qFatal("could not install the full history's apps");
            written.entries = std::make_unique<DesktopEntryResolver>(
                QStringList {dataDir, QStringLiteral(FARLOOK_TEST_DESKTOP_DATA)},
                QStringLiteral("en_US.UTF-8"));
        }
        Q_ASSERT(written.store);
        return written.store.get();
    }

    QTemporaryDir m_settingsDir;
    FakeClock m_clock {QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC)};
    FakeTicker m_ticker;
    std::unique_ptr<BreakEngine> m_engine;
    std::unique_ptr<AppRouter> m_router;
    std::unique_ptr<ActiveTask> m_activeTask;
    SaveBacklogNotice m_saveBacklog {nullptr};
    FakeScreenTimeStore m_screenTimeStore;
    QTemporaryDir m_dataDir;
    FakeWorkspace m_workspace;
    // A desktop with many apps besides (the settings tests run twenty at once),
    // and helpers with entries that are no apps a person lists.
    QTemporaryDir m_moreApps;
    // The desktop's apps as their packagings install them, in English.
    const DesktopEntryResolver m_desktopEntries {
        {QStringLiteral(FARLOOK_TEST_DESKTOP_DATA), writeMoreApps(m_moreApps)},
        QStringLiteral("en_US.UTF-8")};
    FakeTicker m_browserPoll;
    std::unique_ptr<BrowserScripting> m_browsers;
    ScriptedHistoryArchive m_history;
    std::unique_ptr<ScreenTimeTracker> m_tracker;
    std::unique_ptr<WindowFactory> m_windowFactory;
    std::unique_ptr<AppScenes> m_scenes;
    struct WrittenHistory {
        std::unique_ptr<FarlookStore> store;
        std::unique_ptr<DesktopEntryResolver> entries;
    };
    std::map<FullHistory::Names, WrittenHistory> m_fullHistories;
    std::unique_ptr<ShellTestDriver> m_driver;
    FrameWatch m_frames;
};

// A QApplication, as the app's: the save dialog is a widget.
int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    QApplication app(argc, argv);
    AppTestSetup setup;
    return quick_test_main_with_setup(argc, argv, "app", nullptr, &setup);
}

#include "tst_app_qml.moc"
