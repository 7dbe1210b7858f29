/*
 * Checks SmartPauseMonitor against a fake workspace and a fake audio source. Each sample(now) runs
 * the detectors: meetings need an app in the input set, video an app in the output set, screen
 * sharing a named running capture app, and focus apps the frontmost app when switched on. Meetings
 * win over video, and video wins over focus apps. When the audio probe is unsupported, a listed
 * app in front stands in for sound. Audio snapshots are taken at most every 5 s of tick time, and
 * after detection stops the monitor settles 20 s after the first clear sample. Setting the clock
 * back restarts both timings. Logs and change signals fire only when something changes.
 */
#include "config/settingskeys.h"
#include "engine/smartpausemonitor.h"
#include "leveledlogcapture.h"
#include "platform/fake/fakeaudioactivitysource.h"
#include "platform/fake/fakeworkspace.h"
#include "support/qtprinters.h"
#include "support/tempsettings.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace
{

// Running apps from the built-in lists, plus an unlisted editor and a capture app, as seen by the
// workspace.
const RunningApp zoom {"zoom", "Zoom", 101};
const RunningApp firefox {"firefox-esr", "Firefox ESR", 102};
const RunningApp vlc {"vlc", "VLC media player", 103};
const RunningApp editor {"org.gnome.TextEditor", "Text Editor", 104};
const RunningApp screenshot {"org.gnome.Screenshot", "Screenshot", 105};

// Builds a UTC time on one fixed day from an "HH:mm:ss" string, so the tests can write times only.
QDateTime at(const char *time)
{
    return QDateTime(QDate(2026, 12, 14), QTime::fromString(time, "HH:mm:ss"), Qt::UTC);
}

// A snapshot whose probe is supported, built from the apps using input and output.
AudioActivitySnapshot audio(QSet<QString> input, QSet<QString> output)
{
    return {std::move(input), std::move(output), true};
}

const AudioActivitySnapshot silence = audio({}, {});
// Empty sets with the probe unsupported, which makes the monitor judge video and meetings by the
// frontmost app.
const AudioActivitySnapshot noProbe {{}, {}, false};

class SmartPauseMonitorTest : public ::testing::Test
{
protected:
    TempSettings m_settings;
    FakeWorkspace m_workspace;
    FakeAudioActivitySource m_audio;
    // The monitor keeps references to the fixture's workspace and audio source, so those two are
    // declared before it.
    SmartPauseMonitor m_monitor {m_workspace, &m_audio};
};

TEST_F(SmartPauseMonitorTest, DetectorsRunInOrderWithTheirSwitchesAndLists)
{
    struct Case {
        const char *scenario;
        QVariantMap settings;
        AudioActivitySnapshot audio;
        std::optional<RunningApp> front;
        QList<RunningApp> running;
        std::optional<SmartPauseKind::Value> kind;
        QString name;
    };
    const QVariantMap focusOn {{SettingsKeys::smartPauseFocusApps.name, true},
        {SettingsKeys::focusAppBundleIDs.name, QStringList {"org.gnome.TextEditor"}}};
    // Rows to note: an app that is not running is named by its id; with a working probe, a silent
    // listed app in front counts for nothing; a capture app with an empty name is not detected; a
    // stored meeting list replaces the built-in one rather than adding to it; and turning video
    // off lets the check go on to screen sharing.
    const Case cases[] = {
        {"meeting wins over video", {}, audio({"zoom"}, {"firefox-esr"}), firefox, {zoom, firefox},
            SmartPauseKind::meetings, "Zoom"},
        {"video app playing", {}, audio({}, {"vlc"}), editor, {vlc, editor}, SmartPauseKind::video,
            "VLC media player"},
        {"app not running is named by its id", {}, audio({}, {"vlc"}), std::nullopt, {},
            SmartPauseKind::video, "vlc"},
        {"meeting app only playing sound is no meeting", {}, audio({}, {"zoom"}), zoom, {zoom},
            std::nullopt, ""},
        {"with the probe, a silent listed app in front is nothing", {}, silence, firefox, {firefox},
            std::nullopt, ""},
        {"without the probe, a video app in front", {}, noProbe, firefox, {firefox},
            SmartPauseKind::video, "Firefox ESR"},
        {"without the probe, a meeting app in front", {}, noProbe, zoom, {zoom},
            SmartPauseKind::meetings, "Zoom"},
        {"capture app in the background", {}, silence, editor, {editor, screenshot},
            SmartPauseKind::screenSharing, "Screenshot"},
        {"capture app without a name", {}, silence, editor,
            {RunningApp {"org.gnome.Screenshot", "", 9}}, std::nullopt, ""},
        {"meetings switched off", {{SettingsKeys::smartPauseMeetings.name, false}},
            audio({"zoom"}, {}), zoom, {zoom}, std::nullopt, ""},
        {"video switched off falls through to capture",
            {{SettingsKeys::smartPauseVideo.name, false}}, audio({}, {"vlc"}), vlc,
            {vlc, screenshot}, SmartPauseKind::screenSharing, "Screenshot"},
        {"stored meeting list replaces the built-in one",
            {{SettingsKeys::meetingAppBundleIDs.name, QStringList {"org.jitsi.jitsi-meet"}}},
            audio({"zoom"}, {}), zoom, {zoom}, std::nullopt, ""},
        {"focus apps off by default",
            {{SettingsKeys::focusAppBundleIDs.name, QStringList {"org.gnome.TextEditor"}}}, silence,
            editor, {editor}, std::nullopt, ""},
        {"focus app in front", focusOn, silence, editor, {editor}, SmartPauseKind::focusApps,
            "Text Editor"},
        {"focus app in front but video playing", focusOn, audio({}, {"vlc"}), editor, {editor, vlc},
            SmartPauseKind::video, "VLC media player"},
    };
    QDateTime now = at("10:00:00");
    for (const Case &c : cases) {
        // A TempSettings for each row drops the previous row's switches and lists before this
        // row's raw values are written.
        TempSettings settings;
        for (auto it = c.settings.begin(); it != c.settings.end(); ++it)
            Settings::setRawValue(it.key(), it.value());
        m_audio.setSnapshot(c.audio);
        m_workspace.setFrontmost(c.front);
        m_workspace.setRunning(c.running);
        // The 10 s step is more than the 5 s snapshot spacing, so each row's snapshot is read on
        // its own sample.
        now = now.addSecs(10); // each row gets a fresh audio snapshot
        EXPECT_EQ(m_monitor.sample(now), c.kind) << c.scenario;
        EXPECT_EQ(m_monitor.activeKind(), c.kind) << c.scenario;
        EXPECT_EQ(m_monitor.activeAppNameText(), c.name) << c.scenario;
        // The probe state reported follows the isSupported flag of the snapshot just read.
        EXPECT_EQ(m_monitor.audioProbeSupported(), c.audio.isSupported) << c.scenario;
    }
}

TEST_F(SmartPauseMonitorTest, SettlesTwentySecondsAfterTheFirstClearSample)
{
    // A monitor that has never detected anything counts as settled.
    EXPECT_TRUE(m_monitor.hasSettled(at("09:59:00"))); // nothing ever detected
    m_workspace.setRunning({vlc});
    m_audio.setSnapshot(audio({}, {"vlc"}));
    ASSERT_EQ(m_monitor.sample(at("10:00:00")), SmartPauseKind::video);
    EXPECT_FALSE(m_monitor.hasSettled(at("10:00:00")));

    // The silence is not seen until the next snapshot at 10:00:05, so the 20 s start from there
    // and settling comes at 10:00:25, not 10:00:21.
    m_audio.setSnapshot(silence);
    // The snapshot is at most every 5 s: the stop is seen at 10:00:05.
    for (QDateTime t = at("10:00:01"); t <= at("10:00:30"); t = t.addSecs(1))
        m_monitor.sample(t);
    EXPECT_FALSE(m_monitor.hasSettled(at("10:00:24")));
    EXPECT_TRUE(m_monitor.hasSettled(at("10:00:25")));
}

TEST_F(SmartPauseMonitorTest, HysteresisBoundaryAndRestartOnANewDetection)
{
    // Capture apps come from the workspace, which is not held to the 5 s audio spacing, so the
    // clear sample at 10:00:01 starts the clear stretch.
    m_workspace.setRunning({screenshot}); // capture is checked on every sample
    m_monitor.sample(at("10:00:00"));
    m_workspace.setRunning({});
    m_monitor.sample(at("10:00:01"));
    m_monitor.sample(at("10:00:10")); // a later clear sample keeps the stretch's start
    EXPECT_FALSE(m_monitor.hasSettled(at("10:00:20")));
    // Settled 20 s after 10:00:01: false at 10:00:20, true at 10:00:21.
    EXPECT_TRUE(m_monitor.hasSettled(at("10:00:21")));

    m_workspace.setRunning({screenshot});
    m_monitor.sample(at("10:00:30"));
    // A new detection resets the stretch, and with no clear sample since then the monitor stays
    // unsettled no matter how much later it is asked.
    EXPECT_FALSE(m_monitor.hasSettled(at("10:01:00")));
    m_workspace.setRunning({});
    m_monitor.sample(at("10:00:31"));
    EXPECT_FALSE(m_monitor.hasSettled(at("10:00:50")));
    EXPECT_TRUE(m_monitor.hasSettled(at("10:00:51")));
}

TEST_F(SmartPauseMonitorTest, AudioIsReadAtMostEveryFiveSecondsOfTickTime)
{
    // Twelve samples one second apart, from 10:00:00 to 10:00:11.
    for (QDateTime t = at("10:00:00"); t < at("10:00:12"); t = t.addSecs(1))
        m_monitor.sample(t);
    EXPECT_EQ(m_audio.reads(), 3); // 10:00:00, :05, :10
}

TEST_F(SmartPauseMonitorTest, ClockSetBackDoesNotFreezeTheSnapshotOrTheSettling)
{
    m_workspace.setRunning({vlc});
    m_audio.setSnapshot(audio({}, {"vlc"}));
    ASSERT_EQ(m_monitor.sample(at("12:00:00")), SmartPauseKind::video);

    // The film stops and the clock is set back an hour: the next sample reads
    // the audio at once instead of waiting until 12:00:05.
    m_audio.setSnapshot(silence);
    // A time earlier than the last snapshot counts as due, so the silence is read here and the
    // result clears.
    EXPECT_EQ(m_monitor.sample(at("11:00:00")), std::nullopt);
    EXPECT_EQ(m_audio.reads(), 2);
    m_monitor.sample(at("11:00:01"));
    EXPECT_EQ(m_audio.reads(), 2); // and then keeps its 5 s spacing
    // The clear stretch began at 11:00:00, the time after the set-back, so 11:00:20 is exactly 20
    // s on.
    EXPECT_TRUE(m_monitor.hasSettled(at("11:00:20")));
}

TEST_F(SmartPauseMonitorTest, ClockSetBackDuringTheClearStretchRestartsIt)
{
    m_workspace.setRunning({screenshot});
    m_monitor.sample(at("12:00:00"));
    m_workspace.setRunning({});
    m_monitor.sample(at("12:00:10")); // clear since 12:00:10
    // Without a restart the stretch would still start at 12:00:10, and the monitor would stay
    // unsettled for over an hour of clock time. The restart puts the start at 11:59:00, which
    // gives the 19 s and 20 s checks below.
    m_monitor.sample(at("11:59:00")); // clock set back
    EXPECT_FALSE(m_monitor.hasSettled(at("11:59:19")));
    EXPECT_TRUE(m_monitor.hasSettled(at("11:59:20")));
}

TEST_F(SmartPauseMonitorTest, LogsAndNotifiesOnlyChanges)
{
    LeveledLogCapture log("org.farlook.Farlook.SmartPause");
    QSignalSpy kindChanged(&m_monitor, &SmartPauseMonitor::activeKindChanged);
    QSignalSpy nameChanged(&m_monitor, &SmartPauseMonitor::activeAppNameChanged);
    QSignalSpy probeChanged(&m_monitor, &SmartPauseMonitor::audioProbeSupportedChanged);

    // The first sample finds nothing, the same as the initial state, so it adds no log line and no
    // signal.
    m_monitor.sample(at("10:00:00")); // nothing: no change from the initial state
    m_audio.setSnapshot(audio({}, {"vlc"}));
    m_monitor.sample(at("10:00:05"));
    m_monitor.sample(at("10:00:06")); // same kind again
    m_audio.setSnapshot(silence);
    m_monitor.sample(at("10:00:10"));

    // Detection and clearing each give one log line and one signal per kind and per name. The
    // unchanged sample at 10:00:06 adds nothing.
    EXPECT_EQ(log.texts(), (QStringList {"smart pause video", "smart pause clear"}));
    EXPECT_EQ(kindChanged.size(), 2);
    EXPECT_EQ(nameChanged.size(), 2);
    EXPECT_EQ(probeChanged.size(), 0);
    // After clearing, the kind's raw value is the empty string.
    EXPECT_EQ(m_monitor.activeKindRawValue(), "");

    // Only the loss of the probe changes its supported flag, so this sample fires its first
    // signal.
    m_audio.setSnapshot(noProbe);
    m_monitor.sample(at("10:00:15"));
    EXPECT_EQ(probeChanged.size(), 1);
    EXPECT_FALSE(m_monitor.audioProbeSupported());
}

TEST(SmartPauseMonitor, NoAudioSourceMeansNoProbe)
{
    TempSettings settings;
    FakeWorkspace workspace;
    workspace.setFrontmost(firefox);
    SmartPauseMonitor monitor(workspace, nullptr);
    // Before any sample, the probe counts as supported. With no source, the first sample marks it
    // unsupported and the frontmost listed browser counts as video.
    EXPECT_TRUE(monitor.audioProbeSupported()); // until the first snapshot
    EXPECT_EQ(monitor.sample(at("10:00:00")), SmartPauseKind::video);
    EXPECT_FALSE(monitor.audioProbeSupported());
}

} // namespace
