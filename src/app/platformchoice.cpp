/*
 * Chooses Qt's platform plugin, platform theme and scene-graph backend from the process
 * environment, and tells callers which idle backends and keyboard handling suit the session. Each
 * choice gives way to a variable the user already set. apply() and applySceneGraph() write their
 * choices with qputenv, so they only take effect when called before Qt reads those variables.
 */
#include "app/platformchoice.h"

#include "ui/kit/glass.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QtGlobal>

#include <unistd.h>

namespace
{

Q_LOGGING_CATEGORY(lcPlatform, "org.farlook.Farlook.Platform")

// The shortest gap between two frames of one window drawn in software.
constexpr int kSoftwareFrameMs = 33;

// A session counts as Wayland when its session type says so or when a Wayland display is set.
bool isWaylandSession(const QProcessEnvironment &environment)
{
    return environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland")
        || !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
}

} // namespace

QByteArray PlatformChoice::preferredPlatform(const QProcessEnvironment &environment)
{
    // An explicit QT_QPA_PLATFORM wins; an empty result leaves the choice to Qt.
    if (environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        return {};
    // On Wayland with an X server reachable through DISPLAY, the xcb plugin is chosen, so the
    // windows run as X11 clients.
    if (isWaylandSession(environment) && !environment.value(QStringLiteral("DISPLAY")).isEmpty())
        return QByteArrayLiteral("xcb");
    return {};
}

QByteArray PlatformChoice::preferredPlatformTheme(const QProcessEnvironment &environment)
{
    if (environment.contains(QStringLiteral("QT_QPA_PLATFORMTHEME")))
        return {};
    return QByteArrayLiteral("xdgdesktopportal");
}

void PlatformChoice::apply()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QByteArray platform = preferredPlatform(environment);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    const QByteArray theme = preferredPlatformTheme(environment);
    if (!theme.isEmpty())
        qputenv("QT_QPA_PLATFORMTHEME", theme);
}

bool PlatformChoice::prefersSoftwareSceneGraph(
    const QProcessEnvironment &environment, const QStringList &gpuDevices)
{
    // If the user chose any backend explicitly, software drawing is never forced over it.
    for (const char *chosen : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND"}) {
        if (!environment.value(QLatin1String(chosen)).isEmpty())
            return false;
    }
    const QString forcedSoftware = environment.value(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"));
    // LIBGL_ALWAYS_SOFTWARE forces software unless it is empty, "0" or "false" in any case; "1" or
    // "yes" both force it.
    if (!forcedSoftware.isEmpty() && forcedSoftware != QLatin1String("0")
        && forcedSoftware.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0)
        return true;
    // With no GPU device node this process can open, software drawing is chosen.
    return gpuDevices.isEmpty();
}

QStringList PlatformChoice::gpuDevices(const QString &devRoot)
{
    QStringList devices;
    const auto addOpenable = [&devices](const QString &folder, const QStringList &patterns) {
        const QDir dir(folder);
        for (const QString &name : dir.entryList(patterns, QDir::System | QDir::Files)) {
            const QString path = dir.filePath(name);
            // Only nodes the process may both read and write count; an existing node it cannot
            // open is skipped.
            if (::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0)
                devices.append(path);
        }
    };
    addOpenable(
        devRoot + QStringLiteral("/dri"), {QStringLiteral("card*"), QStringLiteral("renderD*")});
    addOpenable(devRoot, {QStringLiteral("nvidiactl")});
    return devices;
}

bool PlatformChoice::applySceneGraph()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const bool chosen = prefersSoftwareSceneGraph(environment, gpuDevices());
    if (chosen) {
        // Qt applies the graphics API only to windows created after this call, so it must come
        // before the first window.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        qCInfo(lcPlatform, "no GPU to draw with; windows are drawn in software");
    }
    // Qt's software loop draws an animated window again as soon as it may,
    // every 5 ms: a break's slow ring and halo then took most of a core.
    // Thirty frames a second look the same for them.
    if (Glass::drawsInSoftware(QQuickWindow::sceneGraphBackend(), environment)
        && !environment.contains(QStringLiteral("QT_QPA_UPDATE_IDLE_TIME")))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", QByteArray::number(kSoftwareFrameMs));
    return chosen;
}

QList<PlatformChoice::IdleBackend> PlatformChoice::idleBackends(
    const QProcessEnvironment &environment)
{
    // D-Bus is listed after the session's own idle source in both cases.
    if (isWaylandSession(environment))
        return {IdleBackend::waylandIdleNotify, IdleBackend::dbus};
    return {IdleBackend::xScreenSaver, IdleBackend::dbus};
}

bool PlatformChoice::keyboardOverlayManaged(const QProcessEnvironment &environment)
{
    // X11 clients of a Wayland compositor get the keyboard only through a window the window
    // manager activated, so there the overlay is a managed window.
    return isWaylandSession(environment);
}

bool PlatformChoice::activationRequestsHonoured(const QProcessEnvironment &environment)
{
    // Activation requests are taken as honoured outside a Wayland session and as ignored inside
    // one.
    return !isWaylandSession(environment);
}
