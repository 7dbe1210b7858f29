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

TEST(PlatformChoice, IdleTimeComesFromTheDesktopOnWaylandAndFromXOnX11)
{
    using Backend = PlatformChoice::IdleBackend;
    struct Row {
        const char *name;
        QStringList variables;
        QList<Backend> expected;
    };
    const QList<Backend> x11 {Backend::xScreenSaver, Backend::dbus};
    const QList<Backend> wayland {Backend::dbus};
    const Row rows[] = {
        {"wayland session with XWayland",
            {"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"}, wayland},
        {"wayland display without a session type", {"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1"},
            wayland},
        {"wayland session type only", {"XDG_SESSION_TYPE=wayland", "DISPLAY=:0"}, wayland},
        // The person's platform choice changes where windows go, not what
        // XScreenSaver can see.
        {"wayland session, person chose xcb",
            {"XDG_SESSION_TYPE=wayland", "DISPLAY=:0", "QT_QPA_PLATFORM=xcb"}, wayland},
        {"x11 session", {"XDG_SESSION_TYPE=x11", "DISPLAY=:0"}, x11},
        {"empty wayland display on x11", {"XDG_SESSION_TYPE=x11", "WAYLAND_DISPLAY=", "DISPLAY=:0"},
            x11},
        {"tty or unknown session", {"XDG_SESSION_TYPE=tty"}, x11},
        {"nothing set", {}, x11},
    };
    for (const Row &row : rows) {
        QProcessEnvironment environment;
        for (const QString &variable : row.variables)
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        EXPECT_EQ(PlatformChoice::idleBackends(environment), row.expected) << row.name;
    }
}
