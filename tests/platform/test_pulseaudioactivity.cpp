// PulseAudioActivitySource against a private pulseaudio server with a null
// sink, with pacat copies standing in for a video player and a meeting app.
#include "platform/desktopentryresolver.h"
#include "platform/linux/pulse/pulseaudioactivitysource.h"
#include "pulseserver.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

class PulseAudioActivityTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_server.isReady()); }

    bool waitFor(const PulseAudioActivitySource &source,
        const std::function<bool(const AudioActivitySnapshot &)> &until)
    {
        return QTest::qWaitFor([&] { return until(source.snapshot()); }, 15'000);
    }

    PulseServer m_server;
    DesktopEntryResolver m_noEntries {QStringList()};
};

TEST_F(PulseAudioActivityTest, RunningStreamsReportTheirApps)
{
    PulseAudioActivitySource source(m_noEntries, m_server.address());
    ASSERT_TRUE(waitFor(source, [](const auto &s) { return s.isSupported; }));
    EXPECT_TRUE(source.snapshot().usingInput.isEmpty());
    EXPECT_TRUE(source.snapshot().usingOutput.isEmpty());

    auto player = m_server.client("vlc", PulseServer::Direction::Playback);
    ASSERT_TRUE(player);
    ASSERT_TRUE(waitFor(source, [](const auto &s) { return s.usingOutput.contains("vlc"); }));
    EXPECT_FALSE(source.snapshot().usingInput.contains("vlc"));

    auto meeting = m_server.client("zoom", PulseServer::Direction::Record);
    ASSERT_TRUE(meeting);
    ASSERT_TRUE(waitFor(source, [](const auto &s) { return s.usingInput.contains("zoom"); }));
    EXPECT_FALSE(source.snapshot().usingOutput.contains("zoom"));

    player->stop();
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
    entry.write("[Desktop Entry]\nType=Application\nName=VLC media player\nExec=/usr/bin/vlc %U\n");
    entry.close();
    const DesktopEntryResolver resolver(QStringList {data.path()});

    auto player = m_server.client("vlc", PulseServer::Direction::Playback);
    ASSERT_TRUE(player);
    PulseAudioActivitySource observer(m_noEntries, m_server.address());
    ASSERT_TRUE(waitFor(observer, [](const auto &s) { return s.usingOutput.contains("vlc"); }));

    // A source started after the stream sees it from the initial listing.
    PulseAudioActivitySource source(resolver, m_server.address());
    ASSERT_TRUE(
        waitFor(source, [](const auto &s) { return s.usingOutput.contains("org.videolan.VLC"); }));
}

TEST_F(PulseAudioActivityTest, NoServerIsUnsupportedAndALostServerTooUntilItReturns)
{
    PulseAudioActivitySource nowhere(m_noEntries, "unix:/nonexistent/farlook/native");
    EXPECT_FALSE(nowhere.snapshot().isSupported);

    PulseAudioActivitySource source(m_noEntries, m_server.address());
    ASSERT_TRUE(waitFor(source, [](const auto &s) { return s.isSupported; }));
    auto player = m_server.client("vlc", PulseServer::Direction::Playback);
    ASSERT_TRUE(waitFor(source, [](const auto &s) { return s.usingOutput.contains("vlc"); }));
    m_server.stop();
    ASSERT_TRUE(waitFor(source, [](const auto &s) { return !s.isSupported; }));
    EXPECT_TRUE(source.snapshot().usingOutput.isEmpty());

    ASSERT_TRUE(m_server.start());
    EXPECT_TRUE(
        waitFor(source, [](const auto &s) { return s.isSupported; })); // its socket is watched
}

// Without a server the source looks again only after an hour, so a server
// found sooner was noticed arriving.
class PulseServerArrivalTest : public ::testing::TestWithParam<bool>
{
protected:
    static constexpr PulseRetrySchedule hourly {3'600'000, 0, 3'600'000, 3'600'000};
    DesktopEntryResolver m_noEntries {QStringList()};
};

// The default server, at the socket under $XDG_RUNTIME_DIR, in a folder the
// server makes (false) or that an earlier server left (true).
TEST_P(PulseServerArrivalTest, ALateServerAtTheDefaultSocketIsFoundAtOnce)
{
    PulseServer server(PulseServer::Listen::RuntimeFolder, PulseServer::Start::Later);
    ASSERT_TRUE(server.isReady());
    if (GetParam()) {
        ASSERT_TRUE(server.start());
        server.stop();
        ASSERT_TRUE(QDir(server.runtimeDir()).exists("pulse"));
    }
    // libpulse reads these at each try.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray pulseServer = qgetenv("PULSE_SERVER");
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_RUNTIME_DIR", runtime);
        if (!pulseServer.isNull())
            qputenv("PULSE_SERVER", pulseServer);
    });
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(server.runtimeDir()));
    qunsetenv("PULSE_SERVER");
    qunsetenv("PULSE_RUNTIME_PATH");
    PulseAudioActivitySource source(m_noEntries, QString(), hourly);
    EXPECT_FALSE(source.snapshot().isSupported);

    ASSERT_TRUE(server.start());
    EXPECT_TRUE(QTest::qWaitFor([&] { return source.snapshot().isSupported; }, 15'000));
}

INSTANTIATE_TEST_SUITE_P(FolderMadeOrLeft, PulseServerArrivalTest, ::testing::Bool());

// A server no folder tells of (here on a TCP port) is found by the tries
// alone: this one starts only after the quick try, the doubled ones and some
// at the longest delay.
TEST(PulseServerRetryTest, ABackedOffRetryStillFindsAServer)
{
    PulseServer server(PulseServer::Listen::Loopback, PulseServer::Start::Later);
    ASSERT_TRUE(server.isReady());
    const DesktopEntryResolver noEntries {QStringList()};
    PulseAudioActivitySource source(noEntries, server.address(), {20, 1, 100, 100});
    QTest::qWait(600);
    ASSERT_TRUE(server.start());
    EXPECT_TRUE(QTest::qWaitFor([&] { return source.snapshot().isSupported; }, 15'000));
}

} // namespace
