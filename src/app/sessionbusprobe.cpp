/*
 * Tells, within a time bound, whether the D-Bus daemon behind a session address answers. The
 * address is parsed for its first unix socket, which is connected to without blocking. A nul
 * credentials byte and an AUTH EXTERNAL line follow, and the probe waits for any reply. The
 * verdict is answers on a reply, silent when the deadline passes first, and unreachable when
 * nothing listens or the address is unusable. It is notProbed when only other transports are
 * listed or no socket can be made.
 */
#include "app/sessionbusprobe.h"

#include <QByteArrayList>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace
{

struct UnixAddress {
    QByteArray path;
    bool isAbstract = false;
};

// The first unix:path= or unix:abstract= entry of a D-Bus address list.
std::optional<UnixAddress> firstUnixSocket(const QByteArray &address, bool *otherTransport)
{
    *otherTransport = false;
    // Entries are separated by ';' and read as transport:key=value,…; the first unix entry with a
    // path or abstract key wins, and a unix entry with neither is skipped. For
    // "tcp:host=x;unix:path=%2Frun%2Fbus" the result is path "/run/bus", and otherTransport is
    // set.
    for (const QByteArray &entry : address.split(';')) {
        const qsizetype colon = entry.indexOf(':');
        if (colon <= 0)
            continue;
        if (entry.left(colon) != "unix") {
            *otherTransport = true;
            continue;
        }
        for (const QByteArray &pair : entry.mid(colon + 1).split(',')) {
            const qsizetype equals = pair.indexOf('=');
            if (equals <= 0)
                continue;
            const QByteArray key = pair.left(equals);
            const QByteArray value = QByteArray::fromPercentEncoding(pair.mid(equals + 1));
            if (key == "path")
                return UnixAddress {value, false};
            if (key == "abstract")
                return UnixAddress {value, true};
        }
    }
    return std::nullopt;
}

qint64 monotonicMs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

class Socket
{
public:
    Socket()
        : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0))
    {
    }
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Waits for `events` on `fd` until `deadline` (monotonic ms); false on timeout.
bool waitFor(int fd, short events, qint64 deadline)
{
    for (;;) {
        // The time left is recomputed on every turn, so a poll interrupted by a signal (EINTR) is
        // retried without going past the one deadline.
        const qint64 left = deadline - monotonicMs();
        if (left <= 0)
            return false;
        pollfd p {fd, events, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

} // namespace

SessionBusProbe::Verdict SessionBusProbe::probe(
    const QByteArray &address, std::chrono::milliseconds bound)
{
    bool otherTransport = false;
    const std::optional<UnixAddress> unix = firstUnixSocket(address, &otherTransport);
    if (!unix)
        return otherTransport ? Verdict::notProbed : Verdict::unreachable;
    sockaddr_un name {};
    name.sun_family = AF_UNIX;
    // An abstract name starts with a nul byte in sun_path, hence offset 1 and no trailing nul in
    // the length. A path name counts its terminating nul, so "/run/bus" (8 bytes) gives
    // offsetof(sun_path) + 9.
    const qsizetype offset = unix->isAbstract ? 1 : 0;
    if (unix->path.isEmpty() || unix->path.size() + offset >= qsizetype(sizeof name.sun_path))
        return Verdict::unreachable;
    std::memcpy(name.sun_path + offset, unix->path.constData(), size_t(unix->path.size()));
    const auto length = socklen_t(
        offsetof(sockaddr_un, sun_path) + offset + unix->path.size() + (unix->isAbstract ? 0 : 1));

    const qint64 deadline = monotonicMs() + bound.count();
    Socket socket;
    if (socket.fd() < 0)
        return Verdict::notProbed;
    // A pending connect (EINPROGRESS or EAGAIN) is waited for until the socket is writable. Any
    // other error, such as a missing file or no listener, means nothing is there.
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr *>(&name), length) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN)
            return Verdict::unreachable;
        if (!waitFor(socket.fd(), POLLOUT, deadline))
            return Verdict::silent;
    }
    // The credentials byte, then the first authentication line; the daemon
    // answers it (OK or REJECTED) at once when it runs.
    const QByteArray hello = QByteArray(1, '\0') + "AUTH EXTERNAL "
        + QByteArray::number(uint(::getuid())).toHex() + "\r\n";
    // The uid is written as decimal text and then hex-encoded, so uid 1000 sends "AUTH EXTERNAL
    // 31303030\r\n". MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE, and a short send
    // counts as unreachable.
    const ssize_t sent = ::send(socket.fd(), hello.constData(), size_t(hello.size()), MSG_NOSIGNAL);
    if (sent != ssize_t(hello.size()))
        return Verdict::unreachable;
    // The same deadline covers both the connect and the reply, so the whole probe stays within
    // bound.
    if (!waitFor(socket.fd(), POLLIN, deadline))
        return Verdict::silent;
    char answer[64];
    const ssize_t received = ::recv(socket.fd(), answer, sizeof answer, 0);
    // Any bytes count as an answer, REJECTED included; a closed connection (0) or an error means
    // unreachable.
    return received > 0 ? Verdict::answers : Verdict::unreachable;
}

QByteArray SessionBusProbe::sessionAddress()
{
    QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Unset, libdbus looks for the user bus in the runtime folder.
    if (address.isEmpty() && qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        address = "unix:path=" + qgetenv("XDG_RUNTIME_DIR") + "/bus";
    // Empty when neither variable is set; probeBeforeStart then skips the probe.
    return address;
}
