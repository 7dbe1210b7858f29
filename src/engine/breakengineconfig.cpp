#include "engine/breakengineconfig.h"

#include "engine/settings.h"
#include "engine/settingskeys.h"
#include "engine/storedenums.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// A stored length that is not a finite positive number reads as absent: a
// work interval of 0 would otherwise begin and complete a break every tick.
double positiveSeconds(const QString &key, double fallback)
{
    const double seconds = Settings::doubleValue(key, fallback);
    return std::isfinite(seconds) && seconds > 0 ? seconds : fallback;
}

double finiteSeconds(const QString &key, double fallback)
{
    const double seconds = Settings::doubleValue(key, fallback);
    return std::isfinite(seconds) ? seconds : fallback;
}

double idleThresholdForMode()
{
    switch (IdleMode::current()) {
    case IdleMode::off:
        return std::numeric_limits<double>::max();
    case IdleMode::automatic: {
        // The stored interval, also while the debug cadence shortens the interval itself.
        const double work = positiveSeconds(
            SettingsKeys::workIntervalSeconds, SettingsDefaults::workIntervalSeconds);
        return std::min(std::max(0.05 * work, 30.0), 120.0);
    }
    case IdleMode::custom:
        return Settings::doubleValue(
            SettingsKeys::idleThresholdSeconds, SettingsDefaults::idleThresholdSeconds);
    }
    return SettingsDefaults::idleThresholdSeconds;
}

} // namespace

BreakEngineConfig BreakEngineConfig::fromDefaults()
{
    BreakEngineConfig config;
    if (Settings::boolValue(SettingsKeys::debugFastCycle, SettingsDefaults::debugFastCycle)) {
        config.workInterval = 10;
        config.breakDuration = 5;
        config.longBreakDuration = 8;
        config.preBreakWarningLead = 3;
    } else {
        config.workInterval = positiveSeconds(
            SettingsKeys::workIntervalSeconds, SettingsDefaults::workIntervalSeconds);
        config.breakDuration = positiveSeconds(
            SettingsKeys::breakDurationSeconds, SettingsDefaults::breakDurationSeconds);
        config.longBreakDuration = positiveSeconds(
            SettingsKeys::longBreakDurationSeconds, SettingsDefaults::longBreakDurationSeconds);
        config.preBreakWarningLead = finiteSeconds(
            SettingsKeys::preBreakWarningLeadSeconds, SettingsDefaults::preBreakWarningLeadSeconds);
    }
    config.longBreakEvery = std::max<qint64>(
        2, Settings::intValue(SettingsKeys::longBreakEvery, SettingsDefaults::longBreakEvery));
    config.idleThreshold = idleThresholdForMode();
    return config;
}
