#include "app/platformchoice.h"

#include <gtest/gtest.h>

TEST(PlatformChoice, WaylandSessionsUseXWaylandUnlessThePersonChose)
{
    struct Row {
        const char *name;
        QStringList variables;
        QByteArray expected;
    };
    const Row rows[] = {
        {"wayland session with XWayland",
            {"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"}, "xcb"},
        {"wayland display only", {"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1"}, "xcb"},
        {"person chose wayland",
            {"XDG_SESSION_TYPE=wayland", "DISPLAY=:0", "QT_QPA_PLATFORM=wayland"}, ""},
        {"person chose empty", {"XDG_SESSION_TYPE=wayland", "DISPLAY=:0", "QT_QPA_PLATFORM="}, ""},
        {"no XWayland server", {"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0"}, ""},
        {"x11 session", {"XDG_SESSION_TYPE=x11", "DISPLAY=:0"}, ""},
        {"nothing set", {}, ""},
    };
    for (const Row &row : rows) {
        QProcessEnvironment environment;
        for (const QString &variable : row.variables)
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        EXPECT_EQ(PlatformChoice::preferredPlatform(environment), row.expected) << row.name;
    }
}
