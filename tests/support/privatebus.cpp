/*
 * Starts a private dbus-daemon, takes the bus address from the first line it prints, and hands out
 * client connections to it. Each connection gets a name made unique by a UUID so several can
 * coexist. The destructor closes all of them, including the one waitForService opens, before
 * stopping the daemon.
 */
#include "privatebus.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QSignalSpy>
#include <QUuid>

PrivateBus::PrivateBus()
{
    if (!m_daemon.start(
            QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"}))
        return;
    QProcess &process = m_daemon.process();
    // Loops until a whole address line is buffered, or until ten seconds pass with no new output.
    while (!process.canReadLine() && process.waitForReadyRead(10'000)) { }
    m_address = QString::fromUtf8(process.readLine()).trimmed();
    m_connectionName
        = QStringLiteral("test-observer-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

PrivateBus::~PrivateBus()
{
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
    for (const QString &name : std::as_const(m_clientNames))
        QDBusConnection::disconnectFromBus(name);
    m_daemon.stop();
}

QDBusConnection PrivateBus::connect(const QString &label) const
{
    const QString name
        = label + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_clientNames.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}

bool PrivateBus::waitForService(const QString &service, int timeoutMs) const
{
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, m_connectionName);
    if (!bus.isConnected())
        return false;
    QDBusServiceWatcher watcher(service, bus, QDBusServiceWatcher::WatchForRegistration);
    // The spy watches before the first check, so a registration landing between the check and the
    // wait is not missed. The final recheck covers a wait that times out.
    QSignalSpy registered(&watcher, &QDBusServiceWatcher::serviceRegistered);
    if (bus.interface()->isServiceRegistered(service))
        return true;
    return registered.wait(timeoutMs) || bus.interface()->isServiceRegistered(service);
}
