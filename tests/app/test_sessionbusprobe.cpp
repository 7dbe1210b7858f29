// SessionBusProbe and the SessionBusConnector against a real dbus-daemon,
// running and stopped (SIGSTOP), and against addresses where nothing listens.
#include "app/sessionbusconnector.h"
#include "app/sessionbusprobe.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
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
    void resume() { ::kill(pid_t(m_process.processId()), SIGCONT); }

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

    // Qt's own users are kept from a silent daemon; an answering or absent
    // one is left to them.
    qputenv("DBUS_SESSION_BUS_ADDRESS", nowhere);
    EXPECT_EQ(SessionBusConnector::probeBeforeStart(300ms).verdict, Verdict::unreachable);
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), nowhere);
    qputenv("DBUS_SESSION_BUS_ADDRESS", daemon.address());
    const SessionBusConnector::Probe silent = SessionBusConnector::probeBeforeStart(300ms);
    EXPECT_EQ(silent.verdict, Verdict::silent);
    EXPECT_EQ(silent.address, daemon.address());
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "disabled:");
}

// A daemon silent at the start holds nothing up: the start goes on within
// the bound without a connection, Qt's own is settled as absent, the address
// is back for the processes the app starts, and the connection comes once
// the daemon answers.
TEST(SessionBusConnector, GoesOnWithoutASilentDaemonAndConnectsOnceItAnswers)
{
    BusDaemon daemon;
    ASSERT_FALSE(daemon.address().isEmpty());
    daemon.stop();
    qputenv("DBUS_SESSION_BUS_ADDRESS", daemon.address());
    SessionBusConnector connector(SessionBusConnector::probeBeforeStart(300ms));
    QSignalSpy connected(&connector, &SessionBusConnector::connected);

    QElapsedTimer started;
    started.start();
    connector.start(1000ms);
    EXPECT_LT(started.elapsed(), 1500);
    EXPECT_FALSE(connector.connection().isConnected());
    EXPECT_TRUE(connector.isQtConnectionSettled());
    EXPECT_FALSE(QDBusConnection::sessionBus().isConnected());
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), daemon.address());

    daemon.resume();
    ASSERT_TRUE(connected.wait(20'000));
    EXPECT_TRUE(connector.connection().isConnected());
    EXPECT_EQ(connected.size(), 1);
}
