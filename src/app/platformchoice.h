#pragma once

#include "platform/linux/linuxplatform.h"

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QStringList>

// Which Qt platform plugin the app asks for before QGuiApplication exists.
// Break overlays must stay above every other window, which only X11 lets an
// ordinary client do; on a Wayland session the app therefore runs through
// XWayland, unless the person chose a platform with QT_QPA_PLATFORM or no
// XWayland server is there (no DISPLAY).
namespace PlatformChoice
{
// "xcb" when XWayland should be used, else empty (leave Qt's own choice).
QByteArray preferredPlatform(const QProcessEnvironment &environment);
// "xdgdesktopportal" unless the person chose a theme with QT_QPA_PLATFORMTHEME.
// Qt's desktop portal theme opens the desktop's own file dialog through the
// portal, as a sandboxed app gets it, and hands everything else to the theme
// Qt would have chosen without it.
QByteArray preferredPlatformTheme(const QProcessEnvironment &environment);
// Sets QT_QPA_PLATFORM and QT_QPA_PLATFORMTHEME for this process from the
// current environment.
void apply();

// Whether Qt Quick should draw in software rather than through OpenGL. With
// no GPU device to open, OpenGL itself is a software rasteriser (Mesa's
// llvmpipe): it maps some 100 MB of compiler and driver for good once the
// first window draws, compiles shaders for every new window (a break shows
// hundreds of milliseconds late), and redraws whole screens for each frame of
// an animation. Qt's software scene graph redraws only what changed and needs
// none of that. A backend the person chose (QT_QUICK_BACKEND, QSG_RHI_BACKEND)
// is kept; LIBGL_ALWAYS_SOFTWARE counts as having no GPU.
bool prefersSoftwareSceneGraph(
    const QProcessEnvironment &environment, const QStringList &gpuDevices);
// The GPU device nodes this process may open: DRM cards and render nodes, and
// the proprietary NVIDIA driver's nodes.
QStringList gpuDevices(const QString &devRoot = QStringLiteral("/dev"));
// Asks Qt Quick for the software scene graph when prefersSoftwareSceneGraph
// says so, and caps the frame rate whenever Qt Quick draws in software;
// returns whether it chose software itself.
bool applySceneGraph();

// Where idle time can be read, in the order to try. XScreenSaver only sees
// input to X11 windows, so on a Wayland session (where the app itself runs
// through XWayland) it would report the person idle while they type in native
// windows: there only the compositor counts, through its idle-notify protocol
// (KWin, wlroots compositors) or else the desktop's D-Bus idle services
// (GNOME's Mutter); with none the person is treated as always active. On
// X11, or when the session type is unknown, XScreenSaver first and the D-Bus
// services after it.
using IdleBackend = LinuxPlatform::IdleBackend;
QList<IdleBackend> idleBackends(const QProcessEnvironment &environment);

// Whether the break overlay that takes the keyboard must be a window the
// window manager manages. A Wayland compositor gives the keyboard to the
// window its window manager activated, and an unmanaged X11 window is never
// one: the native window in front keeps it while the overlay covers it. On
// an X11 server an unmanaged window takes the input focus itself.
bool keyboardOverlayManaged(const QProcessEnvironment &environment);
// Whether a window manager honours our asking it to activate another
// client's window: on an X11 server; a Wayland compositor does not hand a
// native window the keyboard on an XWayland client's request.
bool activationRequestsHonoured(const QProcessEnvironment &environment);
} // namespace PlatformChoice
