/*
 * Reads the stored settings that controls are bound to, falling back when a key is absent; only
 * lengths also fall back when the stored value is not a finite number.
 */
#include "settings/boundsettings.h"

#include "engine/settings.h"

#include <cmath>

namespace BoundSettings
{

double seconds(const QString &key, double fallback)
{
    const double value = Settings::doubleValue(key, fallback);
    return std::isfinite(value) ? value : fallback;
}

qint64 count(const QString &key, qint64 fallback)
{
    return Settings::intValue(key, fallback);
}

bool flag(const QString &key, bool fallback)
{
    return Settings::boolValue(key, fallback);
}

} // namespace BoundSettings
