#include "platform/linux/dbus-names/busnameowner.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

BusNameOwner::BusNameOwner(QString name, const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    // Watching names goes through the bus driver itself, whose owner QtDBus
    // never looks up.
    auto *watcher
        = new QDBusServiceWatcher(m_name, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString &, const QString &, const QString &newOwner) {
            ++m_changes;
            m_owner = newOwner;
        });
    ask();
}

void BusNameOwner::ask()
{
    const quint64 asked = m_changes;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("GetNameOwner"));
    call << m_name;
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending, asked] {
        pending->deleteLater();
        const QDBusPendingReply<QString> reply = *pending;
        if (m_changes != asked)
            return;
        // A bus that did not answer in time is asked again.
        if (reply.isError()
            && (reply.error().type() == QDBusError::NoReply
                || reply.error().type() == QDBusError::Timeout)) {
            ask();
            return;
        }
        m_owner = reply.isError() ? QString() : reply.value();
    });
}
