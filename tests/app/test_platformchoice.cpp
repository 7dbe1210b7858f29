/*
 * Checks the decisions PlatformChoice makes from a process environment: which Qt platform plugin
 * and platform theme to ask for, which idle-time backends to use, whether the keyboard overlay is
 * managed, whether to draw in software, and which device nodes count as GPUs. Each table test
 * builds a fresh QProcessEnvironment per row from "NAME=value" strings, so no row sees the real
 * environment or another row's variables, and the row's name labels any failure. Rows expecting an
 * empty value are those where the person set the variable, even to empty, or where no XWayland
 * display exists.
 */
#include "app/platformchoice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// xcb is chosen only when a Wayland session, known by session type or WAYLAND_DISPLAY, also has a
// DISPLAY for XWayland; a set QT_QPA_PLATFORM, even an empty one, overrides that.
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

// The desktop's own file dialog comes through the portal theme, unless the
// person chose a theme (an empty one asks for Qt's plain default).
TEST(PlatformChoice, PortalThemeUnlessThePersonChoseATheme)
{
    // The empty first row is an environment with nothing set, and it is the only row that expects
    // the portal theme.
    const std::pair<const char *, QByteArray> rows[] = {
        {"", "xdgdesktopportal"},
        {"QT_QPA_PLATFORMTHEME=gtk3", ""},
        {"QT_QPA_PLATFORMTHEME=", ""},
    };
    for (const auto &[variable, expected] : rows) {
        QProcessEnvironment environment;
        // The empty row's string is false here, which leaves the environment empty instead of
        // inserting a variable with an empty name.
        if (*variable)
            environment.insert(QString::fromLatin1(variable).section('=', 0, 0),
                QString::fromLatin1(variable).section('=', 1));
        EXPECT_EQ(PlatformChoice::preferredPlatformTheme(environment), expected) << variable;
    }
}

// The same rows say whether the break overlay that takes the keyboard must be
// managed: on a Wayland session, where XWayland windows get the keyboard only
// through the window manager.
TEST(PlatformChoice, IdleTimeComesFromTheDesktopOnWaylandAndFromXOnX11)
{
    using Backend = PlatformChoice::IdleBackend;
    struct Row {
        const char *name;
        QStringList variables;
        QList<Backend> expected;
    };
    // dbus comes second in both lists, and since whole lists are compared, the order of backends
    // is part of what each row checks.
    const QList<Backend> x11 {Backend::xScreenSaver, Backend::dbus};
    const QList<Backend> wayland {Backend::waylandIdleNotify, Backend::dbus};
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
        // A row is a Wayland session exactly when it expects the Wayland backends, so the same
        // rows also check that the overlay is managed and activation requests are not honoured
        // there, and the reverse on X11.
        const bool waylandSession = row.expected == wayland;
        EXPECT_EQ(PlatformChoice::keyboardOverlayManaged(environment), waylandSession) << row.name;
        EXPECT_EQ(PlatformChoice::activationRequestsHonoured(environment), !waylandSession)
            << row.name;
    }
}

TEST(PlatformChoice, DrawsInSoftwareOnlyWithoutAGpuOrWhenTold)
{
    struct Row {
        const char *name;
        QStringList variables;
        QStringList gpuDevices;
        bool expected;
    };
    // The device list is passed in rather than read from /dev, so the host's own hardware cannot
    // change the result.
    const QStringList gpu {"/dev/dri/renderD128"};
    // Any of the three backend variables overrides the missing-GPU default, while
    // LIBGL_ALWAYS_SOFTWARE forces software only with a value like 1; 0, false or empty leave the
    // GPU in use.
    const Row rows[] = {
        {"a GPU", {}, gpu, false},
        {"no GPU", {}, {}, true},
        {"no GPU, person chose OpenGL", {"QSG_RHI_BACKEND=opengl"}, {}, false},
        {"no GPU, person chose a backend", {"QT_QUICK_BACKEND=rhi"}, {}, false},
        {"no GPU, older variable", {"QMLSCENE_DEVICE=rhi"}, {}, false},
        {"GPU, Mesa told to draw in software", {"LIBGL_ALWAYS_SOFTWARE=1"}, gpu, true},
        {"GPU, software switched off", {"LIBGL_ALWAYS_SOFTWARE=0"}, gpu, false},
        {"GPU, software set to false", {"LIBGL_ALWAYS_SOFTWARE=false"}, gpu, false},
        {"GPU, software set empty", {"LIBGL_ALWAYS_SOFTWARE="}, gpu, false},
    };
    for (const Row &row : rows) {
        QProcessEnvironment environment;
        for (const QString &variable : row.variables)
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        EXPECT_EQ(
            PlatformChoice::prefersSoftwareSceneGraph(environment, row.gpuDevices), row.expected)
            << row.name;
    }
}

TEST(PlatformChoice, FindsGpuDeviceNodes)
{
    // A temporary directory plays the role of /dev, so discovery is checked against files the test
    // creates.
    QTemporaryDir dev;
    ASSERT_TRUE(dev.isValid());
    // An ASSERT inside the lambda only returns from the lambda, so a failed create records a fatal
    // failure while the test body carries on.
    const auto touch = [&dev](const QString &name) {
        QFile file(dev.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(name);
    };
    EXPECT_TRUE(PlatformChoice::gpuDevices(dev.path()).isEmpty()) << "no dri folder";

    // A dri folder holding only a by-path name, plus an unrelated null node, must still yield no
    // devices.
    ASSERT_TRUE(QDir(dev.path()).mkpath(QStringLiteral("dri/by-path")));
    touch(QStringLiteral("null"));
    touch(QStringLiteral("dri/by-path/pci-0000:00:02.0-render"));
    EXPECT_TRUE(PlatformChoice::gpuDevices(dev.path()).isEmpty()) << "nothing that draws";

    touch(QStringLiteral("dri/renderD128"));
    touch(QStringLiteral("dri/card0"));
    touch(QStringLiteral("nvidiactl"));
    // The test sorts before comparing, so only the set of paths matters, each a full path under
    // the given root.
    QStringList found = PlatformChoice::gpuDevices(dev.path());
    found.sort();
    EXPECT_EQ(found,
        QStringList({dev.filePath(QStringLiteral("dri/card0")),
            dev.filePath(QStringLiteral("dri/renderD128")),
            dev.filePath(QStringLiteral("nvidiactl"))}));
}
