#include "tracker/automationpermission.h"

QString rawValue(AutomationPermission permission)
{
    switch (permission) {
    case AutomationPermission::granted:
        return QStringLiteral("granted");
    case AutomationPermission::denied:
        return QStringLiteral("denied");
    case AutomationPermission::notDetermined:
        return QStringLiteral("notDetermined");
    case AutomationPermission::notRunning:
        return QStringLiteral("notRunning");
    case AutomationPermission::notInstalled:
        return QStringLiteral("notInstalled");
    case AutomationPermission::couldNotStart:
        return QStringLiteral("couldNotStart");
    }
    return QStringLiteral("notDetermined");
}
