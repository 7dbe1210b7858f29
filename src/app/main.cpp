// Composition root: chooses the platform, builds every service once, hands
// the long-lived parts to the AppDelegate and runs the event loop.
#include "app/appdelegate.h"
#include "app/overlaywindowcontroller.h"
#include "app/platformchoice.h"
#include "app/qmlsingletons.h"
#include "app/scenesingletons.h"
#include "app/terminationsignals.h"
#include "app/trackerlink.h"
#include "engine/breakengine.h"
#include "engine/settings.h"
#include "platform/clock.h"
#include "platform/idlesource.h"
#include "platform/linux/notifications/dbusnotifier.h"
#include "platform/timerticker.h"
#include "store/farlookstore.h"

#ifdef HAVE_FARLOOK_IDLE_XSS
#include "platform/linux/xss-idle/xscreensaveridlesource.h"
#endif
#ifdef HAVE_FARLOOK_IDLE_DBUS
#include "platform/linux/dbus-idle/dbusidlesource.h"
#endif

#include <QApplication>
#include <QDBusConnection>
#include <QQmlApplicationEngine>
#include <QtPlugin>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>

Q_IMPORT_QML_PLUGIN(Farlook_AppPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_KitPlugin)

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

// Until the screen-time tracker is wired: counts nothing, finishes at once.
class NoTrackerLink final : public TrackerLink
{
public:
    void sample(const QDateTime &, const BreakState &, double) override { }
    QFuture<void> flush() override { return QtFuture::makeReadyFuture(); }
    QFuture<void> hydrate() override { return QtFuture::makeReadyFuture(); }
    QFuture<void> handleRollover(const QDateTime &) override { return QtFuture::makeReadyFuture(); }
    double todayActiveSeconds() const override { return 0; }
};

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

    AppDelegate::Parts parts;
    parts.store = FarlookStore::make();
    BreakEngineServices services;
    services.clock = &clock;
    services.ticker = &ticker;
    services.store = parts.store.get();
    services.idleSource = idleSource.get();
    services.notifier = &notifier;
    services.isApplicationActive
        = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
    services.displayCount = [] { return qint64(OverlayWindowController::orderedScreens().size()); };
    parts.engine = std::make_unique<BreakEngine>(services);
    parts.tracker = std::make_unique<NoTrackerLink>();

    QQmlApplicationEngine qmlEngine;
    qmlEngine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    AppDelegate delegate(std::move(parts), clock, notifier, &qmlEngine);
    installQmlSingletons(delegate);
    installSceneSingletons(delegate.scenes());
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, &delegate,
        &AppDelegate::requestQuit);
    // The delegate has torn everything down; leave the event loop.
    QObject::connect(
        &delegate, &AppDelegate::terminated, &app, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);

    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    return app.exec();
}
