#pragma once

#include <QByteArray>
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
} // namespace PlatformChoice
