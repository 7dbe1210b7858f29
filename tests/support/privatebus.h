#pragma once

#include "peerprocess.h"

#include <QDBusConnection>
#include <QString>

// A private dbus-daemon for one test. It uses the session bus policy, which
// also serves as a stand-in system bus: services are told its address through
// DBUS_SYSTEM_BUS_ADDRESS or DBUS_SESSION_BUS_ADDRESS as they need.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();

    bool isValid() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }
    // A fresh client connection to this bus; `label` only eases debugging.
    // Every connection handed out is closed with the bus.
    QDBusConnection connect(const QString &label) const;
    // Waits (running the event loop) until `service` has an owner on the bus.
    bool waitForService(const QString &service, int timeoutMs = 15'000) const;

private:
    PeerProcess m_daemon;
    QString m_address;
    QString m_connectionName;
    mutable QStringList m_clientNames;
};
