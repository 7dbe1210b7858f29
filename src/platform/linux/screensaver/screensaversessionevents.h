#pragma once

#include "platform/sessionevents.h"

#include <QDBusConnection>

// Lock and unlock from the desktop's screen saver on the session bus: the
// ActiveChanged(bool) signal of org.freedesktop.ScreenSaver (KDE and others)
// and of org.gnome.ScreenSaver (GNOME). Emits sessionLocked/sessionUnlocked
// only; a desktop without either service leaves it silent. Owned by the
// composition root; GUI thread.
class ScreenSaverSessionEvents final : public SessionEvents
{
    Q_OBJECT
public:
    explicit ScreenSaverSessionEvents(const QDBusConnection &sessionBus, QObject *parent = nullptr);
    ~ScreenSaverSessionEvents() override;

    void start() override;
    void stop() override;

private Q_SLOTS:
    void onActiveChanged(bool active);

private:
    void connectSignals(bool connect);

    QDBusConnection m_bus;
    bool m_running = false;
};
