#include "pulseserver.h"

#include <QFile>
#include <QTest>

PulseServer::PulseServer()
{
    m_ready = start();
}

bool PulseServer::start()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", m_dir.path());
    env.insert("HOME", m_dir.path());
    env.remove("PULSE_SERVER");
    const QStringList args {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
        "--disable-shm", "-L", "module-null-sink", "-L",
        "module-native-protocol-unix auth-anonymous=1 socket=" + m_dir.filePath("native")};
    QFile::remove(m_dir.filePath("native"));
    return m_server.start("pulseaudio", args, env)
        && QTest::qWaitFor([this] { return QFile::exists(m_dir.filePath("native")); }, 15'000);
}

QString PulseServer::address() const
{
    return "unix:" + m_dir.filePath("native");
}

std::unique_ptr<PeerProcess> PulseServer::client(const QString &appName, Direction direction)
{
    const QString binary = m_dir.filePath(appName);
    if (!QFile::exists(binary))
        QFile::copy("/usr/bin/pacat", binary);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", m_dir.path());
    env.insert("XDG_RUNTIME_DIR", m_dir.path());
    auto process = std::make_unique<PeerProcess>();
    if (direction == Direction::Playback)
        process->process().setStandardInputFile("/dev/zero");
    else
        process->process().setStandardOutputFile("/dev/null");
    const QStringList args {direction == Direction::Playback ? "--playback" : "--record", "--raw",
        "--server=" + address()};
    if (!process->start(binary, args, env))
        return nullptr;
    return process;
}
