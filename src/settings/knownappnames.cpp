/*
 * Gives a fixed display name for a desktop-entry id. The table is built into a hash once, on first
 * use.
 */
#include "settings/knownappnames.h"

#include <QHash>

namespace
{

// By desktop-entry id; snap entries read "<snap>_<app>". Browsers go by the
// browser table's names instead.
const QHash<QString, QString> &names()
{
    // A function-local static, so the table is built on the first call only. The literal rows
    // become QString keys read as Latin-1 and values read as UTF-8.
    static const QHash<QString, QString> table = [] {
        // Several ids map to one name, covering an app's plain, reverse-domain and snap spellings,
        // so each form finds the same name.
        const std::pair<const char *, const char *> rows[] = {
            {"zoom", "Zoom"},
            {"us.zoom.Zoom", "Zoom"},
            {"zoom-client_zoom-client", "Zoom"},
            {"teams", "Microsoft Teams"},
            {"teams-for-linux", "Teams for Linux"},
            {"com.github.IsmaelMartinez.teams_for_linux", "Teams for Linux"},
            {"teams-for-linux_teams-for-linux", "Teams for Linux"},
            {"webex", "Webex"},
            {"slack", "Slack"},
            {"com.slack.Slack", "Slack"},
            {"slack_slack", "Slack"},
            {"discord", "Discord"},
            {"com.discordapp.Discord", "Discord"},
            {"discord_discord", "Discord"},
            {"skypeforlinux", "Skype"},
            {"com.skype.Client", "Skype"},
            {"skype_skypeforlinux", "Skype"},
            {"vlc", "VLC media player"},
            {"org.videolan.VLC", "VLC media player"},
            {"vlc_vlc", "VLC media player"},
            {"tv.plex.PlexDesktop", "Plex"},
            {"plex-desktop_plex-desktop", "Plex"},
            {"org.gnome.Screenshot", "Screenshot"},
            {"org.kde.spectacle", "Spectacle"},
            {"spectacle_spectacle", "Spectacle"},
        };
        QHash<QString, QString> byId;
        for (const auto &[id, name] : rows)
            byId.insert(QString::fromLatin1(id), QString::fromUtf8(name));
        return byId;
    }();
    return table;
}

} // namespace

QString KnownAppNames::name(const QString &bundleID)
{
    // An exact, case-sensitive match on the whole id. An id not in the table gives an empty
    // string.
    return names().value(bundleID);
}
