/*
 * Maps each stored choice's current() and store() to its key in SettingsKeys through Settings.
 */
#include "config/storedenums.h"

#include "config/settings.h"
#include "config/settingskeys.h"

EnforcementLevel::Value EnforcementLevel::current()
{
    return Settings::value(SettingsKeys::enforcementLevel);
}
void EnforcementLevel::store(Value value)
{
    Settings::setValue(SettingsKeys::enforcementLevel, value);
}

DoubleEscapeAction::Value DoubleEscapeAction::current()
{
    return Settings::value(SettingsKeys::doubleEscapeAction);
}
void DoubleEscapeAction::store(Value value)
{
    Settings::setValue(SettingsKeys::doubleEscapeAction, value);
}

IdleMode::Value IdleMode::current()
{
    // Set only when "idleMode" holds a case name, such as "custom"; a missing key or an unknown
    // string falls through to the legacy switch.
    if (const auto stored = Settings::storedCase(SettingsKeys::idleMode))
        return *stored;
    // Legacy fallback: a stored false reads as off, true as automatic.
    if (Settings::contains(SettingsKeys::pauseOnIdle))
        return Settings::value(SettingsKeys::pauseOnIdle) ? automatic : off;
    // Neither key stored gives automatic. No branch writes the resolved mode back.
    return SettingsKeys::idleMode.defaultValue;
}
void IdleMode::store(Value value)
{
    Settings::setValue(SettingsKeys::idleMode, value);
}

AppAppearance::Value AppAppearance::current()
{
    return Settings::value(SettingsKeys::appearance);
}
void AppAppearance::store(Value value)
{
    Settings::setValue(SettingsKeys::appearance, value);
}
