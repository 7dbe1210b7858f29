#include "platform/linux/linuxplatform.h"

#include "platform/audioactivitysource.h"
#include "platform/browserdocumentsource.h"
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
#include "platform/workspace.h"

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
    || defined(HAVE_FARLOOK_X11_FOCUS) || defined(HAVE_FARLOOK_X11_TASKBAR)
#define FARLOOK_USES_X11
#include "platform/linux/x11/x11connection.h"
#endif
#ifdef HAVE_FARLOOK_PLATFORM_X11WORKSPACE
#include "platform/linux/x11-workspace/x11workspace.h"
#endif
#ifdef HAVE_FARLOOK_X11_DISPLAY
#include "platform/linux/x11-display/x11displaylayout.h"
#endif
#ifdef HAVE_FARLOOK_X11_FOCUS
#include "platform/linux/x11-focus/x11keyboardfocus.h"
#endif
#ifdef HAVE_FARLOOK_X11_TASKBAR
#include "platform/linux/x11-taskbar/x11taskbarhint.h"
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
#endif

#include <QDBusConnection>
#include <QLoggingCategory>

class X11Connection;

namespace
{
Q_LOGGING_CATEGORY(lcIdleChoice, "org.farlook.Farlook.IdleChoice")
} // namespace

// Destroyed from the last member up: each backend goes before what it uses.
struct LinuxPlatform::Backends {
    DesktopEntryResolver desktopEntries;
    ProcOpenFiles openFiles;
#ifdef FARLOOK_USES_X11
    // Qt's X connection as every X11 backend shares it, first so it outlives
    // them all.
    std::unique_ptr<X11Connection> x11;
#endif
    std::unique_ptr<IdleSource> idle;
    std::unique_ptr<DBusNotifier> notifier;
#ifdef HAVE_FARLOOK_PLATFORM_X11WORKSPACE
    std::unique_ptr<X11Workspace> workspace;
#endif
#ifdef HAVE_FARLOOK_X11_DISPLAY
    std::unique_ptr<X11DisplayLayout> displayLayout;
#endif
#ifdef HAVE_FARLOOK_PLATFORM_DPMS
    std::unique_ptr<DpmsDisplayEvents> dpms;
#endif
#ifdef HAVE_FARLOOK_PLATFORM_LOGIND
    // One lookup of the login session, before the two that share it.
    std::unique_ptr<LogindSession> logindSession;
    std::unique_ptr<LogindSessionEvents> logindEvents;
    std::unique_ptr<LogindScreenLocker> logindLocker;
#endif
#ifdef HAVE_FARLOOK_PLATFORM_SCREENSAVER
    std::unique_ptr<ScreenSaverSessionEvents> screenSaver;
#endif
#ifdef HAVE_FARLOOK_PLATFORM_PULSE
    std::unique_ptr<PulseAudioActivitySource> pulse;
#endif
    std::unique_ptr<KeyboardFocus> keyboardFocus;
#ifdef HAVE_FARLOOK_X11_TASKBAR
    std::unique_ptr<X11TaskbarHint> taskbarHint;
#endif
#ifdef HAVE_FARLOOK_PORTAL_APPEARANCE
    std::unique_ptr<PortalColorScheme> colorScheme;
#endif

    void makeIdleSource(const QList<IdleBackend> &order, const QDBusConnection &sessionBus);
};

// The first idle backend of the order that was built and answers; none: the
// engine treats the person as always active.
void LinuxPlatform::Backends::makeIdleSource(
    const QList<IdleBackend> &order, [[maybe_unused]] const QDBusConnection &sessionBus)
{
    for (const IdleBackend backend : order) {
        std::unique_ptr<IdleSource> source;
        Q_UNUSED(backend);
#ifdef HAVE_FARLOOK_IDLE_XSS
        if (backend == IdleBackend::xScreenSaver)
            source = XScreenSaverIdleSource::create(*x11);
#endif
#ifdef HAVE_FARLOOK_IDLE_WAYLAND
        if (backend == IdleBackend::waylandIdleNotify)
            source = WaylandIdleSource::create();
#endif
#ifdef HAVE_FARLOOK_IDLE_DBUS
        if (backend == IdleBackend::dbus)
            source = DBusIdleSource::create(sessionBus);
#endif
        if (source) {
            qCInfo(lcIdleChoice).noquote() << "idle time from" << source->name();
            idle = std::move(source);
            return;
        }
    }
}

LinuxPlatform::LinuxPlatform()
    : m_backends(std::make_unique<Backends>())
{
}

LinuxPlatform::~LinuxPlatform() = default;

std::unique_ptr<LinuxPlatform> LinuxPlatform::make(const Options &options)
{
    std::unique_ptr<LinuxPlatform> platform(new LinuxPlatform);
    Backends &b = *platform->m_backends;
    platform->desktopEntries = &b.desktopEntries;
    platform->openFiles = &b.openFiles;
#ifdef FARLOOK_USES_X11
    b.x11 = std::make_unique<X11Connection>();
#endif
    b.makeIdleSource(options.idleOrder, options.sessionBus);
    platform->idleSource = b.idle.get();
    b.notifier = std::make_unique<DBusNotifier>(options.sessionBus);
    platform->notifier = b.notifier.get();

#ifdef HAVE_FARLOOK_PLATFORM_X11WORKSPACE
    b.workspace = std::make_unique<X11Workspace>(b.desktopEntries, *b.x11);
    platform->workspace = b.workspace.get();
#endif
#ifdef HAVE_FARLOOK_X11_DISPLAY
    b.displayLayout = std::make_unique<X11DisplayLayout>(*b.x11);
    platform->displayLayout = b.displayLayout.get();
#endif
#ifdef HAVE_FARLOOK_PLATFORM_DPMS
    b.dpms = std::make_unique<DpmsDisplayEvents>(*b.x11, *options.ticker);
    platform->displayPower = b.dpms.get();
    platform->sessionEvents.append(b.dpms.get());
#endif
#ifdef HAVE_FARLOOK_PLATFORM_LOGIND
    // One lookup of the login session, so the events and the locker agree.
    b.logindSession = std::make_unique<LogindSession>(
        options.systemBus, qEnvironmentVariable("XDG_SESSION_ID"));
    b.logindEvents = std::make_unique<LogindSessionEvents>(*b.logindSession);
    platform->sessionEvents.append(b.logindEvents.get());
    b.logindLocker = std::make_unique<LogindScreenLocker>(*b.logindSession);
    platform->screenLocker = b.logindLocker.get();
#endif
#ifdef HAVE_FARLOOK_PLATFORM_SCREENSAVER
    b.screenSaver = std::make_unique<ScreenSaverSessionEvents>(options.sessionBus);
    platform->sessionEvents.append(b.screenSaver.get());
#endif
#ifdef HAVE_FARLOOK_PLATFORM_PULSE
    b.pulse = std::make_unique<PulseAudioActivitySource>(b.desktopEntries);
    platform->audio = b.pulse.get();
#endif
#ifdef HAVE_FARLOOK_X11_FOCUS
    b.keyboardFocus = X11KeyboardFocus::create(*b.x11);
    platform->keyboardFocus = b.keyboardFocus.get();
#endif
#ifdef HAVE_FARLOOK_X11_TASKBAR
    if (b.x11->isConnected()) {
        b.taskbarHint = std::make_unique<X11TaskbarHint>(*b.x11);
        platform->taskbarHint = b.taskbarHint.get();
    }
#endif
#ifdef HAVE_FARLOOK_PORTAL_APPEARANCE
    b.colorScheme = std::make_unique<PortalColorScheme>(options.sessionBus);
    platform->colorScheme = b.colorScheme.get();
#endif
#ifdef HAVE_FARLOOK_ATSPI
    platform->browserDocuments = std::make_unique<AtspiBrowserDocuments>();
#endif
    return platform;
}
