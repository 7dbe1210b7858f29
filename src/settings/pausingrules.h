#pragma once

#include "engine/storedenums.h"
#include "settings/stepperrule.h"

#include <QString>

#include <optional>

// The Pausing pane's rules as pure functions over values.
namespace PausingRules
{

// The custom idle threshold's stepper: 15 s to 30 min in steps of 15 s.
inline constexpr StepperRule idleThreshold {15, 15, 1800};

// 5 % of the work interval, kept within 30 to 120 s: the threshold the engine
// uses in the automatic idle mode.
double automaticIdleThreshold(double workInterval);

// The idle row's caption, e.g. "Automatic — 1 min at your 20 min work interval".
QString idleCaption(IdleMode::Value mode, double workInterval);

// Whether anything pauses the timer on its own; resuming automatically plays no part.
bool anyTriggerEnabled(IdleMode::Value mode, bool pauseOnScreenLock, bool pauseOnDisplaySleep,
    bool pauseOnSystemSleep);

// What choosing an idle mode writes to the threshold besides the mode: only
// for custom, and only when nothing at all is stored there yet, the automatic
// threshold of the current work interval. A stored value is never replaced.
std::optional<double> thresholdSeededBy(
    IdleMode::Value chosen, bool thresholdIsStored, double workInterval);

// "Off", "Automatic", "Custom".
QString idleModeLabel(IdleMode::Value mode);

} // namespace PausingRules
