// The X11 backends when the application does not run on X11 (here no
// QGuiApplication at all): they answer empty, send nothing and poll nothing.
#include "platform/desktopentryresolver.h"
#include "platform/fake/faketicker.h"
#include "platform/linux/dpms/dpmsdisplayevents.h"
#include "platform/linux/x11-display/x11displaylayout.h"
#include "platform/linux/x11-focus/x11keyboardfocus.h"
#include "platform/linux/x11-workspace/x11workspace.h"
#include "platform/linux/x11/x11connection.h"
#include "platform/linux/xss-idle/xscreensaveridlesource.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(X11BackendsNotOnX11, AnswerEmpty)
{
    // Without a QGuiApplication the connection never connects, and atom lookups give XCB_ATOM_NONE
    // instead of failing.
    X11Connection x;
    ASSERT_FALSE(x.isConnected());
    EXPECT_EQ(x.atom("_NET_ACTIVE_WINDOW"), xcb_atom_t(XCB_ATOM_NONE));

    // An empty list of entries: even with a connection, no application could be resolved.
    const DesktopEntryResolver resolver {QStringList()};
    X11Workspace workspace(resolver, x);
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt);
    EXPECT_TRUE(workspace.runningApplications().isEmpty()); // no entries: no apps

    X11DisplayLayout layout(x);
    EXPECT_FALSE(layout.isConnected());
    EXPECT_TRUE(layout.displays().isEmpty());
    EXPECT_EQ(layout.frontWindowBounds(1), std::nullopt);

    // Both factories return nullptr rather than a backend that cannot work.
    EXPECT_EQ(X11KeyboardFocus::create(x), nullptr);
    EXPECT_EQ(XScreenSaverIdleSource::create(x), nullptr);

    FakeTicker ticker;
    DpmsDisplayEvents dpms(x, ticker);
    QSignalSpy slept(&dpms, &DpmsDisplayEvents::displaysDidSleep);
    dpms.start();
    // Twice the poll interval in ticks, so at least one poll would have come due. Yet dpms stays
    // idle, reports the main display awake and emits no sleep.
    for (int tick = 0; tick < 2 * DpmsDisplayEvents::ticksPerPoll; ++tick)
        ticker.fire();
    EXPECT_FALSE(dpms.isPolling());
    EXPECT_TRUE(dpms.isMainDisplayAwake());
    EXPECT_TRUE(slept.isEmpty());
}
