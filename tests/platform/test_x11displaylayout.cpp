// Runs inside tests/support/with-two-monitors.sh: one 3840x1080 screen split
// into monitors "L" (+0+0) and "R" (+1920+0).
#include "platform/linux/x11-display/x11displaylayout.h"
#include "platform/linux/x11/x11connection.h"
#include "x11qtevents.h"
#include "x11testwindows.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace
{

std::optional<QString> monitorNameAt(
    const QList<DisplayInfo> &displays, std::optional<QRect> window)
{
    if (!window)
        return std::nullopt;
    const auto id = displayContaining(displays, QRectF(*window).center());
    for (const DisplayInfo &d : displays) {
        if (id && d.id == *id)
            return d.name;
    }
    return std::nullopt;
}

class X11DisplayLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "run through tests/support/with-two-monitors.sh";
        ASSERT_TRUE(windows.isConnected());
        ASSERT_TRUE(layout.isConnected());
    }

    X11TestWindows windows;
    X11Connection x;
    X11DisplayLayout layout {x};
};

} // namespace

TEST_F(X11DisplayLayoutTest, ListsTheSplitMonitorsWithStableIds)
{
    const QList<DisplayInfo> displays = layout.displays();
    ASSERT_EQ(displays.size(), 2);
    EXPECT_EQ(displays[0].name, "L");
    EXPECT_EQ(displays[0].bounds, QRect(0, 0, 1920, 1080));
    EXPECT_EQ(displays[1].name, "R");
    EXPECT_EQ(displays[1].bounds, QRect(1920, 0, 1920, 1080));
    EXPECT_NE(displays[0].id, 0);
    EXPECT_NE(displays[1].id, 0);
    EXPECT_NE(displays[0].id, displays[1].id);
    EXPECT_EQ(std::count_if(displays.cbegin(), displays.cend(),
                  [](const DisplayInfo &d) { return d.isMain; }),
        1);

    // Another run of the app, with nothing cached, sees the same ids.
    X11DisplayLayout again(x);
    const QList<DisplayInfo> secondRun = again.displays();
    ASSERT_EQ(secondRun.size(), 2);
    EXPECT_EQ(secondRun[0].id, displays[0].id);
    EXPECT_EQ(secondRun[1].id, displays[1].id);
}

// The monitors are kept: asking again sends no request, however long after.
// `xrandr --setmonitor` and `--delmonitor` send no RandR notice, only a
// configure of the root window; once Qt's connection has read it, the list is
// read again.
TEST_F(X11DisplayLayoutTest, FollowsAMonitorChange)
{
    ASSERT_EQ(layout.displays().size(), 2);
    EXPECT_EQ(X11QtEvents::requestsSentBy(x, [this] { layout.displays(); }), 0u);
    const auto xrandr = [](const QStringList &arguments) {
        return QProcess::execute(QStringLiteral("xrandr"), arguments) == 0;
    };
    ASSERT_TRUE(xrandr({"--delmonitor", "R"}));
    const bool handled = X11QtEvents::handleEventsSentSoFar(x);
    const QList<DisplayInfo> one = layout.displays();
    // Restored before checking: the other tests share this server.
    ASSERT_TRUE(xrandr({"--setmonitor", "R", "1920/508x1080/286+1920+0", "none"}));
    ASSERT_TRUE(handled);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].name, "L");
    ASSERT_TRUE(X11QtEvents::handleEventsSentSoFar(x));
    const QList<DisplayInfo> two = layout.displays();
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[1].name, "R");
}

TEST_F(X11DisplayLayoutTest, FindsTheFrontNormalWindowOfAProcess)
{
    using WindowSetup = X11TestWindows::WindowSetup;
    const auto editorLeft
        = windows.create(WindowSetup {.pid = 4242, .bounds = {100, 100, 800, 600}});
    const auto editorRight = windows.create(WindowSetup {
        .pid = 4242, .bounds = {2000, 100, 800, 600}, .type = "_NET_WM_WINDOW_TYPE_NORMAL"});
    const auto panel = windows.create(WindowSetup {
        .pid = 5555, .bounds = {1920, 0, 1920, 30}, .type = "_NET_WM_WINDOW_TYPE_DOCK"});
    const auto minimized = windows.create(
        WindowSetup {.pid = 6000, .bounds = {2100, 200, 400, 300}, .hidden = true});
    const auto unmapped = windows.create(
        WindowSetup {.pid = 6100, .bounds = {2100, 200, 400, 300}, .mapped = false});
    // Centre at x = 1950: the seam belongs to the right monitor.
    const auto straddling
        = windows.create(WindowSetup {.pid = 7000, .bounds = {1500, 0, 900, 500}});
    const auto dialogBehindMenu = windows.create(WindowSetup {
        .pid = 8000, .bounds = {200, 200, 300, 200}, .type = "_NET_WM_WINDOW_TYPE_DIALOG"});
    const auto menuOnTop = windows.create(WindowSetup {
        .pid = 8000, .bounds = {2500, 200, 300, 200}, .type = "_NET_WM_WINDOW_TYPE_POPUP_MENU"});
    windows.setStacking({editorLeft, panel, minimized, unmapped, straddling, dialogBehindMenu,
        menuOnTop, editorRight});
    windows.setActive(editorRight);
    ASSERT_TRUE(X11QtEvents::handleEventsSentSoFar(x));

    const QList<DisplayInfo> displays = layout.displays();
    struct Row {
        const char *scenario;
        qint64 pid;
        std::optional<QString> monitor;
    };
    const Row rows[] = {
        {"active window decides", 4242, "R"},
        {"only a dock", 5555, std::nullopt},
        {"only a minimized window", 6000, std::nullopt},
        {"only an unmapped window", 6100, std::nullopt},
        {"window across the seam", 7000, "R"},
        {"menu skipped for the dialog below", 8000, "L"},
        {"no window at all", 99999, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.scenario);
        EXPECT_EQ(monitorNameAt(displays, layout.frontWindowBounds(row.pid)), row.monitor);
    }

    // Every qualifying window of the process, front to back, for the tracker
    // to try in turn; the dock, hidden and unmapped windows stay out.
    EXPECT_EQ(layout.windowBounds(4242),
        (QList<QRect> {QRect(2000, 100, 800, 600), QRect(100, 100, 800, 600)}));
    EXPECT_EQ(layout.windowBounds(8000), (QList<QRect> {QRect(200, 200, 300, 200)}));

    // Another app in front: the stacking order decides for this one.
    windows.setActive(straddling);
    windows.setStacking({editorRight, panel, editorLeft, straddling});
    ASSERT_TRUE(X11QtEvents::handleEventsSentSoFar(x));
    EXPECT_EQ(monitorNameAt(displays, layout.frontWindowBounds(4242)), "L");

    // Asked again while nothing changed: no request. A window moved or
    // gone is seen once the server's notice has come.
    EXPECT_EQ(X11QtEvents::requestsSentBy(x, [&] { layout.windowBounds(4242); }), 0u);
    windows.move(editorLeft, {2100, 300, 700, 500});
    ASSERT_TRUE(X11QtEvents::handleEventsSentSoFar(x));
    EXPECT_EQ(layout.windowBounds(4242),
        (QList<QRect> {QRect(2100, 300, 700, 500), QRect(2000, 100, 800, 600)}));
    windows.destroy(editorLeft);
    ASSERT_TRUE(X11QtEvents::handleEventsSentSoFar(x));
    EXPECT_EQ(monitorNameAt(displays, layout.frontWindowBounds(4242)), "R");
}
