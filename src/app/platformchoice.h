#pragma once

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>

// Which Qt platform plugin the app asks for before QGuiApplication exists.
// Break overlays must stay above every other window, which only X11 lets an
// ordinary client do; on a Wayland session the app therefore runs through
// XWayland, unless the person chose a platform with QT_QPA_PLATFORM or no
// XWayland server is there (no DISPLAY).
namespace PlatformChoice
{
// "xcb" when XWayland should be used, else empty (leave Qt's own choice).
QByteArray preferredPlatform(const QProcessEnvironment &environment);
// Sets QT_QPA_PLATFORM for this process from the current environment.
void apply();

// Where idle time can be read, in the order to try. XScreenSaver only sees
// input to X11 windows, so on a Wayland session (where the app itself runs
// through XWayland) it would report the person idle while they type in native
// windows: there only the desktop's D-Bus idle services count, and with none
// the person is treated as always active. On X11, or when the session type is
// unknown, XScreenSaver first and the D-Bus services after it.
enum class IdleBackend { xScreenSaver, dbus };
QList<IdleBackend> idleBackends(const QProcessEnvironment &environment);
} // namespace PlatformChoice
