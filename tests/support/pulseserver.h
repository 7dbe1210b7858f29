#pragma once

#include "peerprocess.h"

#include <QTemporaryDir>

#include <memory>

// A private pulseaudio server with one null sink (and its monitor source);
// its runtime and home directories live in a temporary directory. Clients
// are started with client().
class PulseServer
{
public:
    // Where it listens: on a socket of its own in its directory, on the
    // socket a client finds by itself when $XDG_RUNTIME_DIR is runtimeDir()
    // (runtimeDir()/pulse/native), or on a TCP port of the loopback.
    enum class Listen { OwnSocket, RuntimeFolder, Loopback };
    enum class Start { Now, Later };
    explicit PulseServer(Listen listen = Listen::OwnSocket, Start when = Start::Now);

    QString runtimeDir() const { return m_dir.path(); }

    bool isReady() const { return m_ready; }
    // The address libpulse clients take ("unix:/…/native", "tcp:127.0.0.1:…").
    QString address() const;
    void stop() { m_server.stop(); }
    // Starts the server (again) on the same socket; the constructor calls it.
    bool start();

    // Starts a copy of pacat named `appName` (so the server sees that binary
    // name), playing silence forever or recording into /dev/null.
    enum class Direction { Playback, Record };
    std::unique_ptr<PeerProcess> client(const QString &appName, Direction direction);

private:
    bool isListening() const;

    Listen m_listen;
    quint16 m_port = 0;
    QTemporaryDir m_dir;
    PeerProcess m_server;
    bool m_ready = false;
};
