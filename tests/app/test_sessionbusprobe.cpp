// SessionBusProbe against a real dbus-daemon, running and stopped (SIGSTOP),
// and against addresses where nothing listens.
#include "app/sessionbusprobe.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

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
