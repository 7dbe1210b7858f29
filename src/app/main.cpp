// Composition root: chooses the platform, builds every service once, hands
// the long-lived parts to the AppDelegate and runs the event loop.
#include "app/abruptexitsave.h"
#include "app/appdelegate.h"
#include "app/appsingletons.h"
#include "app/environmentpaths.h"
#include "app/overlays/focusedwindowlocator.h"
#include "app/overlays/overlaywindowcontroller.h"
#include "app/platformchoice.h"
#include "app/quitdeadline.h"
#include "app/singleinstance.h"
#include "app/symboltheme.h"
#include "app/terminationsignals.h"
#include "app/themebinding.h"
#include "app/tray/popovercontroller.h"
#include "app/windows/applicationactivity.h"
#include "app/windows/taskbarpresence.h"
#include "config/settings.h"
#include "dashboards/history/appcategory.h"
#include "engine/breakengine.h"
#include "engine/englishplurals.h"
#include "platform/browserdocumentsource.h"
#include "platform/clock.h"
#include "platform/linux/linuxplatform.h"
#include "platform/sessionevents.h"
#include "platform/timerticker.h"
#include "settings/historyarchive.h"
#include "shell/viewservices.h"
#include "store/farlookstore.h"
#include "tracker/browserscripting.h"
#include "tracker/farlookscreentimestore.h"
#include "tracker/screentimetracker.h"
#include "ui/kit/theme.h"

#include <QApplication>
#include <QDBusConnection>
#include <QLoggingCategory>
#include <QProcessEnvironment>
#include <QQmlApplicationEngine>
#include <QThreadPool>
#include <QTimer>
#include <QtPlugin>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>

Q_IMPORT_QML_PLUGIN(Farlook_AppPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_DashboardsPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_KitPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_ShellPlugin)

namespace
{

Q_LOGGING_CATEGORY(lcStart, "org.farlook.Farlook.Lifecycle")

int run(int argc, char **argv)
{
    // The environment is set before any thread runs.
    if (!EnvironmentPaths::settleHome())
        return 1;
    PlatformChoice::apply();
    // Then at once: a SIGTERM during the start quits cleanly once the event
    // loop runs, rather than killing the process, and ends it by the
    // deadline when the event loop does not run.
    QuitDeadline::arm();
    TerminationSignals::installEarly();
    // As every Qt application does: a session bus that stalls holds the start
    // for as long as it stalls, and Qt offers no bounded way to connect. The
    // line says where the start waits: the desktop portal's platform theme
    // connects as the application is made, our own services just after; the
    // calls made later are asynchronous or bounded.
    qCInfo(lcStart, "connecting to the session bus and the system bus");
    QApplication app(argc, argv);
    // Qt's painter splits each larger fill across the global thread pool and
    // waits for it. For the small regions our windows redraw, the hand-over
    // costs more than the split saves: during a break, pool threads were woken
    // several times a frame. One worker keeps it cheap; nothing of ours queues
    // work on the global pool.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QApplication::setApplicationName(QStringLiteral("farlook"));
    QApplication::setOrganizationDomain(QStringLiteral("farlook.org"));
    QApplication::setApplicationDisplayName(QStringLiteral("Farlook"));
    QApplication::setDesktopFileName(QStringLiteral("org.farlook.Farlook"));
    EnglishPlurals::install(app);
    // The app lives in the tray; closing its last window never quits it.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!EnvironmentPaths::usable())
        return 1;
    // The category symbols are the only theme icons drawn.
    QStringList categorySymbols;
    for (const AppCategory::Value category : AppCategory::allCases)
        categorySymbols.append(AppCategory::symbolName(category));
    SymbolTheme::choose(categorySymbols);
    const QDBusConnection sessionBus = QDBusConnection::sessionBus();
    const QDBusConnection systemBus = QDBusConnection::systemBus();
    // Before anything reads or writes settings or history: a second launch
    // hands over to the running one and leaves without a trace.
    SingleInstance singleInstance(sessionBus, SingleInstance::standardLockFilePath());
    if (singleInstance.claim() == SingleInstance::Outcome::alreadyRunning)
        return 0;
    PlatformChoice::applySceneGraph();
    TerminationSignals terminationSignals;

    Settings::instance();
    SystemClock clock;
    TimerTicker ticker;
    LinuxPlatform::Options platformOptions;
    platformOptions.idleOrder
        = PlatformChoice::idleBackends(QProcessEnvironment::systemEnvironment());
    platformOptions.ticker = &ticker;
    platformOptions.sessionBus = sessionBus;
    platformOptions.systemBus = systemBus;
    const std::unique_ptr<LinuxPlatform> platform = LinuxPlatform::make(platformOptions);
    Workspace *const workspace = platform->workspace;
    DisplayLayout *const displayLayout = platform->displayLayout;
    // Who holds the keyboard: the break overlays and the popover hand it back
    // with it, and the engine asks it whether the person is in our windows.
    KeyboardFocus *const keyboardFocus = platform->keyboardFocus;
    const ApplicationActivity activity(keyboardFocus);

    AppDelegate::Parts parts;
    parts.store = FarlookStore::make(FarlookStore::defaultPath(), platform->openFiles);
    parts.sessionBus = sessionBus;
    BreakEngineServices services;
    services.clock = &clock;
    services.ticker = &ticker;
    services.store = parts.store.get();
    services.idleSource = platform->idleSource;
    services.workspace = workspace;
    services.audio = platform->audio;
    services.sessionEvents = platform->sessionEvents;
    services.notifier = platform->notifier;
    services.screenLocker = platform->screenLocker;
    services.isApplicationActive = [&activity] { return activity.isActive(); };
    services.displayCount = [] { return qint64(OverlayWindowController::orderedScreens().size()); };
    parts.engine = std::make_unique<BreakEngine>(services);

    // The front tab of a browser the person consented to, for website time.
    // Declared before the delegate, which owns the tracker that asks it.
    TimerTicker browserPollTicker;
    std::unique_ptr<BrowserScripting> browserScripting;
    if (platform->browserDocuments)
        browserScripting = std::make_unique<BrowserScripting>(
            workspace, std::move(platform->browserDocuments), &browserPollTicker);

    std::unique_ptr<FarlookScreenTimeStore> screenTimeStore;
    if (parts.store)
        screenTimeStore = std::make_unique<FarlookScreenTimeStore>(*parts.store);
    ScreenTimeTracker::Sources sources;
    sources.workspace = workspace;
    sources.displays = displayLayout;
    sources.displayPower = platform->displayPower;
    sources.idle = &parts.engine->idleMonitor();
    sources.domains = browserScripting.get();
    parts.tracker = std::make_unique<ScreenTimeTracker>(
        screenTimeStore.get(), parts.engine->currentDayStart(), clock.now(), sources);

    Theme theme(nullptr);
    Theme::install(&theme);
    ThemeBinding themeBinding(theme, platform->colorScheme);

    QQmlApplicationEngine qmlEngine;
    qmlEngine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    AppDelegate delegate(std::move(parts), clock, *platform->notifier, &qmlEngine);
    installQmlSingletons(delegate);
    // What the settings panes read beyond the shell's own services.
    std::unique_ptr<StoreHistoryArchive> historyArchive;
    if (delegate.store())
        historyArchive = std::make_unique<StoreHistoryArchive>(*delegate.store());
    ViewServices paneServices = ViewServices::current();
    paneServices.workspace = workspace;
    paneServices.desktopEntries = platform->desktopEntries;
    paneServices.browserScripting = browserScripting.get();
    paneServices.historyArchive = historyArchive.get();
    ViewServices::install(paneServices);
    QObject::connect(&singleInstance, &SingleInstance::activationRequested, &delegate.scenes(),
        &AppScenes::showForAnotherLaunch);
    delegate.overlays().setFocusLocator(
        FocusedWindowLocator::fromDesktop(workspace, displayLayout));
    delegate.overlays().setKeyboardFocus(keyboardFocus);
    delegate.scenes().popover()->setKeyboardFocus(keyboardFocus);
    delegate.scenes().taskbarPresence()->setHint(platform->taskbarHint);
    // A browser started for the person's consent carries their last input
    // here, so the window manager keeps the keyboard with them; where it
    // focuses the browser's late first window anyway, it is handed back.
    if (browserScripting)
        browserScripting->setKeyboardFocus(keyboardFocus);
    // A screen locker is coming: the break leaves it the keyboard.
    for (SessionEvents *events : std::as_const(platform->sessionEvents)) {
        QObject::connect(events, &SessionEvents::lockRequested, &delegate.overlays(),
            &OverlayWindowController::yieldKeyboardToLocker);
        QObject::connect(events, &SessionEvents::machineWillSleep, &delegate.overlays(),
            &OverlayWindowController::yieldKeyboardToLocker);
    }
    delegate.overlays().setKeyboardOverlayManaged(keyboardFocus
        && PlatformChoice::keyboardOverlayManaged(QProcessEnvironment::systemEnvironment()));
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, &delegate,
        &AppDelegate::requestQuit);
    // Qt ends the process by itself when the X connection breaks.
    const AbruptExitSave abruptExitSave(delegate.engine(), delegate.screenTime());
    // The delegate has torn everything down; leave the event loop.
    QObject::connect(
        &delegate, &AppDelegate::terminated, &app, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);

    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    return run(argc, argv);
}
