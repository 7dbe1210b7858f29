/*
 * Builds the engine's timing from the settings: either the stored work, break, long-break and
 * warning lengths, or a fixed fast cadence when debugFastCycle is set, plus the long-break count
 * and an idle threshold derived from the idle mode.
 */
#include "engine/breakengineconfig.h"

#include "config/settings.h"
#include "config/settingskeys.h"
#include "config/storedenums.h"

#include <algorithm>
#include <limits>

namespace
{

double idleThresholdForMode()
{
    switch (IdleMode::current()) {
    case IdleMode::off:
        // The largest double, so no idle time ever exceeds it.
        return std::numeric_limits<double>::max();
    case IdleMode::automatic: {
        // The stored interval, also while the debug cadence shortens the interval itself.
        const double work = Settings::value(SettingsKeys::workIntervalSeconds);
        // Five percent of the stored work interval, held between 30 and 120: 1200 gives 60, 400
        // gives 30.
        return std::min(std::max(0.05 * work, 30.0), 120.0);
    }
    case IdleMode::custom:
        return Settings::value(SettingsKeys::idleThresholdSeconds);
    }
    // Reached only for a mode outside the listed cases.
    return SettingsKeys::idleThresholdSeconds.defaultValue;
}

} // namespace

BreakEngineConfig BreakEngineConfig::fromDefaults()
{
    BreakEngineConfig config;
    if (Settings::value(SettingsKeys::debugFastCycle)) {
        config.workInterval = 10;
        config.breakDuration = 5;
        config.longBreakDuration = 8;
        config.preBreakWarningLead = 3;
    } else {
        config.workInterval = Settings::value(SettingsKeys::workIntervalSeconds);
        config.breakDuration = Settings::value(SettingsKeys::breakDurationSeconds);
        config.longBreakDuration = Settings::value(SettingsKeys::longBreakDurationSeconds);
        config.preBreakWarningLead = Settings::value(SettingsKeys::preBreakWarningLeadSeconds);
    }
    // The key's bounds raise the cadence to at least 2.
    config.longBreakEvery = Settings::value(SettingsKeys::longBreakEvery);
    config.idleThreshold = idleThresholdForMode();
    return config;
}
