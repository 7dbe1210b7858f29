#include "engine/smartpausekind.h"

#include "config/settings.h"
#include "config/settingskeys.h"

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

const SettingKey<QStringList> &SmartPauseKind::listKey(Value kind)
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

QStringList SmartPauseKind::defaultBundleIDs(Value kind)
{
    return listKey(kind).defaultValue;
}

QStringList SmartPauseKind::bundleIDs(Value kind)
{
    return Settings::value(listKey(kind));
}

void SmartPauseKind::setBundleIDs(Value kind, const QStringList &ids)
{
    QStringList sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    Settings::setValue(listKey(kind), sorted);
}
