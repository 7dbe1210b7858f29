#include "app/platformchoice.h"

#include <QtGlobal>

namespace
{

bool isWaylandSession(const QProcessEnvironment &environment)
{
    return environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland")
        || !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
}

} // namespace

QByteArray PlatformChoice::preferredPlatform(const QProcessEnvironment &environment)
{
    if (environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        return {};
    if (isWaylandSession(environment) && !environment.value(QStringLiteral("DISPLAY")).isEmpty())
        return QByteArrayLiteral("xcb");
    return {};
}

void PlatformChoice::apply()
{
    const QByteArray platform = preferredPlatform(QProcessEnvironment::systemEnvironment());
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

QList<PlatformChoice::IdleBackend> PlatformChoice::idleBackends(
    const QProcessEnvironment &environment)
{
    if (isWaylandSession(environment))
        return {IdleBackend::dbus};
    return {IdleBackend::xScreenSaver, IdleBackend::dbus};
}
