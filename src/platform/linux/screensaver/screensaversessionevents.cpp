#include "platform/linux/screensaver/screensaversessionevents.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcScreenSaver, "org.farlook.Farlook.SessionEvents")

namespace
{

struct Source {
    const char *service;
    const char *path;
    const char *interface;
};

// KDE serves the freedesktop interface under both paths.
constexpr Source sources[] = {
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"org.freedesktop.ScreenSaver", "/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver"},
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
    // Naming the service makes Qt accept the signal only from that name's owner.
    for (const Source &source : sources) {
        if (connect)
            m_bus.connect(source.service, source.path, source.interface,
                QStringLiteral("ActiveChanged"), this, SLOT(onActiveChanged(bool)));
        else
            m_bus.disconnect(source.service, source.path, source.interface,
                QStringLiteral("ActiveChanged"), this, SLOT(onActiveChanged(bool)));
    }
}

void ScreenSaverSessionEvents::onActiveChanged(bool active)
{
    if (!m_running)
        return;
    if (active)
        Q_EMIT sessionLocked();
    else
        Q_EMIT sessionUnlocked();
}
