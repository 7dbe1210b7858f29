// PulseAudioActivitySource against a private pulseaudio server with a null
// sink, with pacat copies standing in for a video player and a meeting app.
#include "platform/desktopentryresolver.h"
#include "platform/linux/pulse/pulseaudioactivitysource.h"
#include "pulseserver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

using namespace std::chrono_literals;
// The production retry interval, used in tests that never need to wait for a retry.
constexpr auto kDefault = PulseAudioActivitySource::defaultRetryInterval;
// Short enough that a test waiting for a retry waits for the server, not the clock.
constexpr auto kQuickRetry = 200ms;

class PulseAudioActivityTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_server.isReady()); }

    // snapshot() changes only as the server's events are handled, so the event loop runs between
    // checks for up to 15 seconds.
    bool waitFor(const PulseAudioActivitySource &source,
        const std::function<bool(const AudioActivitySnapshot &)> &until)
    {
        return QTest::qWaitFor([&] { return until(source.snapshot()); }, 15'000);
    }

    PulseServer m_server;
    // With no folders to search, streams are reported under the client's own name, as the "vlc"
    // and "zoom" checks show.
    DesktopEntryResolver m_noEntries {QStringList()};
};

TEST_F(PulseAudioActivityTest, RunningStreamsReportTheirApps)
{
    PulseAudioActivitySource source(m_noEntries, kDefault, m_server.address());
    // Supported only once the connection to the server is up, so the test waits for that first.
    ASSERT_TRUE(waitFor(source, [](const auto &s) { return s.isSupported; }));
    EXPECT_TRUE(source.snapshot().usingInput.isEmpty());
    EXPECT_TRUE(source.snapshot().usingOutput.isEmpty());

    auto player = m_server.client("vlc", PulseServer::Direction::Playback);
    ASSERT_TRUE(player);
    ASSERT_TRUE(waitFor(source, [](const auto &s) { return s.usingOutput.contains("vlc"); }));
    // A playback stream counts only as output, and a recording stream only as input.
    EXPECT_FALSE(source.snapshot().usingInput.contains("vlc"));

    auto meeting = m_server.client("zoom", PulseServer::Direction::Record);
    ASSERT_TRUE(meeting);
    ASSERT_TRUE(waitFor(source, [](const auto &s) { return s.usingInput.contains("zoom"); }));
    EXPECT_FALSE(source.snapshot().usingOutput.contains("zoom"));

    player->stop();
    // Stopping one client removes only that client's stream; the other keeps its entry.
    ASSERT_TRUE(waitFor(source, [](const auto &s) { return !s.usingOutput.contains("vlc"); }));
    EXPECT_TRUE(source.snapshot().usingInput.contains("zoom"));
    meeting->stop();
    ASSERT_TRUE(waitFor(source, [](const auto &s) { return s.usingInput.isEmpty(); }));
}

TEST_F(PulseAudioActivityTest, StreamsAlreadyRunningAndDesktopEntriesResolveIds)
{
    QTemporaryDir data;
    QDir().mkpath(data.filePath("applications"));
    QFile entry(data.filePath("applications/org.videolan.VLC.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // The entry's Exec runs /usr/bin/vlc, so a client named vlc resolves to the entry's id, the
    // file name without .desktop.
    entry.write("[Desktop Entry]\nType=Application\nName=VLC media player\nExec=/usr/bin/vlc %U\n");
    entry.close();
    const DesktopEntryResolver resolver(QStringList {data.path()});

    auto player = m_server.client("vlc", PulseServer::Direction::Playback);
    ASSERT_TRUE(player);
    // An observer with no entries is used as a barrier: once it sees the stream, the stream is
    // running before the resolving source is created.
    PulseAudioActivitySource observer(m_noEntries, kDefault, m_server.address());
    ASSERT_TRUE(waitFor(observer, [](const auto &s) { return s.usingOutput.contains("vlc"); }));

    // A source started after the stream sees it from the initial listing.
    PulseAudioActivitySource source(resolver, kDefault, m_server.address());
    ASSERT_TRUE(
        waitFor(source, [](const auto &s) { return s.usingOutput.contains("org.videolan.VLC"); }));
}

TEST_F(PulseAudioActivityTest, NoServerIsUnsupportedAndALostServerTooUntilItReturns)
{
    PulseAudioActivitySource nowhere(m_noEntries, kDefault, "unix:/nonexistent/farlook/native");
    // Checked straight after construction, with no waiting, at an address where no server exists.
    EXPECT_FALSE(nowhere.snapshot().isSupported);

    // The short retry interval lets the reconnect after the restart happen well inside the wait.
    PulseAudioActivitySource source(m_noEntries, kQuickRetry, m_server.address());
    ASSERT_TRUE(waitFor(source, [](const auto &s) { return s.isSupported; }));
    auto player = m_server.client("vlc", PulseServer::Direction::Playback);
    ASSERT_TRUE(waitFor(source, [](const auto &s) { return s.usingOutput.contains("vlc"); }));
    m_server.stop();
    ASSERT_TRUE(waitFor(source, [](const auto &s) { return !s.isSupported; }));
    // Losing the server also clears the streams reported from it.
    EXPECT_TRUE(source.snapshot().usingOutput.isEmpty());

    ASSERT_TRUE(m_server.start());
    EXPECT_TRUE(waitFor(source, [](const auto &s) { return s.isSupported; }));
}

// Where libpulse itself learns of the server, when none is named to the source.
enum class Announced { RuntimeFolder, EnvironmentVariable, ClientConf };

// A server that starts after the first tries failed, found at a later try:
// libpulse looks for it again each time, where every client of the session
// would look.
class PulseServerLookupTest : public ::testing::TestWithParam<Announced>
{
protected:
    // libpulse reads these at each try.
    static constexpr const char *variables[]
        = {"XDG_RUNTIME_DIR", "PULSE_SERVER", "PULSE_RUNTIME_PATH", "PULSE_CLIENTCONFIG"};

    void SetUp() override
    {
        // All values are saved before any is cleared, so TearDown can put each one back.
        for (const char *name : variables)
            m_saved.append(qgetenv(name));
        for (const char *name : variables)
            qunsetenv(name);
    }
    void TearDown() override
    {
        for (qsizetype i = 0; i < m_saved.size(); ++i) {
            // qgetenv gives a null array for an unset variable and an empty one for a variable set
            // to "". Only the null case is unset again.
            if (m_saved[i].isNull())
                qunsetenv(variables[i]);
            else
                qputenv(variables[i], m_saved[i]);
        }
    }

    QByteArrayList m_saved;
    DesktopEntryResolver m_noEntries {QStringList()};
};

TEST_P(PulseServerLookupTest, ALateServerIsFoundAtTheNextTry)
{
    const Announced announced = GetParam();
    // Only the runtime-folder case listens in the runtime folder; the others use a loopback
    // address that has to be passed on explicitly.
    PulseServer server(announced == Announced::RuntimeFolder ? PulseServer::Listen::RuntimeFolder
                                                             : PulseServer::Listen::Loopback,
        PulseServer::Start::Later);
    ASSERT_TRUE(server.isReady());
    QTemporaryDir elsewhere;
    switch (announced) {
    case Announced::RuntimeFolder:
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(server.runtimeDir()));
        break;
    case Announced::EnvironmentVariable:
        // XDG_RUNTIME_DIR points at an empty folder, so only PULSE_SERVER can lead libpulse to the
        // server.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(elsewhere.path()));
        qputenv("PULSE_SERVER", server.address().toUtf8());
        break;
    case Announced::ClientConf: {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(elsewhere.path()));
        QFile conf(elsewhere.filePath("client.conf"));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("default-server = " + server.address().toUtf8() + "\n");
        conf.close();
        // PULSE_CLIENTCONFIG points libpulse at the file, whose default-server line names the
        // server.
        qputenv("PULSE_CLIENTCONFIG", QFile::encodeName(conf.fileName()));
        break;
    }
    }
    // No address is given, so libpulse's own lookup decides where to connect.
    PulseAudioActivitySource source(m_noEntries, kQuickRetry);
    // The server has not been started yet, so the first try fails.
    EXPECT_FALSE(source.snapshot().isSupported);

    ASSERT_TRUE(server.start());
    EXPECT_TRUE(QTest::qWaitFor([&] { return source.snapshot().isSupported; }, 15'000));
}

INSTANTIATE_TEST_SUITE_P(Announced, PulseServerLookupTest,
    ::testing::Values(
        Announced::RuntimeFolder, Announced::EnvironmentVariable, Announced::ClientConf),
    [](const auto &info) {
        // The returned names become parts of the test names.
        switch (info.param) {
        case Announced::RuntimeFolder:
            return "RuntimeFolder";
        case Announced::EnvironmentVariable:
            return "EnvironmentVariable";
        case Announced::ClientConf:
            return "ClientConf";
        }
        // Reached only for a value outside the three listed ones.
        return "";
    });

} // namespace
