/*
 * Turns the AppCategory enum into its stored text, display title and icon name, and works out an
 * app's category from the user's overrides before the built-in suggestion. The overrides live as
 * one settings map, read whole through storedMap on every call. setCategory and clearOverride edit
 * a single key of that raw map and write the whole map back, so entries this code cannot read
 * survive a write. overrides() keeps only the text values, and category() ignores any text that
 * names no case, falling through to suggestion() and finally to other.
 */
#include "dashboards/history/appcategory.h"

#include "config/settings.h"
#include "config/settingskeys.h"
#include "dashboards/history/appcategorytable.h"
#include "platform/desktopentryresolver.h"

#include <QMetaEnum>
#include <QVariantMap>

namespace
{

// A hash is accepted alongside a map, since toMap converts either kind.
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
    // valueToKey gives the enumerator's declared name, so the raw value is the identifier itself,
    // e.g. media gives "media"; renaming an enumerator changes what is stored.
    return QString::fromLatin1(QMetaEnum::fromType<Value>().valueToKey(category));
}

std::optional<AppCategory::Value> AppCategory::fromRawValue(const QString &text)
{
    // A linear scan over the six cases; the comparison is exact and case-sensitive.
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
    // Reached by other and by any value outside the enum.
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
    // Not "dialog-question-symbolic": a question mark in a diamond, it reads
    // as the box a font draws for a character it lacks.
    return QStringLiteral("view-grid-symbolic");
}

QHash<QString, QString> AppCategory::overrides()
{
    QHash<QString, QString> readable;
    const QVariantMap stored = storedMap();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        // A non-text value, such as a number or a nested map, drops only its own entry, not the
        // whole map.
        if (it.value().typeId() == QMetaType::QString)
            readable.insert(it.key(), it.value().toString());
    }
    return readable;
}

AppCategory::Value AppCategory::category(const QString &appId, const DesktopEntryResolver *entries)
{
    // Reads and filters the whole settings map on every lookup, so resolving many apps costs one
    // settings read each.
    const QHash<QString, QString> stored = overrides();
    if (const auto it = stored.constFind(appId); it != stored.constEnd()) {
        // An override whose text names no case, such as "Other", counts as absent here and the
        // suggestion decides, although hasOverride still reports it.
        if (const auto category = fromRawValue(it.value()))
            return *category;
    }
    // other when neither the id table nor the desktop entry suggests anything.
    return suggestion(appId, entries).value_or(other);
}

std::optional<AppCategory::Value> AppCategory::suggestion(
    const QString &appId, const DesktopEntryResolver *entries)
{
    // The id table is asked first, so it beats whatever the desktop entry's categories say.
    if (const auto named = AppCategoryTable::forAppId(appId))
        return named;
    // Without a resolver, only the id table can answer.
    if (!entries)
        return std::nullopt;
    return AppCategoryTable::forMenuCategories(entries->categories(appId));
}

bool AppCategory::hasOverride(const QString &appId)
{
    // Checks the filtered map, so a stored non-text value does not count as an override.
    return overrides().contains(appId);
}

void AppCategory::setCategory(Value category, const QString &appId)
{
    // Starts from the raw map rather than overrides(), so non-text entries are kept on write-back.
    QVariantMap stored = storedMap();
    // insert replaces any earlier override for the same id.
    stored.insert(appId, rawValue(category));
    Settings::setValue(SettingsKeys::appCategoryOverrides, stored);
}

void AppCategory::clearOverride(const QString &appId)
{
    QVariantMap stored = storedMap();
    // Removing an absent id changes nothing, but the map is still written.
    stored.remove(appId);
    Settings::setValue(SettingsKeys::appCategoryOverrides, stored);
}
