#pragma once

#include <QString>

#include <optional>

// Starts Farlook when the user logs in, through an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/org.farlook.Farlook.desktop). Stateless: the
// entry on disk is the registration. Main thread.
class LaunchAtLogin
{
public:
    LaunchAtLogin() = delete;

    // Writes (true) or removes (false) the autostart entry. Returns nothing on
    // success, else "Couldn't update the login item: " and the reason.
    // Removing an entry that is not there succeeds.
    static std::optional<QString> set(bool enabled);

    // Whether the autostart entry exists, for the switch that shows it.
    static bool isEnabled();

    // $XDG_CONFIG_HOME/autostart/org.farlook.Farlook.desktop (default ~/.config).
    static QString entryPath();

    // The desktop entry text that starts `executable`, quoted for the Exec key.
    static QString entryText(const QString &executable);
};
