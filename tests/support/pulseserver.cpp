#include "pulseserver.h"

#include <QFile>
#include <QTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// A port of the loopback nothing listens on now; 0 when none was found.
quint16 freeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    quint16 port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

bool loopbackAccepts(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool accepted
        = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return accepted;
}

} // namespace

PulseServer::PulseServer(Listen listen, Start when)
    : m_listen(listen)
{
    if (m_listen == Listen::Loopback)
        m_port = freeLoopbackPort();
    m_ready = when == Start::Now ? start() : m_dir.isValid();
}

bool PulseServer::start()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", m_dir.path());
    env.insert("HOME", m_dir.path());
    env.remove("PULSE_SERVER");
    env.remove("PULSE_RUNTIME_PATH");
    QString protocol = "module-native-protocol-unix auth-anonymous=1";
    if (m_listen == Listen::OwnSocket)
        protocol += " socket=" + m_dir.filePath("native");
    else if (m_listen == Listen::Loopback)
        protocol = QString("module-native-protocol-tcp auth-anonymous=1 listen=127.0.0.1 port=%1")
                       .arg(m_port);
    const QStringList args {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
        "--disable-shm", "-L", "module-null-sink", "-L", protocol};
    if (m_listen != Listen::Loopback)
        QFile::remove(address().mid(5));
    return m_server.start("pulseaudio", args, env)
        && QTest::qWaitFor([this] { return isListening(); }, 15'000);
}

bool PulseServer::isListening() const
{
    if (m_listen == Listen::Loopback)
        return m_port != 0 && loopbackAccepts(m_port);
    return QFile::exists(address().mid(5));
}

QString PulseServer::address() const
{
    switch (m_listen) {
    case Listen::OwnSocket:
        return "unix:" + m_dir.filePath("native");
    case Listen::RuntimeFolder:
        return "unix:" + m_dir.filePath("pulse/native");
    case Listen::Loopback:
        return QString("tcp:127.0.0.1:%1").arg(m_port);
    }
    return QString();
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
