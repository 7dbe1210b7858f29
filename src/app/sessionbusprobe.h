#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

// Asks the session bus daemon to answer before anything uses the bus: a
// daemon that is stopped or hung still accepts the connection, and then every
// blocking call (Qt's own too) waits its full 25 s. The probe connects to the
// first unix socket of the address and sends the opening of the
// authentication; any answer within the bound counts as alive. Plain POSIX,
// so main() can run it before the QApplication exists.
class SessionBusProbe
{
public:
    enum class Verdict {
        answers,
        silent, // connected, but no answer within the bound
        unreachable, // nothing listens (or the address is unusable): libdbus fails fast itself
        notProbed, // a transport the probe does not speak; left to libdbus
    };

    static Verdict probe(const QByteArray &address, std::chrono::milliseconds bound);

    // The session bus address libdbus will use: the variable, else the
    // user bus in the runtime folder; empty when there is none.
    static QByteArray sessionAddress();

    // The socket address of the first unix entry of a bus address, as
    // getpeername() reports it on a connection to it (an abstract name with
    // its leading NUL); empty when the address has no unix socket.
    static QByteArray socketName(const QByteArray &address);

    // Probes $DBUS_SESSION_BUS_ADDRESS; when the daemon is silent, points the
    // variable at nothing, so this process runs without a session bus, and
    // says so once. True when it did.
    static bool disableIfSilent(std::chrono::milliseconds bound = std::chrono::milliseconds(500));
};
