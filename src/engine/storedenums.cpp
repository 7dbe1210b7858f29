/*
 * Saves and reads four setting enums as text: each enumerator is stored under its own name, as
 * Qt's meta-enum spells it, never its number. Each type's rawValue and fromRawValue convert
 * between value and name. current reads the type's settings key and falls back to the type's
 * default when the key is unset or holds a name it does not recognise. store writes the name back.
 * IdleMode alone falls back further, to an older boolean pause-on-idle key.
 */
#include "engine/storedenums.h"

#include "engine/settings.h"
#include "engine/settingskeys.h"

#include <QMetaEnum>

namespace
{

// The case names are the enumerators' own names.
template<typename Gadget> QString caseName(typename Gadget::Value value)
{
    return QString::fromLatin1(QMetaEnum::fromType<typename Gadget::Value>().valueToKey(value));
}

// Accepts only the names of members listed in allCases, compared exactly, so case matters. Any
// other text gives none.
template<typename Gadget> std::optional<typename Gadget::Value> caseNamed(const QString &text)
{
    const QMetaEnum meta = QMetaEnum::fromType<typename Gadget::Value>();
    for (auto value : Gadget::allCases) {
        if (text == QLatin1String(meta.valueToKey(value)))
            return value;
    }
    return std::nullopt;
}

// Gives none both when the key is unset and when its text names no case, so callers treat the two
// alike.
template<typename Gadget> std::optional<typename Gadget::Value> storedCase(const QString &key)
{
    const std::optional<QString> text = Settings::stringValue(key);
    if (!text)
        return std::nullopt;
    return caseNamed<Gadget>(*text);
}

template<typename Gadget> void storeCase(const QString &key, typename Gadget::Value value)
{
    Settings::setValue(key, caseName<Gadget>(value));
}

} // namespace

QString EnforcementLevel::rawValue(Value value)
{
    return caseName<EnforcementLevel>(value);
}
std::optional<EnforcementLevel::Value> EnforcementLevel::fromRawValue(const QString &text)
{
    return caseNamed<EnforcementLevel>(text);
}
EnforcementLevel::Value EnforcementLevel::current()
{
    // A stored name that matches no case reads as defaultValue instead of failing.
    return storedCase<EnforcementLevel>(SettingsKeys::enforcementLevel).value_or(defaultValue);
}
void EnforcementLevel::store(Value value)
{
    storeCase<EnforcementLevel>(SettingsKeys::enforcementLevel, value);
}

QString DoubleEscapeAction::rawValue(Value value)
{
    return caseName<DoubleEscapeAction>(value);
}
std::optional<DoubleEscapeAction::Value> DoubleEscapeAction::fromRawValue(const QString &text)
{
    return caseNamed<DoubleEscapeAction>(text);
}
DoubleEscapeAction::Value DoubleEscapeAction::current()
{
    return storedCase<DoubleEscapeAction>(SettingsKeys::doubleEscapeAction).value_or(defaultValue);
}
void DoubleEscapeAction::store(Value value)
{
    storeCase<DoubleEscapeAction>(SettingsKeys::doubleEscapeAction, value);
}

QString IdleMode::rawValue(Value value)
{
    return caseName<IdleMode>(value);
}
std::optional<IdleMode::Value> IdleMode::fromRawValue(const QString &text)
{
    return caseNamed<IdleMode>(text);
}
IdleMode::Value IdleMode::current()
{
    // A stored idle-mode name wins. Otherwise the older pauseOnIdle key, when present, maps true
    // to automatic and false to off. With neither key set, the result is automatic.
    if (const auto stored = storedCase<IdleMode>(SettingsKeys::idleMode))
        return *stored;
    if (Settings::contains(SettingsKeys::pauseOnIdle))
        return Settings::boolValue(SettingsKeys::pauseOnIdle, true) ? automatic : off;
    return automatic;
}
void IdleMode::store(Value value)
{
    storeCase<IdleMode>(SettingsKeys::idleMode, value);
}

QString AppAppearance::rawValue(Value value)
{
    return caseName<AppAppearance>(value);
}
std::optional<AppAppearance::Value> AppAppearance::fromRawValue(const QString &text)
{
    return caseNamed<AppAppearance>(text);
}
AppAppearance::Value AppAppearance::current()
{
    return storedCase<AppAppearance>(SettingsKeys::appearance).value_or(defaultValue);
}
void AppAppearance::store(Value value)
{
    storeCase<AppAppearance>(SettingsKeys::appearance, value);
}
