/*
 * Maps each smart-pause kind to its enum key text, its settings key and its app list, and reads or
 * writes that list through Settings. bundleIDs returns a stored list of text when there is one and
 * otherwise the built-in list from defaultBundleIDs. setBundleIDs normalizes the list before
 * writing, so the next read returns it sorted.
 */
#include "engine/smartpausekind.h"

#include "engine/settings.h"
#include "engine/settingskeys.h"

#include <QMetaEnum>

#include <algorithm>

QString SmartPauseKind::rawValue(Value kind)
{
    // The text is the enumerator's own name through Q_ENUM, e.g. screenSharing gives
    // "screenSharing".
    return QString::fromLatin1(QMetaEnum::fromType<Value>().valueToKey(kind));
}

std::optional<SmartPauseKind::Value> SmartPauseKind::fromRawValue(const QString &text)
{
    // A linear, case-sensitive match against each case's raw value: "video" gives video, while
    // "Video" or any unknown text gives nothing.
    for (Value kind : allCases) {
        if (rawValue(kind) == text)
            return kind;
    }
    return std::nullopt;
}

QString SmartPauseKind::listKey(Value kind)
{
    switch (kind) {
    case meetings:
        return SettingsKeys::meetingAppBundleIDs;
    case video:
        return SettingsKeys::videoAppBundleIDs;
    case screenSharing:
        return SettingsKeys::captureAppBundleIDs;
    case focusApps:
        return SettingsKeys::focusAppBundleIDs;
    }
    // Reached only for a value outside the four enumerators, which falls back to the focus-app
    // key.
    return SettingsKeys::focusAppBundleIDs;
}

// The built-in lists name each app by every id it goes by on Linux: its
// distribution or vendor package, its Flatpak and its snap
// (<snap>_<app>, the snap's desktop-entry id). Apps without a Linux build are
// left out. Lists are matched ignoring case.
QStringList SmartPauseKind::defaultBundleIDs(Value kind)
{
    switch (kind) {
    case meetings:
        return {QStringLiteral("zoom"), QStringLiteral("us.zoom.Zoom"),
            QStringLiteral("zoom-client_zoom-client"), QStringLiteral("teams"),
            QStringLiteral("teams-for-linux"),
            QStringLiteral("com.github.IsmaelMartinez.teams_for_linux"),
            QStringLiteral("teams-for-linux_teams-for-linux"), QStringLiteral("webex"),
            QStringLiteral("slack"), QStringLiteral("com.slack.Slack"),
            QStringLiteral("slack_slack"), QStringLiteral("discord"),
            QStringLiteral("com.discordapp.Discord"), QStringLiteral("discord_discord"),
            QStringLiteral("skypeforlinux"), QStringLiteral("com.skype.Client"),
            QStringLiteral("skype_skypeforlinux")};
    case video:
        return {QStringLiteral("google-chrome"), QStringLiteral("com.google.Chrome"),
            QStringLiteral("firefox"), QStringLiteral("firefox-esr"),
            QStringLiteral("org.mozilla.firefox"), QStringLiteral("firefox_firefox"),
            QStringLiteral("brave-browser"), QStringLiteral("com.brave.Browser"),
            QStringLiteral("brave_brave"), QStringLiteral("vlc"),
            QStringLiteral("org.videolan.VLC"), QStringLiteral("vlc_vlc"),
            QStringLiteral("tv.plex.PlexDesktop"), QStringLiteral("plex-desktop_plex-desktop")};
    case screenSharing:
        // The desktop's own screen-capture tool.
        return {QStringLiteral("org.gnome.Screenshot"), QStringLiteral("org.kde.spectacle"),
            QStringLiteral("spectacle_spectacle")};
    case focusApps:
        return {};
    }
    return {};
}

QStringList SmartPauseKind::bundleIDs(Value kind)
{
    // The built-in list is built on every call, since value_or takes it as an argument even when a
    // stored list is returned.
    return Settings::stringListValue(listKey(kind)).value_or(defaultBundleIDs(kind));
}

void SmartPauseKind::setBundleIDs(Value kind, const QStringList &ids)
{
    QStringList sorted = ids;
    // Sorting and std::unique compare exactly, with case: {"zoom", "Slack", "zoom"} is stored as
    // {"Slack", "zoom"}, but "Zoom" and "zoom" would both be kept, though matching later
    // lower-cases them.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    Settings::setValue(listKey(kind), sorted);
}
