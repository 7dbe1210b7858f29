#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

// Who owns a well-known name on a bus, followed without a blocking call: the
// owner is asked for once, asynchronously, and then kept from the bus's
// NameOwnerChanged. A signal connection that names its service makes QtDBus
// look the owner up with a call that waits for as long as the bus does not
// answer; a backend connects without the service instead and asks this
// whether a signal's sender owns the name. Until the first answer nobody
// does. Owned by the backend that asks; GUI thread.
class BusNameOwner : public QObject
{
    Q_OBJECT
public:
    BusNameOwner(QString name, const QDBusConnection &bus, QObject *parent = nullptr);

    // Whether `sender` (a unique name, as QDBusMessage::service() gives it)
    // owns the name now.
    bool isOwner(const QString &sender) const { return !m_owner.isEmpty() && sender == m_owner; }
    QString owner() const { return m_owner; }

private:
    void ask();

    const QString m_name;
    QDBusConnection m_bus;
    QString m_owner;
    // Counts owner changes, so an answer overtaken by one is dropped.
    quint64 m_changes = 0;
};
