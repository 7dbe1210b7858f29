#pragma once

#include "app/sessionbusprobe.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QObject>

#include <chrono>
#include <memory>

// Brings up this process's connection to the session bus without the GUI
// thread ever waiting on the bus daemon. QtDBus opens a connection with
// libdbus's handshake, which blocks for up to 25 s on a daemon that is
// stopped or hung, and a default connection that failed stays failed for the
// process. So the daemon is first asked to answer (SessionBusProbe, bounded),
// and only a daemon that answered is connected to, from a thread of our own.
//
// A daemon silent at the start: Qt's own default connection is settled as
// absent (so Qt's tray, accessibility and theme go without the bus rather
// than wait on it), the log says so once, and the probe is repeated a moment
// apart; when the daemon answers, a connection of our own by address is
// opened and connected() follows. Owned by main() for the whole run; GUI
// thread.
class SessionBusConnector : public QObject
{
    Q_OBJECT
public:
    // What the daemon said before the QApplication was made.
    struct Probe {
        QByteArray address;
        SessionBusProbe::Verdict verdict = SessionBusProbe::Verdict::notProbed;
    };

    // Before the QApplication exists, so nothing of Qt's has touched the bus
    // yet: asks the daemon of $DBUS_SESSION_BUS_ADDRESS to answer within
    // `bound`; a silent one is hidden from Qt's own users of the bus (the
    // address is put back by start()).
    static Probe probeBeforeStart(std::chrono::milliseconds bound = std::chrono::milliseconds(500));

    explicit SessionBusConnector(Probe probe, QObject *parent = nullptr);
    ~SessionBusConnector() override;
    SessionBusConnector(const SessionBusConnector &) = delete;
    SessionBusConnector &operator=(const SessionBusConnector &) = delete;

    // Connects from the worker thread when the daemon answered the probe,
    // and waits for that up to `bound` (a running daemon takes a few
    // milliseconds); the start goes on after the bound either way, and a
    // later connection comes with connected(). A silent daemon is not
    // waited for at all.
    void start(std::chrono::milliseconds bound = std::chrono::milliseconds(500));

    // The connection as known now: not connected until the daemon answered.
    QDBusConnection connection() const { return m_connection; }
    // Whether Qt's own default connection is made (or failed), so that Qt's
    // users of it (its tray icon) no longer wait for it to be opened.
    bool isQtConnectionSettled() const { return m_qtConnectionSettled; }

    // Whether a connector went while its thread was inside QtDBus's
    // handshake with a daemon that stopped answering mid-way: QtDBus's own
    // thread is held there until libdbus gives up.
    static bool leftAHandshakeBehind();

    // The probe's repeat interval while the daemon is silent (for tests).
    static constexpr std::chrono::milliseconds retryInterval {500};

Q_SIGNALS:
    // A connection to the session bus came up after the start had gone on
    // without one.
    void connected(const QDBusConnection &bus);
    // Qt's own connection, still being opened when the start went on, is now
    // made or failed.
    void qtConnectionSettled();

private:
    struct Shared;
    void deliver(const QDBusConnection &bus, bool fromQt);
    void saySilent();

    const Probe m_probe;
    QDBusConnection m_connection;
    bool m_qtConnectionSettled = true;
    bool m_saidSilent = false;
    std::shared_ptr<Shared> m_shared;
};
