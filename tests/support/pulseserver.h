#pragma once

#include "peerprocess.h"

#include <QTemporaryDir>

#include <memory>

// A private pulseaudio server with one null sink (and its monitor source),
// reachable only through its own socket; its runtime and home directories
// live in a temporary directory. Clients are started with client().
class PulseServer
{
public:
    PulseServer();

    bool isReady() const { return m_ready; }
    // The address libpulse clients take ("unix:/…/native").
    QString address() const;
    void stop() { m_server.stop(); }
    // Starts the server (again) on the same socket; the constructor calls it.
    bool start();

    // Starts a copy of pacat named `appName` (so the server sees that binary
    // name), playing silence forever or recording into /dev/null.
    enum class Direction { Playback, Record };
    std::unique_ptr<PeerProcess> client(const QString &appName, Direction direction);

private:
    QTemporaryDir m_dir;
    PeerProcess m_server;
    bool m_ready = false;
};
