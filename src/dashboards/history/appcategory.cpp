#include "dashboards/history/appcategory.h"

#include "config/settings.h"
#include "config/settingskeys.h"

#include <QMetaEnum>
#include <QVariantMap>

#include <utility>

namespace
{

using Category = AppCategory::Value;

// The built-in table, in its order. Each app is named by the desktop-entry
// ids it ships under on Linux: its own package, Flathub and the Snap Store
// (snap entries read "<snap>_<app>"); apps without a Linux build have no row.
// The last row is this application itself.
const std::pair<const char *, Category> builtInTable[] = {
    {"dev.warp.Warp", AppCategory::work},
    {"code", AppCategory::work},
    {"com.visualstudio.code", AppCategory::work},
    {"code_code", AppCategory::work},
    {"slack", AppCategory::communication},
    {"com.slack.Slack", AppCategory::communication},
    {"slack_slack", AppCategory::communication},
    {"teams", AppCategory::communication},
    {"Zoom", AppCategory::communication},
    {"zoom", AppCategory::communication},
    {"us.zoom.Zoom", AppCategory::communication},
    {"discord", AppCategory::communication},
    {"com.discordapp.Discord", AppCategory::communication},
    {"discord_discord", AppCategory::communication},
    {"org.telegram.desktop", AppCategory::communication},
    {"telegramdesktop", AppCategory::communication},
    {"telegram-desktop_telegram-desktop", AppCategory::communication},
    {"google-chrome", AppCategory::browsing},
    {"com.google.Chrome", AppCategory::browsing},
    {"brave-browser", AppCategory::browsing},
    {"com.brave.Browser", AppCategory::browsing},
    {"brave_brave", AppCategory::browsing},
    {"firefox", AppCategory::browsing},
    {"firefox-esr", AppCategory::browsing},
    {"org.mozilla.firefox", AppCategory::browsing},
    {"firefox_firefox", AppCategory::browsing},
    {"zen", AppCategory::browsing},
    {"app.zen_browser.zen", AppCategory::browsing},
    {"spotify", AppCategory::media},
    {"com.spotify.Client", AppCategory::media},
    {"spotify_spotify", AppCategory::media},
    {"vlc", AppCategory::media},
    {"org.videolan.VLC", AppCategory::media},
    {"vlc_vlc", AppCategory::media},
    {"org.farlook.Farlook", AppCategory::utilities},
};

const QHash<QString, Category> &defaults()
{
    static const QHash<QString, Category> table = [] {
        QHash<QString, Category> built;
        for (const auto &[appId, category] : builtInTable)
            built.insert(QString::fromLatin1(appId), category);
        return built;
    }();
    return table;
}

bool isMap(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantHash;
}

// The stored map as it is, foreign entries included, so a write changes only
// the entry it means to; anything but a map reads as an empty one.
QVariantMap storedMap()
{
    const QVariant stored = Settings::rawValue(SettingsKeys::appCategoryOverrides.name);
    return isMap(stored) ? stored.toMap() : QVariantMap();
}

} // namespace

QString AppCategory::rawValue(Value category)
{
    return QString::fromLatin1(QMetaEnum::fromType<Value>().valueToKey(category));
}

std::optional<AppCategory::Value> AppCategory::fromRawValue(const QString &text)
{
    for (Value category : allCases) {
        if (rawValue(category) == text)
            return category;
    }
    return std::nullopt;
}

QString AppCategory::title(Value category)
{
    switch (category) {
    case work:
        return QStringLiteral("Work");
    case communication:
        return QStringLiteral("Communication");
    case browsing:
        return QStringLiteral("Browsing");
    case media:
        return QStringLiteral("Media");
    case utilities:
        return QStringLiteral("Utilities");
    case other:
        break;
    }
    return QStringLiteral("Uncategorised");
}

QString AppCategory::symbolName(Value category)
{
    switch (category) {
    case work:
        return QStringLiteral("applications-engineering-symbolic");
    case communication:
        return QStringLiteral("user-available-symbolic");
    case browsing:
        return QStringLiteral("web-browser-symbolic");
    case media:
        return QStringLiteral("applications-multimedia-symbolic");
    case utilities:
        return QStringLiteral("applications-utilities-symbolic");
    case other:
        break;
    }
    return QStringLiteral("dialog-question-symbolic");
}

QHash<QString, QString> AppCategory::overrides()
{
    QHash<QString, QString> readable;
    const QVariantMap stored = storedMap();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        if (it.value().typeId() == QMetaType::QString)
            readable.insert(it.key(), it.value().toString());
    }
    return readable;
}

AppCategory::Value AppCategory::category(const QString &appId)
{
    const QHash<QString, QString> stored = overrides();
    if (const auto it = stored.constFind(appId); it != stored.constEnd()) {
        if (const auto category = fromRawValue(it.value()))
            return *category;
    }
    return suggestion(appId).value_or(other);
}

std::optional<AppCategory::Value> AppCategory::suggestion(const QString &appId)
{
    const auto it = defaults().constFind(appId);
    if (it == defaults().constEnd())
        return std::nullopt;
    return it.value();
}

bool AppCategory::hasOverride(const QString &appId)
{
    return overrides().contains(appId);
}

void AppCategory::setCategory(Value category, const QString &appId)
{
    QVariantMap stored = storedMap();
    stored.insert(appId, rawValue(category));
    Settings::setValue(SettingsKeys::appCategoryOverrides, stored);
}

void AppCategory::clearOverride(const QString &appId)
{
    QVariantMap stored = storedMap();
    stored.remove(appId);
    Settings::setValue(SettingsKeys::appCategoryOverrides, stored);
}
