#pragma once

#include "platform/sessionevents.h"

#include <QDBusConnection>

class BusNameOwner;
class QDBusMessage;

// Lock and unlock from the desktop's screen saver on the session bus: the
// ActiveChanged(bool) signal of org.freedesktop.ScreenSaver (KDE and others)
// and of org.gnome.ScreenSaver (GNOME). Emits sessionLocked/sessionUnlocked
// only; a desktop without either service leaves it silent. A signal counts
// only from the service's owner. Owned by the composition root; GUI thread.
class ScreenSaverSessionEvents final : public SessionEvents
{
    Q_OBJECT
public:
    explicit ScreenSaverSessionEvents(const QDBusConnection &sessionBus, QObject *parent = nullptr);
    ~ScreenSaverSessionEvents() override;

    void start() override;
    void stop() override;

private Q_SLOTS:
    void onActiveChanged(bool active, const QDBusMessage &message);

private:
    void connectSignals(bool connect);

    QDBusConnection m_bus;
    BusNameOwner *m_freedesktopOwner = nullptr;
    BusNameOwner *m_gnomeOwner = nullptr;
    bool m_running = false;
};
