#pragma once

#include "peerprocess.h"
#include "privatebus.h"

#include <QDBusMessage>
#include <QTemporaryDir>
#include <QVariantList>

// A python3-dbusmock double of a service, loaded from one of its templates,
// on a private bus. Every call it receives is written to a log file that
// tests read with calls().
class DBusMock
{
public:
    enum class Role { SystemBus, SessionBus };

    // `busName` is the template's well-known name; waits until it is owned.
    DBusMock(const PrivateBus &bus, Role role, const QString &templateName, const QString &busName);

    bool isReady() const { return m_ready; }
    // Calls a method of the mock control interface (org.freedesktop.DBus.Mock)
    // on `path`, e.g. AddSession or EmitSignal, and returns the reply.
    QDBusMessage control(
        const QString &path, const QString &method, const QVariantList &args) const;
    // Emits `signal` from `path` as the service itself would.
    bool emitSignal(const QString &path, const QString &interface, const QString &signal,
        const QString &signature, const QVariantList &args) const;
    // The log lines of calls received so far that name `method`.
    QStringList calls(const QString &method) const;

private:
    const PrivateBus &m_bus;
    QString m_busName;
    QTemporaryDir m_dir;
    PeerProcess m_process;
    bool m_ready = false;
};
