#include "settings/boundsettings.h"

#include "config/settings.h"

#include <cmath>

namespace BoundSettings
{

namespace
{
// The stored number as the person wrote it, or nothing when it is no finite number.
std::optional<double> storedNumber(const QString &name)
{
    const QVariant stored = Settings::rawValue(name);
    bool isNumber = false;
    const double value = stored.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value))
        return std::nullopt;
    return value;
}
} // namespace

double seconds(const SettingKey<double> &key)
{
    return storedNumber(key.name).value_or(key.defaultValue);
}

qint64 count(const SettingKey<qint64> &key)
{
    const std::optional<double> stored = storedNumber(key.name);
    if (!stored || std::abs(*stored) > 9007199254740992.0)
        return key.defaultValue;
    return static_cast<qint64>(std::trunc(*stored));
}

bool flag(const SettingKey<bool> &key)
{
    return Settings::value(key);
}

} // namespace BoundSettings
