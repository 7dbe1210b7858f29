#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

// Asks the session bus daemon to answer before anything connects to it: a
// daemon that is stopped or hung still accepts the connection, and then the
// handshake of libdbus (Qt's too) waits its full 25 s. The probe connects a
// socket of its own to the first unix socket of the address, sends the
// opening of the authentication and closes it again; any answer within the
// bound counts as alive. Plain POSIX, so it runs before the QApplication
// exists and on any thread.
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
};
