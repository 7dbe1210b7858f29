// The Wayland idle source against a compositor that is not there: it must
// decline to exist rather than report the person active or idle. Its readings
// against a real compositor are checked by tests/desktops/kde.sh.
#include "platform/linux/wayland-idle/waylandidlesource.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(WaylandIdleSource, WithoutACompositorThereIsNoSource)
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    EXPECT_EQ(WaylandIdleSource::create("wayland-none"), nullptr);
    qunsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(WaylandIdleSource::create(), nullptr);
}
