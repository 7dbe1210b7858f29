// SessionBusProbe and the start-up watchdog against a real dbus-daemon,
// running and stopped (SIGSTOP), and against addresses where nothing listens.
#include "app/sessionbusprobe.h"
#include "app/startupbuswatchdog.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::chrono_literals;
using Verdict = SessionBusProbe::Verdict;

namespace
{

class BusDaemon
{
public:
    BusDaemon()
    {
        m_process.start(QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1")});
        if (m_process.waitForStarted(10'000)) {
            while (!m_process.canReadLine() && m_process.waitForReadyRead(10'000)) { }
            m_address = m_process.readLine().trimmed();
        }
    }
    ~BusDaemon()
    {
        ::kill(pid_t(m_process.processId()), SIGCONT);
        m_process.kill();
        m_process.waitForFinished(10'000);
    }
    QByteArray address() const { return m_address; }
    void stop() { ::kill(pid_t(m_process.processId()), SIGSTOP); }

private:
    QProcess m_process;
    QByteArray m_address;
};

} // namespace

TEST(SessionBusProbe, TellsAStoppedDaemonFromARunningOneAndFromNone)
{
    BusDaemon daemon;
    ASSERT_FALSE(daemon.address().isEmpty());
    QTemporaryDir empty;
    const QByteArray nowhere = "unix:path=" + empty.filePath("bus").toUtf8();

    struct Case {
        const char *scenario;
        QByteArray address;
        Verdict expected;
    };
    const Case running[] = {
        {"running", daemon.address(), Verdict::answers},
        {"after an entry of another transport", "tcp:host=localhost,port=1;" + daemon.address(),
            Verdict::answers},
        {"nothing listens", nowhere, Verdict::unreachable},
        {"disabled", "disabled:", Verdict::notProbed},
        {"no address", "", Verdict::unreachable},
    };
    for (const Case &c : running)
        EXPECT_EQ(SessionBusProbe::probe(c.address, 500ms), c.expected) << c.scenario;

    daemon.stop();
    EXPECT_EQ(SessionBusProbe::probe(daemon.address(), 300ms), Verdict::silent);

    // The process then runs without the bus; an answering or absent one is kept.
    qputenv("DBUS_SESSION_BUS_ADDRESS", daemon.address());
    EXPECT_TRUE(SessionBusProbe::disableIfSilent(300ms));
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "disabled:");
    qputenv("DBUS_SESSION_BUS_ADDRESS", nowhere);
    EXPECT_FALSE(SessionBusProbe::disableIfSilent(300ms));
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), nowhere);
}

// The watchdog's cut: every connection of this process to the bus's socket,
// and none to another, ends, so a call waiting on it returns at once.
TEST(StartupBusWatchdog, CutsOnlyTheConnectionsToTheBus)
{
    QTemporaryDir folder;
    const auto listen = [&](const char *name) {
        const QByteArray path = folder.filePath(QString::fromLatin1(name)).toLocal8Bit();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(fd, 4), 0);
        const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        return std::pair {path, std::array {fd, client}};
    };
    const auto [busPath, bus] = listen("bus");
    const auto [otherPath, other] = listen("other");
    const auto ended = [](int fd) {
        pollfd p {fd, POLLIN, 0};
        char byte = 0;
        return ::poll(&p, 1, 0) == 1 && ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
    };

    EXPECT_EQ(StartupBusWatchdog::cutConnectionsTo(
                  SessionBusProbe::socketName("unix:path=" + busPath + ",guid=0")),
        1);
    EXPECT_TRUE(ended(bus[1]));
    EXPECT_FALSE(ended(other[1]));
    for (int fd : {bus[0], bus[1], other[0], other[1]})
        ::close(fd);
}

// A start held by a bus that went silent after the probe is let go within
// the bound; a start that finishes in time leaves every connection alone.
TEST(StartupBusWatchdog, LetsAStartHeldByASilentBusGo)
{
    BusDaemon daemon;
    ASSERT_FALSE(daemon.address().isEmpty());
    const QByteArray path = SessionBusProbe::socketName(daemon.address());
    const auto connectToBus = [&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        return fd;
    };
    const auto endedWithin = [](int fd, int ms) {
        pollfd p {fd, POLLIN, 0};
        char byte = 0;
        return ::poll(&p, 1, ms) == 1 && ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
    };

    const int kept = connectToBus();
    {
        StartupBusWatchdog watchdog(daemon.address(), 100ms, 100ms);
        watchdog.finish();
    }
    EXPECT_FALSE(endedWithin(kept, 300));

    daemon.stop();
    const int held = connectToBus();
    StartupBusWatchdog watchdog(daemon.address(), 100ms, 100ms);
    // Generous: only a cut ends the stream; the daemon never will.
    EXPECT_TRUE(endedWithin(held, 20'000));
    // A connection made after the cut is cut too.
    const int later = connectToBus();
    EXPECT_TRUE(endedWithin(later, 20'000));
    watchdog.finish();
    for (int fd : {kept, held, later})
        ::close(fd);
}
