/*
 * Computes the Pausing pane's derived values and texts from plain arguments and keeps no state.
 * The automatic idle threshold is computed in one place, and both the caption and the seeding of a
 * custom threshold reuse it.
 */
#include "settings/pausingrules.h"

#include "engine/formatters.h"

namespace PausingRules
{

double automaticIdleThreshold(double workInterval)
{
    // 5 % of the interval: 1200 s gives 60 s, 600 s gives 30 s, and 3600 s gives 180 s, which is
    // then cut to 120.
    double threshold = workInterval * 0.05;
    if (threshold <= 30)
        threshold = 30;
    if (threshold > 120)
        threshold = 120;
    return threshold;
}

QString idleCaption(IdleMode::Value mode, double workInterval)
{
    switch (mode) {
    case IdleMode::automatic:
        return QStringLiteral("Automatic \u2014 %1 at your %2 work interval")
            .arg(Formatters::duration(automaticIdleThreshold(workInterval)),
                Formatters::duration(workInterval));
    case IdleMode::off:
        return QStringLiteral("The timer keeps running while you're away");
    case IdleMode::custom:
        return QStringLiteral("You choose how long counts as away");
    }
    // Reached only by a value that matches no enumerator, which gets an empty caption.
    return {};
}

bool anyTriggerEnabled(
    IdleMode::Value mode, bool pauseOnScreenLock, bool pauseOnDisplaySleep, bool pauseOnSystemSleep)
{
    return mode != IdleMode::off || pauseOnScreenLock || pauseOnDisplaySleep || pauseOnSystemSleep;
}

std::optional<double> thresholdSeededBy(
    IdleMode::Value chosen, bool thresholdIsStored, double workInterval)
{
    // Gives nothing for off and for automatic, and nothing for custom once a threshold is stored,
    // so an existing custom value is kept.
    if (chosen != IdleMode::custom || thresholdIsStored)
        return std::nullopt;
    return automaticIdleThreshold(workInterval);
}

QString idleModeLabel(IdleMode::Value mode)
{
    switch (mode) {
    case IdleMode::off:
        return QStringLiteral("Off");
    case IdleMode::automatic:
        return QStringLiteral("Automatic");
    case IdleMode::custom:
        return QStringLiteral("Custom");
    }
    return {};
}

} // namespace PausingRules
