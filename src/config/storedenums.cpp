#include "config/storedenums.h"

#include "config/settings.h"
#include "config/settingskeys.h"

#include <QMetaEnum>

namespace
{

// The case names are the enumerators' own names.
template<typename Gadget> QString caseName(typename Gadget::Value value)
{
    return QString::fromLatin1(QMetaEnum::fromType<typename Gadget::Value>().valueToKey(value));
}

template<typename Gadget> std::optional<typename Gadget::Value> caseNamed(const QString &text)
{
    const QMetaEnum meta = QMetaEnum::fromType<typename Gadget::Value>();
    for (auto value : Gadget::allCases) {
        if (text == QLatin1String(meta.valueToKey(value)))
            return value;
    }
    return std::nullopt;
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
    return Settings::value(SettingsKeys::enforcementLevel);
}
void EnforcementLevel::store(Value value)
{
    Settings::setValue(SettingsKeys::enforcementLevel, value);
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
    return Settings::value(SettingsKeys::doubleEscapeAction);
}
void DoubleEscapeAction::store(Value value)
{
    Settings::setValue(SettingsKeys::doubleEscapeAction, value);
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
    if (const auto stored = Settings::storedCase(SettingsKeys::idleMode))
        return *stored;
    if (Settings::contains(SettingsKeys::pauseOnIdle))
        return Settings::value(SettingsKeys::pauseOnIdle) ? automatic : off;
    return SettingsKeys::idleMode.defaultValue;
}
void IdleMode::store(Value value)
{
    Settings::setValue(SettingsKeys::idleMode, value);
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
    return Settings::value(SettingsKeys::appearance);
}
void AppAppearance::store(Value value)
{
    Settings::setValue(SettingsKeys::appearance, value);
}
