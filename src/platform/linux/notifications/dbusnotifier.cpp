/*
 * Sends each notification as one asynchronous Notify call to the notification server on the
 * session bus. Hints name the desktop entry and choose between playing and suppressing a sound. No
 * reply is awaited.
 */
#include "platform/linux/notifications/dbusnotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>

DBusNotifier::DBusNotifier(const QDBusConnection &sessionBus)
    : m_bus(sessionBus)
{
}

void DBusNotifier::post(const QString &title, const QString &body, bool withSound)
{
    // Without a bus, the notification is dropped silently.
    if (!m_bus.isConnected())
        return;
    QVariantMap hints {{QStringLiteral("desktop-entry"), QStringLiteral("org.farlook.Farlook")}};
    // Each call sets exactly one of the standard hints sound-name or suppress-sound.
    if (withSound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    else
        hints.insert(QStringLiteral("suppress-sound"), true);
    QDBusMessage call
        = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // replaces_id 0 asks the server for a fresh notification each time;
    // expire_timeout -1 leaves the duration to the server.
    call.setArguments({QStringLiteral("Farlook"), uint(0), QStringLiteral("org.farlook.Farlook"),
        title, body, QStringList(), hints, int(-1)});
    // The pending call is discarded, so server errors go unseen.
    m_bus.asyncCall(call);
}
