#pragma once

#include <QByteArray>

// What the program that hosts the tray item makes of it, told by its process
// name (/proc/<pid>/comm of the watcher's owner). GNOME Shell's AppIndicator
// extension draws the label beside the icon but shows no tooltip; XFCE's
// systray plugin shows the tooltip but draws no label. Any other host may do
// either, so it is told of both.
struct TrayHost {
    bool drawsLabel = true;
    bool showsToolTip = true;
    // GNOME Shell's extension stops sending Activate on single clicks once
    // one has been answered (see Activate in StatusNotifierInterface).
    bool wantsClicksCancelled = false;
    // For the log; empty for a host not told apart.
    const char *name = "";

    static TrayHost forProgram(const QByteArray &processName);
};
