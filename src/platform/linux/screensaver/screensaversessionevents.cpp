/*
 * Turns the ActiveChanged signals of the freedesktop and GNOME screen saver services into
 * sessionLocked and sessionUnlocked. start subscribes on all three object paths. On its first
 * connect it also creates one BusNameOwner per service name. onActiveChanged drops any signal
 * whose sender is not the current owner of its interface's service. m_running makes start and stop
 * each act only once in a row.
 */
#include "platform/linux/screensaver/screensaversessionevents.h"

#include "platform/linux/dbus-names/busnameowner.h"

#include <QDBusMessage>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcScreenSaver, "org.farlook.Farlook.SessionEvents")

namespace
{

const QString freedesktopService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString gnomeService = QStringLiteral("org.gnome.ScreenSaver");

struct Source {
    const char *path;
    const char *interface; // the service's name too
};

// KDE serves the freedesktop interface under both paths.
constexpr Source sources[] = {
    {"/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"/org/gnome/ScreenSaver", "org.gnome.ScreenSaver"},
};

} // namespace

ScreenSaverSessionEvents::ScreenSaverSessionEvents(
    const QDBusConnection &sessionBus, QObject *parent)
    : SessionEvents(parent)
    , m_bus(sessionBus)
{
}

ScreenSaverSessionEvents::~ScreenSaverSessionEvents()
{
    stop();
}

void ScreenSaverSessionEvents::start()
{
    if (m_running)
        return;
    // This is set even without a bus, so a later stop stays balanced and a repeated start does not
    // warn again.
    m_running = true;
    if (!m_bus.isConnected()) {
        qCWarning(lcScreenSaver) << "session bus unavailable; screen saver lock events are off";
        return;
    }
    connectSignals(true);
}

void ScreenSaverSessionEvents::stop()
{
    if (!m_running)
        return;
    m_running = false;
    if (m_bus.isConnected())
        connectSignals(false);
}

void ScreenSaverSessionEvents::connectSignals(bool connect)
{
    // The owners are made once and kept across stop and start; they are children of this object.
    if (connect && !m_freedesktopOwner) {
        m_freedesktopOwner = new BusNameOwner(freedesktopService, m_bus, this);
        m_gnomeOwner = new BusNameOwner(gnomeService, m_bus, this);
    }
    // Without the service's name, which would make QtDBus look its owner up
    // with a blocking call; onActiveChanged checks the sender instead.
    for (const Source &source : sources) {
        if (connect)
            m_bus.connect(QString(), source.path, source.interface, QStringLiteral("ActiveChanged"),
                this, SLOT(onActiveChanged(bool, QDBusMessage)));
        else
            m_bus.disconnect(QString(), source.path, source.interface,
                QStringLiteral("ActiveChanged"), this, SLOT(onActiveChanged(bool, QDBusMessage)));
    }
}

void ScreenSaverSessionEvents::onActiveChanged(bool active, const QDBusMessage &message)
{
    if (!m_running)
        return;
    // The interface picks the owner to check. A GNOME signal is checked against
    // org.gnome.ScreenSaver's owner, and any other against org.freedesktop.ScreenSaver's.
    const BusNameOwner *owner
        = message.interface() == gnomeService ? m_gnomeOwner : m_freedesktopOwner;
    if (!owner || !owner->isOwner(message.service()))
        return;
    if (active)
        Q_EMIT sessionLocked();
    else
        Q_EMIT sessionUnlocked();
}
