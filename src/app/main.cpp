// Composition root: chooses the platform, builds every service once, hands
// the long-lived parts to the AppDelegate and runs the event loop.
#include "app/appdelegate.h"
#include "app/appsingletons.h"
#include "app/overlays/focusedwindowlocator.h"
#include "app/overlays/overlaywindowcontroller.h"
#include "app/platformchoice.h"
#include "app/terminationsignals.h"
#include "engine/breakengine.h"
#include "engine/idlemonitor.h"
#include "engine/settings.h"
#include "platform/audioactivitysource.h"
#include "platform/clock.h"
#include "platform/desktopentryresolver.h"
#include "platform/displaylayout.h"
#include "platform/displaypower.h"
#include "platform/idlesource.h"
#include "platform/linux/notifications/dbusnotifier.h"
#include "platform/screenlocker.h"
#include "platform/sessionevents.h"
#include "platform/timerticker.h"
#include "platform/workspace.h"
#include "store/farlookstore.h"
#include "tracker/farlookscreentimestore.h"
#include "tracker/screentimetracker.h"

#ifdef HAVE_FARLOOK_IDLE_XSS
#include "platform/linux/xss-idle/xscreensaveridlesource.h"
#endif
#ifdef HAVE_FARLOOK_IDLE_DBUS
#include "platform/linux/dbus-idle/dbusidlesource.h"
#endif
#ifdef HAVE_FARLOOK_PLATFORM_X11WORKSPACE
#include "platform/linux/x11-workspace/x11workspace.h"
#endif
#ifdef HAVE_FARLOOK_X11_DISPLAY
#include "platform/linux/x11-display/x11displaylayout.h"
#endif
#ifdef HAVE_FARLOOK_PLATFORM_DPMS
#include "platform/linux/dpms/dpmsdisplayevents.h"
#endif
#ifdef HAVE_FARLOOK_PLATFORM_LOGIND
#include "platform/linux/logind/logindscreenlocker.h"
#include "platform/linux/logind/logindsessionevents.h"
#endif
#ifdef HAVE_FARLOOK_PLATFORM_SCREENSAVER
#include "platform/linux/screensaver/screensaversessionevents.h"
#endif
#ifdef HAVE_FARLOOK_PLATFORM_PULSE
#include "platform/linux/pulse/pulseaudioactivitysource.h"
#endif

#include <QApplication>
#include <QDBusConnection>
#include <QQmlApplicationEngine>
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

// X11 first (also XWayland sessions expose it), then the desktop's D-Bus idle
// services; none: the engine treats the person as always active.
std::unique_ptr<IdleSource> makeIdleSource()
{
#ifdef HAVE_FARLOOK_IDLE_XSS
    if (auto source = XScreenSaverIdleSource::create())
        return source;
#endif
#ifdef HAVE_FARLOOK_IDLE_DBUS
    if (auto source = DBusIdleSource::create())
        return source;
#endif
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    PlatformChoice::apply();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("farlook"));
    QApplication::setOrganizationDomain(QStringLiteral("farlook.org"));
    QApplication::setApplicationDisplayName(QStringLiteral("Farlook"));
    QApplication::setDesktopFileName(QStringLiteral("org.farlook.Farlook"));
    // The app lives in the tray; closing its last window never quits it.
    QApplication::setQuitOnLastWindowClosed(false);
    TerminationSignals terminationSignals;

    Settings::instance();
    SystemClock clock;
    TimerTicker ticker;
    std::unique_ptr<IdleSource> idleSource = makeIdleSource();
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
    workspace = std::make_unique<X11Workspace>(desktopEntries);
#endif
#ifdef HAVE_FARLOOK_X11_DISPLAY
    displayLayout = std::make_unique<X11DisplayLayout>();
#endif
#ifdef HAVE_FARLOOK_PLATFORM_DPMS
    DpmsDisplayEvents dpms;
    displayPower = &dpms;
    sessionSources.append(&dpms);
#endif
#ifdef HAVE_FARLOOK_PLATFORM_LOGIND
    const QString sessionId = qEnvironmentVariable("XDG_SESSION_ID");
    LogindSessionEvents logind(QDBusConnection::systemBus(), sessionId);
    sessionSources.append(&logind);
    LogindScreenLocker logindLocker(QDBusConnection::systemBus(), sessionId);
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

    AppDelegate::Parts parts;
    parts.store = FarlookStore::make();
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
    services.isApplicationActive
        = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
    services.displayCount = [] { return qint64(OverlayWindowController::orderedScreens().size()); };
    parts.engine = std::make_unique<BreakEngine>(services);

    IdleMonitor trackerIdle(idleSource.get());
    std::unique_ptr<FarlookScreenTimeStore> screenTimeStore;
    if (parts.store)
        screenTimeStore = std::make_unique<FarlookScreenTimeStore>(*parts.store);
    ScreenTimeTracker::Sources sources;
    sources.workspace = workspace.get();
    sources.displays = displayLayout.get();
    sources.displayPower = displayPower;
    sources.idle = &trackerIdle;
    parts.tracker = std::make_unique<ScreenTimeTracker>(
        screenTimeStore.get(), parts.engine->currentDayStart(), clock.now(), sources);

    QQmlApplicationEngine qmlEngine;
    qmlEngine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    AppDelegate delegate(std::move(parts), clock, notifier, &qmlEngine);
    installQmlSingletons(delegate);
    delegate.overlays().setFocusLocator(
        FocusedWindowLocator::fromDesktop(workspace.get(), displayLayout.get()));
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, &delegate,
        &AppDelegate::requestQuit);
    // The delegate has torn everything down; leave the event loop.
    QObject::connect(
        &delegate, &AppDelegate::terminated, &app, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);

    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    return app.exec();
}
