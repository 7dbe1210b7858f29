// SmartPauseMonitor over a real sound server: pacat copies named after a
// listed video app and a listed meeting app. Tick time is driven by hand;
// only the sound server's own updates are waited for.
#include "engine/breakengine.h"
#include "engine/smartpausemonitor.h"
#include "platform/desktopentryresolver.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/faketicker.h"
#include "platform/fake/fakeworkspace.h"
#include "platform/linux/pulse/pulseaudioactivitysource.h"
#include "pulseserver.h"
#include "support/qtprinters.h"
#include "support/tempsettings.h"

#include <QTest>
#include <gtest/gtest.h>

namespace
{

// Drives a SmartPauseMonitor from a PulseAudioActivitySource that talks to the test's own sound
// server. The members are declared in the order they need: the server before the source that
// connects to its address, the resolver before the source that uses it, and the source before the
// monitor that reads from it.
class SmartPausePulseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test needs the sound server running and the source reporting that it can watch
        // streams, before any client starts.
        ASSERT_TRUE(m_server.isReady());
        ASSERT_TRUE(waitUntil([](const auto &s) { return s.isSupported; }));
    }

    bool waitUntil(const std::function<bool(const AudioActivitySnapshot &)> &condition)
    {
        // qWaitFor keeps processing events while it polls, which lets the source take in the
        // server's updates. It gives up after 15 s and returns false, which the ASSERTs turn into
        // failures.
        return QTest::qWaitFor([&] { return condition(m_audio.snapshot()); }, 15'000);
    }

    TempSettings m_settings;
    PulseServer m_server;
    DesktopEntryResolver m_resolver {QStringList()};
    PulseAudioActivitySource m_audio {
        m_resolver, PulseAudioActivitySource::defaultRetryInterval, m_server.address()};
    FakeWorkspace m_workspace;
    SmartPauseMonitor m_monitor {m_workspace, &m_audio};
    // A fixed UTC time that the tests move forward by hand in place of a clock.
    QDateTime m_now = QDateTime(QDate(2026, 12, 14), QTime(10, 0), Qt::UTC);
};

TEST_F(SmartPausePulseTest, ListedAppsUsingSoundPauseAndSettleTwentySecondsAfterTheyStop)
{
    struct Case {
        const char *app; // in the built-in list of its kind
        PulseServer::Direction direction;
        SmartPauseKind::Value kind;
    };
    // A playback stream should be seen as video and a recording stream as a meeting, each from an
    // app in the built-in list for its kind.
    const Case cases[] = {
        {"vlc", PulseServer::Direction::Playback, SmartPauseKind::video},
        {"zoom", PulseServer::Direction::Record, SmartPauseKind::meetings},
    };
    for (const Case &c : cases) {
        auto client = m_server.client(c.app, c.direction);
        ASSERT_TRUE(client);
        ASSERT_TRUE(waitUntil(
            [&](const auto &s) { return (s.usingInput + s.usingOutput).contains(c.app); }));
        // Moving on 5 s makes sure the monitor takes a new audio snapshot, since it reads audio at
        // most every 5 s of tick time.
        m_now = m_now.addSecs(5);
        EXPECT_EQ(m_monitor.sample(m_now), c.kind) << c.app;
        EXPECT_EQ(m_monitor.activeAppNameText(), c.app); // not a running app: named by its id
        EXPECT_FALSE(m_monitor.hasSettled(m_now));

        // The monitor and m_now carry over into the next case, so each case must end with the
        // stream stopped and the monitor settled.
        client->stop();
        ASSERT_TRUE(
            waitUntil([&](const auto &s) { return (s.usingInput + s.usingOutput).isEmpty(); }));
        m_now = m_now.addSecs(5);
        EXPECT_EQ(m_monitor.sample(m_now), std::nullopt) << c.app;
        // Settling comes 20 s after the first clear sample: it is still unsettled at 19 s and
        // settled at 20 s.
        EXPECT_FALSE(m_monitor.hasSettled(m_now.addSecs(19))) << c.app;
        EXPECT_TRUE(m_monitor.hasSettled(m_now.addSecs(20))) << c.app;
    }
}

TEST_F(SmartPausePulseTest, AnUnlistedAppUsingSoundIsNothing)
{
    auto client = m_server.client("mpv-but-unlisted", PulseServer::Direction::Playback);
    ASSERT_TRUE(client);
    // The unlisted stream is seen by the source but matches no list, so the sample finds nothing
    // while the probe still counts as supported.
    ASSERT_TRUE(waitUntil([](const auto &s) { return !s.usingOutput.isEmpty(); }));
    EXPECT_EQ(m_monitor.sample(m_now), std::nullopt);
    EXPECT_TRUE(m_monitor.audioProbeSupported());
}

TEST_F(SmartPausePulseTest, ChromePlayingSoundPausesTheTimerForVideo)
{
    // Chrome's stream names its program "chrome", its window and the video
    // list say "google-chrome": the resolver must bring them together.
    FakeClock clock;
    // The engine gets fake time and ticks but the real audio source, so only the sound server's
    // update is waited for.
    FakeTicker ticker;
    BreakEngineServices services;
    services.clock = &clock;
    services.ticker = &ticker;
    services.workspace = &m_workspace;
    services.audio = &m_audio;
    BreakEngine engine(services);
    engine.start();

    auto chrome = m_server.client("chrome", PulseServer::Direction::Playback);
    ASSERT_TRUE(chrome);
    // The wait checks for the resolved name in the snapshot, not the stream's own program name.
    ASSERT_TRUE(waitUntil([](const auto &s) { return s.usingOutput.contains("google-chrome"); }));
    // Moving the clock on before the tick gives the engine a time later than its start to act on.
    clock.advance(1);
    engine.tick(clock.now());
    EXPECT_EQ(engine.state(), BreakState::paused(PauseReason::videoPlayback));
    EXPECT_EQ(engine.smartPause()->activeAppNameText(), "google-chrome");
}

} // namespace
