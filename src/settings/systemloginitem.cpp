/*
 * Forwards each call to LaunchAtLogin unchanged and keeps no state of its own.
 */
#include "settings/systemloginitem.h"

#include "shell/launchatlogin.h"

bool SystemLoginItem::isEnabled() const
{
    return LaunchAtLogin::isEnabled();
}

std::optional<QString> SystemLoginItem::set(bool enabled)
{
    return LaunchAtLogin::set(enabled);
}
