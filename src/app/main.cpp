// Composition root of the headless timer: builds the platform services and
// the break engine once, starts the engine and runs the event loop.
#include "engine/breakengine.h"
#include "engine/settings.h"
#include "platform/clock.h"
#include "platform/idlesource.h"
#include "platform/timerticker.h"

#ifdef HAVE_FARLOOK_IDLE_XSS
#include "platform/linux/xss-idle/xscreensaveridlesource.h"
#endif
#ifdef HAVE_FARLOOK_IDLE_DBUS
#include "platform/linux/dbus-idle/dbusidlesource.h"
#endif

#include <QCoreApplication>

#include <csignal>
#include <memory>

namespace
{

// X11 first (also XWayland sessions expose it), then the desktop's D-Bus idle
// services; none: the engine treats the user as always active.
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

void quitOnSignal(int)
{
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("farlook"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("farlook.org"));
    std::signal(SIGINT, quitOnSignal);
    std::signal(SIGTERM, quitOnSignal);

    Settings::instance();
    SystemClock clock;
    TimerTicker ticker;
    std::unique_ptr<IdleSource> idleSource = makeIdleSource();

    BreakEngineServices services;
    services.clock = &clock;
    services.ticker = &ticker;
    services.idleSource = idleSource.get();
    BreakEngine engine(services);
    engine.start();

    const int status = app.exec();
    engine.stop();
    return status;
}
