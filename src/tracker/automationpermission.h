#pragma once

#include <QString>

// Whether website statistics may read one browser's front tab.
//   granted:       the person consented and the browser's accessible tree is reachable
//   denied:        the person refused in our consent step
//   notDetermined: never asked, or consented but the browser exposes no accessible tree
//   notRunning:    installed, no process
//   notInstalled:  no desktop entry and no executable
enum class AutomationPermission {
    granted,
    denied,
    notDetermined,
    notRunning,
    notInstalled,
};

QString rawValue(AutomationPermission permission);
