#include "engine/smartpausekind.h"

#include "engine/settings.h"
#include "engine/settingskeys.h"

#include <QMetaEnum>

#include <algorithm>

QString SmartPauseKind::rawValue(Value kind)
{
    return QString::fromLatin1(QMetaEnum::fromType<Value>().valueToKey(kind));
}

std::optional<SmartPauseKind::Value> SmartPauseKind::fromRawValue(const QString &text)
{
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
    return SettingsKeys::focusAppBundleIDs;
}

// The same apps as the other desktop's built-in lists, by their Linux
// desktop-entry ids; apps without a Linux build are left out, and an app
// shipped under two ids (Mozilla's and Debian's Firefox) is listed under both.
QStringList SmartPauseKind::defaultBundleIDs(Value kind)
{
    switch (kind) {
    case meetings:
        return {QStringLiteral("zoom"), QStringLiteral("teams"), QStringLiteral("webex"),
            QStringLiteral("slack"), QStringLiteral("discord"), QStringLiteral("skypeforlinux")};
    case video:
        return {QStringLiteral("google-chrome"), QStringLiteral("firefox"),
            QStringLiteral("firefox-esr"), QStringLiteral("brave-browser"), QStringLiteral("vlc"),
            QStringLiteral("tv.plex.PlexDesktop")};
    case screenSharing:
        // The desktop's own screen-capture tool.
        return {QStringLiteral("org.gnome.Screenshot"), QStringLiteral("org.kde.spectacle")};
    case focusApps:
        return {};
    }
    return {};
}

QStringList SmartPauseKind::bundleIDs(Value kind)
{
    return Settings::stringListValue(listKey(kind)).value_or(defaultBundleIDs(kind));
}

void SmartPauseKind::setBundleIDs(Value kind, const QStringList &ids)
{
    QStringList sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    Settings::setValue(listKey(kind), sorted);
}
