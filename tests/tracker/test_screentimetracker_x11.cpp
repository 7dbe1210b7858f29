// Runs inside tests/support/with-two-monitors.sh: monitors "L" (+0+0) and
// "R" (+1920+0) on one X server, windows carrying EWMH properties.
#include "engine/breakstate.h"
#include "engine/idlemonitor.h"
#include "fakescreentimestore.h"
#include "platform/fake/fakedisplaypower.h"
#include "platform/fake/fakeidlesource.h"
#include "platform/fake/fakeworkspace.h"
#include "platform/linux/x11-display/x11displaylayout.h"
#include "platform/linux/x11/x11connection.h"
#include "qtprinters.h"
#include "tempsettings.h"
#include "tracker/screentimetracker.h"
#include "x11qtevents.h"
#include "x11testwindows.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

TEST(ScreenTimeTrackerOnX11, CreditsTheAppAndTheMonitorShowingItsWindow)
{
    // Without an X display there is no server to make windows on, so the test is skipped rather
    // than failed.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "run through tests/support/with-two-monitors.sh";
    TempSettings settings;
    X11TestWindows windows;
    X11Connection x;
    X11DisplayLayout layout(x);
    ASSERT_TRUE(windows.isConnected());
    ASSERT_TRUE(layout.isConnected());

    // Monitor ids are keyed by the names the script gives, "L" and "R", so the checks at the end
    // can look up which monitor each app should be credited to.
    QHash<QString, qint64> monitorIds;
    for (const DisplayInfo &display : layout.displays())
        monitorIds.insert(display.name, display.id);
    ASSERT_EQ(monitorIds.size(), 2);

    const RunningApp editor {"org.gnome.TextEditor", "Text Editor", 5100};
    const RunningApp terminal {"org.gnome.Terminal", "Terminal", 5200};
    // The editor window at x 200 lies on L, which spans 0 to 1920; the terminal at x 2200 lies on
    // R, which starts at 1920.
    const auto editorWindow = windows.create({.pid = editor.pid, .bounds = {200, 200, 900, 600}});
    const auto terminalWindow
        = windows.create({.pid = terminal.pid, .bounds = {2200, 300, 900, 600}});
    // A terminal popup over the left monitor is not its front window.
    const auto terminalMenu = windows.create({.pid = terminal.pid,
        .bounds = {300, 300, 200, 300},
        .type = "_NET_WM_WINDOW_TYPE_POPUP_MENU"});
    // The popup is topmost and lies over L, yet the terminal is still expected on R, so a popup
    // menu must not decide its app's monitor.
    windows.setStacking({editorWindow, terminalWindow, terminalMenu});

    FakeWorkspace workspace;
    FakeDisplayPower power;
    FakeIdleSource idleSource;
    IdleMonitor idle(&idleSource);
    FakeScreenTimeStore store;
    const QDateTime day = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    ScreenTimeTracker tracker(&store, day, day, {&workspace, &layout, &power, &idle, nullptr});
    const BreakState working = BreakState::working(day.addSecs(3600));

    windows.setActive(editorWindow);
    // The layout learns of the new active window only once its X events are handled, so this must
    // come before the samples.
    ASSERT_TRUE(X11QtEvents::handleEventsSentSoFar(x));
    workspace.setFrontmost(editor);
    // The first sample only starts the clock, so the editor is expected to get the seconds 0 to 3,
    // three in all.
    for (int s = 0; s <= 3; ++s)
        tracker.sample(day.addSecs(s), working, 60);
    windows.setActive(terminalWindow);
    ASSERT_TRUE(X11QtEvents::handleEventsSentSoFar(x));
    workspace.setFrontmost(terminal);
    // The interval from 3 to 4 and the one from 4 to 5 are expected to go to the terminal, two
    // seconds.
    for (int s = 4; s <= 5; ++s)
        tracker.sample(day.addSecs(s), working, 60);
    QFuture<void> flushed = tracker.flush();
    // The loop waits until the flush finishes; the extra pass after it lets work queued on this
    // thread reach the store.
    while (!flushed.isFinished())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    QHash<QString, std::pair<qint64, double>> credited;
    // Writes are summed per app, and the monitor kept is the one from the app's last write.
    for (const auto &write : store.started) {
        auto &[display, seconds] = credited[write.bundleIdentifier.value_or(QString())];
        display = write.displayID;
        seconds += write.seconds;
    }
    EXPECT_EQ(credited.value(editor.bundleIdentifier), std::make_pair(monitorIds["L"], 3.0));
    EXPECT_EQ(credited.value(terminal.bundleIdentifier), std::make_pair(monitorIds["R"], 2.0));
}
