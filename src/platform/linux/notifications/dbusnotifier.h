#pragma once

#include "platform/notifier.h"

#include <QDBusConnection>

// Posts notifications with org.freedesktop.Notifications.Notify on the
// session bus, as app "Farlook". Calls are asynchronous and their replies
// ignored: a missing notification server (or bus) only loses the notification.
// Owned by the composition root; GUI thread.
class DBusNotifier final : public Notifier
{
public:
    explicit DBusNotifier(const QDBusConnection &sessionBus);

    void post(const QString &title, const QString &body, bool withSound) override;
    void requestAuthorization() override { m_authorizationRequested = true; }
    bool wasAuthorizationRequested() const override { return m_authorizationRequested; }

private:
    QDBusConnection m_bus;
    bool m_authorizationRequested = false;
};
