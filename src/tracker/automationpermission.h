#pragma once

#include <QString>

// Whether website statistics may read one browser's front tab.
//   granted:       the person consented and the browser's accessible tree is reachable
//   denied:        the person refused in our consent step (running or not)
//   notDetermined: never asked, or consented but the browser exposes no accessible tree
//   notRunning:    installed, no process, not refused
//   notInstalled:  no desktop entry and no executable
//   couldNotStart: the person consented, but the browser we started for them
//                  did not come up (only ever the answer to a consent)
enum class AutomationPermission {
    granted,
    denied,
    notDetermined,
    notRunning,
    notInstalled,
    couldNotStart,
};

QString rawValue(AutomationPermission permission);
