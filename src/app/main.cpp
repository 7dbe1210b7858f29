// Composition root: chooses the platform, builds every service once, hands
// the long-lived parts to the AppDelegate and runs the event loop.
#include "app/appdelegate.h"
#include "app/appsingletons.h"
#include "app/environmentpaths.h"
#include "app/overlays/focusedwindowlocator.h"
#include "app/overlays/overlaywindowcontroller.h"
#include "app/platformchoice.h"
#include "app/sessionbusprobe.h"
#include "app/singleinstance.h"
#include "app/startupbuswatchdog.h"
#include "app/symboltheme.h"
#include "app/terminationsignals.h"
#include "app/themebinding.h"
#include "app/tray/popovercontroller.h"
#include "app/windows/applicationactivity.h"
#include "config/settings.h"
#include "dashboards/history/appcategory.h"
#include "engine/breakengine.h"
#include "platform/audioactivitysource.h"
#include "platform/clock.h"
#include "platform/colorschemesource.h"
#include "platform/desktopentryresolver.h"
#include "platform/displaylayout.h"
#include "platform/displaypower.h"
#include "platform/idlesource.h"
#include "platform/keyboardfocus.h"
#include "platform/linux/notifications/dbusnotifier.h"
#include "platform/linux/procfs/procopenfiles.h"
#include "platform/screenlocker.h"
#include "platform/sessionevents.h"
#include "platform/timerticker.h"
#include "platform/workspace.h"
#include "settings/historyarchive.h"
#include "shell/viewservices.h"
#include "store/farlookstore.h"
#include "tracker/farlookscreentimestore.h"
#include "tracker/screentimetracker.h"
#include "ui/kit/theme.h"

#ifdef HAVE_FARLOOK_IDLE_XSS
#include "platform/linux/xss-idle/xscreensaveridlesource.h"
#endif
#ifdef HAVE_FARLOOK_IDLE_DBUS
#include "platform/linux/dbus-idle/dbusidlesource.h"
#endif
#ifdef HAVE_FARLOOK_IDLE_WAYLAND
#include "platform/linux/wayland-idle/waylandidlesource.h"
#endif
#if defined(HAVE_FARLOOK_PLATFORM_X11WORKSPACE) || defined(HAVE_FARLOOK_X11_DISPLAY)               \
    || defined(HAVE_FARLOOK_IDLE_XSS) || defined(HAVE_FARLOOK_PLATFORM_DPMS)                       \
    || defined(HAVE_FARLOOK_X11_FOCUS)
#define FARLOOK_USES_X11
#include "platform/linux/x11/x11connection.h"
#endif
#ifdef HAVE_FARLOOK_PLATFORM_X11WORKSPACE
#include "platform/linux/x11-workspace/x11workspace.h"
#endif
#ifdef HAVE_FARLOOK_X11_DISPLAY
#include "platform/linux/x11-display/x11displaylayout.h"
#endif
#ifdef HAVE_FARLOOK_X11_QTROOT
#include "platform/linux/x11-qtroot/x11qtrootevents.h"
#endif
#ifdef HAVE_FARLOOK_X11_FOCUS
#include "platform/linux/x11-focus/x11keyboardfocus.h"
#endif
#ifdef HAVE_FARLOOK_PORTAL_APPEARANCE
#include "platform/linux/portal-appearance/portalcolorscheme.h"
#endif
#ifdef HAVE_FARLOOK_PLATFORM_DPMS
#include "platform/linux/dpms/dpmsdisplayevents.h"
#endif
#ifdef HAVE_FARLOOK_PLATFORM_LOGIND
#include "platform/linux/logind/logindscreenlocker.h"
#include "platform/linux/logind/logindsession.h"
#include "platform/linux/logind/logindsessionevents.h"
#endif
#ifdef HAVE_FARLOOK_PLATFORM_SCREENSAVER
#include "platform/linux/screensaver/screensaversessionevents.h"
#endif
#ifdef HAVE_FARLOOK_PLATFORM_PULSE
#include "platform/linux/pulse/pulseaudioactivitysource.h"
#endif
#ifdef HAVE_FARLOOK_ATSPI
#include "platform/linux/atspi/atspibrowserdocuments.h"
#include "tracker/browserscripting.h"
#endif

#include <QApplication>
#include <QDBusConnection>
#include <QLoggingCategory>
#include <QProcessEnvironment>
#include <QQmlApplicationEngine>
#include <QThreadPool>
#include <QtPlugin>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>

Q_IMPORT_QML_PLUGIN(Farlook_AppPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_DashboardsPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_KitPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_ShellPlugin)

class X11Connection;

namespace
{

Q_LOGGING_CATEGORY(lcIdleChoice, "org.farlook.Farlook.IdleChoice")

// The first idle backend of the session's order that was built and answers;
// none: the engine treats the person as always active.
std::unique_ptr<IdleSource> makeIdleSource([[maybe_unused]] X11Connection *x11)
{
    const auto order = PlatformChoice::idleBackends(QProcessEnvironment::systemEnvironment());
    for (const PlatformChoice::IdleBackend backend : order) {
        std::unique_ptr<IdleSource> source;
        Q_UNUSED(backend);
#ifdef HAVE_FARLOOK_IDLE_XSS
        if (backend == PlatformChoice::IdleBackend::xScreenSaver)
            source = XScreenSaverIdleSource::create(*x11);
#endif
#ifdef HAVE_FARLOOK_IDLE_WAYLAND
        if (backend == PlatformChoice::IdleBackend::waylandIdleNotify)
            source = WaylandIdleSource::create();
#endif
#ifdef HAVE_FARLOOK_IDLE_DBUS
        if (backend == PlatformChoice::IdleBackend::dbus)
            source = DBusIdleSource::create();
#endif
        if (source) {
            qCInfo(lcIdleChoice).noquote() << "idle time from" << source->name();
            return source;
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    // First of all: a SIGTERM during the start quits cleanly once the event
    // loop runs, rather than killing the process.
    TerminationSignals::installEarly();
    PlatformChoice::apply();
    // Before Qt or anything of ours touches the bus: a frozen daemon would
    // hold each of their calls for 25 s.
    SessionBusProbe::disableIfSilent();
    // And one that stops answering just after the probe is cut off.
    StartupBusWatchdog busWatchdog(SessionBusProbe::sessionAddress());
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
    // The app lives in the tray; closing its last window never quits it.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!EnvironmentPaths::usable())
        return 1;
    // The category symbols are the only theme icons drawn.
    QStringList categorySymbols;
    for (const AppCategory::Value category : AppCategory::allCases)
        categorySymbols.append(AppCategory::symbolName(category));
    SymbolTheme::choose(categorySymbols);
    // Before anything reads or writes settings or history: a second launch
    // hands over to the running one and leaves without a trace.
    SingleInstance singleInstance(
        QDBusConnection::sessionBus(), SingleInstance::standardLockFilePath());
    if (singleInstance.claim() == SingleInstance::Outcome::alreadyRunning)
        return 0;
    PlatformChoice::applySceneGraph();
    TerminationSignals terminationSignals;

    Settings::instance();
    SystemClock clock;
    TimerTicker ticker;
#ifdef FARLOOK_USES_X11
    // One X connection for every X11 backend, declared before them so it
    // outlives them all.
    X11Connection x11;
    X11Connection *sharedX11 = &x11;
#else
    X11Connection *sharedX11 = nullptr;
#endif
    std::unique_ptr<IdleSource> idleSource = makeIdleSource(sharedX11);
    DBusNotifier notifier(QDBusConnection::sessionBus());

    // Platform sources; each is absent when its backend was not built, and
    // the engine and tracker then behave as if it reported nothing.
    DesktopEntryResolver desktopEntries;
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<DisplayLayout> displayLayout;
    DisplayPower *displayPower = nullptr;
    QList<SessionEvents *> sessionSources;
    ScreenLocker *screenLocker = nullptr;
    AudioActivitySource *audio = nullptr;
#ifdef HAVE_FARLOOK_PLATFORM_X11WORKSPACE
    workspace = std::make_unique<X11Workspace>(desktopEntries, x11);
#endif
#ifdef HAVE_FARLOOK_X11_DISPLAY
    displayLayout = std::make_unique<X11DisplayLayout>(x11);
#endif
#if defined(HAVE_FARLOOK_X11_QTROOT) && defined(FARLOOK_USES_X11)
    // After the root windows select their notices, so Qt misses no change of
    // the work area in between.
    std::unique_ptr<X11QtRootEvents> qtRootEvents;
    if (x11.isConnected())
        qtRootEvents = std::make_unique<X11QtRootEvents>(x11.rootWindows());
#endif
#ifdef HAVE_FARLOOK_PLATFORM_DPMS
    DpmsDisplayEvents dpms(x11, ticker);
    displayPower = &dpms;
    sessionSources.append(&dpms);
#endif
#ifdef HAVE_FARLOOK_PLATFORM_LOGIND
    // One lookup of the login session, so the events and the locker agree.
    LogindSession logindSession(
        QDBusConnection::systemBus(), qEnvironmentVariable("XDG_SESSION_ID"));
    LogindSessionEvents logind(logindSession);
    sessionSources.append(&logind);
    LogindScreenLocker logindLocker(logindSession);
    screenLocker = &logindLocker;
#endif
#ifdef HAVE_FARLOOK_PLATFORM_SCREENSAVER
    ScreenSaverSessionEvents screenSaver(QDBusConnection::sessionBus());
    sessionSources.append(&screenSaver);
#endif
#ifdef HAVE_FARLOOK_PLATFORM_PULSE
    PulseAudioActivitySource pulse(desktopEntries);
    audio = &pulse;
#endif

    // Who holds the keyboard: the break overlays and the popover hand it back
    // with it, and the engine asks it whether the person is in our windows.
    std::unique_ptr<KeyboardFocus> keyboardFocus;
#ifdef HAVE_FARLOOK_X11_FOCUS
    keyboardFocus = X11KeyboardFocus::create([&x11] { return x11.serverTime(); });
#endif
    const ApplicationActivity activity(keyboardFocus.get());

    // Where the history went when its file leaves its path; outlives the store.
    ProcOpenFiles openFiles;
    AppDelegate::Parts parts;
    parts.store = FarlookStore::make(FarlookStore::defaultPath(), &openFiles);
    BreakEngineServices services;
    services.clock = &clock;
    services.ticker = &ticker;
    services.store = parts.store.get();
    services.idleSource = idleSource.get();
    services.workspace = workspace.get();
    services.audio = audio;
    services.sessionEvents = sessionSources;
    services.notifier = &notifier;
    services.screenLocker = screenLocker;
    services.isApplicationActive = [&activity] { return activity.isActive(); };
    services.displayCount = [] { return qint64(OverlayWindowController::orderedScreens().size()); };
    parts.engine = std::make_unique<BreakEngine>(services);

    // The front tab of a browser the person consented to, for website time.
    // Declared before the delegate, which owns the tracker that asks it.
#ifdef HAVE_FARLOOK_ATSPI
    TimerTicker browserPollTicker;
    BrowserScripting browserScripting(
        workspace.get(), std::make_unique<AtspiBrowserDocuments>(), &browserPollTicker);
#endif

    std::unique_ptr<FarlookScreenTimeStore> screenTimeStore;
    if (parts.store)
        screenTimeStore = std::make_unique<FarlookScreenTimeStore>(*parts.store);
    ScreenTimeTracker::Sources sources;
    sources.workspace = workspace.get();
    sources.displays = displayLayout.get();
    sources.displayPower = displayPower;
    sources.idle = &parts.engine->idleMonitor();
#ifdef HAVE_FARLOOK_ATSPI
    sources.domains = &browserScripting;
#endif
    parts.tracker = std::make_unique<ScreenTimeTracker>(
        screenTimeStore.get(), parts.engine->currentDayStart(), clock.now(), sources);

    std::unique_ptr<ColorSchemeSource> systemScheme;
#ifdef HAVE_FARLOOK_PORTAL_APPEARANCE
    systemScheme = std::make_unique<PortalColorScheme>(QDBusConnection::sessionBus());
#endif
    Theme theme(nullptr);
    Theme::install(&theme);
    ThemeBinding themeBinding(theme, systemScheme.get());

    QQmlApplicationEngine qmlEngine;
    qmlEngine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    AppDelegate delegate(std::move(parts), clock, notifier, &qmlEngine);
    installQmlSingletons(delegate);
    // What the settings panes read beyond the shell's own services.
    std::unique_ptr<StoreHistoryArchive> historyArchive;
    if (delegate.store())
        historyArchive = std::make_unique<StoreHistoryArchive>(*delegate.store());
    ViewServices paneServices = ViewServices::current();
    paneServices.workspace = workspace.get();
    paneServices.desktopEntries = &desktopEntries;
#ifdef HAVE_FARLOOK_ATSPI
    paneServices.browserScripting = &browserScripting;
#endif
    paneServices.historyArchive = historyArchive.get();
    ViewServices::install(paneServices);
    QObject::connect(&singleInstance, &SingleInstance::activationRequested, &delegate.scenes(),
        &AppScenes::showForAnotherLaunch);
    delegate.overlays().setFocusLocator(
        FocusedWindowLocator::fromDesktop(workspace.get(), displayLayout.get()));
    delegate.overlays().setKeyboardFocus(keyboardFocus.get());
    delegate.scenes().popover()->setKeyboardFocus(keyboardFocus.get());
#ifdef HAVE_FARLOOK_ATSPI
    // A browser started for the person's consent gives the keyboard back.
    browserScripting.setKeyboardFocus(keyboardFocus.get());
#endif
    delegate.overlays().setKeyboardOverlayManaged(keyboardFocus
        && PlatformChoice::keyboardOverlayManaged(QProcessEnvironment::systemEnvironment()));
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, &delegate,
        &AppDelegate::requestQuit);
    // The delegate has torn everything down; leave the event loop.
    QObject::connect(
        &delegate, &AppDelegate::terminated, &app, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);

    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    QTimer::singleShot(0, &delegate, [&busWatchdog] { busWatchdog.finish(); });
    return app.exec();
}
