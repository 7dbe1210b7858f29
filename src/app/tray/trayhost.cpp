#include "app/tray/trayhost.h"

namespace
{

// XFCE runs each external panel plugin in a wrapper process that names itself
// "panel-<plugin id>-<plugin name>", cut to the kernel's 15 characters.
bool isXfceSystrayPlugin(const QByteArray &processName)
{
    const QByteArray prefix = QByteArrayLiteral("panel-");
    if (!processName.startsWith(prefix))
        return false;
    qsizetype end = prefix.size();
    while (end < processName.size() && processName[end] >= '0' && processName[end] <= '9')
        ++end;
    if (end == prefix.size())
        return false;
    constexpr qsizetype kCommLength = 15;
    const QByteArray full = processName.left(end) + QByteArrayLiteral("-systray");
    return processName == full.left(kCommLength);
}

} // namespace

TrayHost TrayHost::forProgram(const QByteArray &processName)
{
    TrayHost host;
    if (processName == QByteArrayLiteral("gnome-shell")) {
        host.showsToolTip = false;
        host.wantsClicksCancelled = true;
        host.name = "GNOME Shell";
    } else if (isXfceSystrayPlugin(processName)) {
        host.drawsLabel = false;
        host.name = "XFCE's panel";
    }
    return host;
}
