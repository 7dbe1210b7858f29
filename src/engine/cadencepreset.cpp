/*
 * Maps each cadence preset to a fixed work interval and break length in seconds, builds its
 * headline from those two numbers, and reads or writes the pair in the settings. current()
 * compares the stored pair with every preset in allCases by exact equality, so a pair set to any
 * other values matches none and gives nothing.
 */
#include "engine/cadencepreset.h"

#include "config/settings.h"
#include "config/settingskeys.h"

#include <QMetaEnum>

QString CadencePreset::rawValue(Value preset)
{
    // The name comes from the Q_ENUM metadata, e.g. "strict" for strict.
    return QString::fromLatin1(QMetaEnum::fromType<Value>().valueToKey(preset));
}

double CadencePreset::workIntervalSeconds(Value preset)
{
    switch (preset) {
    case gentle:
        return 1800;
    case standard:
        return 1200;
    case strict:
        return 900;
    }
    return 1200;
}

double CadencePreset::breakSeconds(Value preset)
{
    // Only strict rests 30 s; gentle and standard both rest 20 s, so the headline of strict reads
    // "15 / 30".
    return preset == strict ? 30 : 20;
}

QString CadencePreset::headline(Value preset)
{
    return QStringLiteral("%1 / %2")
        .arg(qint64(workIntervalSeconds(preset)) / 60)
        .arg(qint64(breakSeconds(preset)));
}

std::optional<CadencePreset::Value> CadencePreset::current()
{
    const double work = Settings::value(SettingsKeys::workIntervalSeconds);
    const double rest = Settings::value(SettingsKeys::breakDurationSeconds);
    for (Value preset : allCases) {
        if (workIntervalSeconds(preset) == work && breakSeconds(preset) == rest)
            return preset;
    }
    return std::nullopt;
}

void CadencePreset::apply(Value preset)
{
    Settings::setValue(SettingsKeys::workIntervalSeconds, workIntervalSeconds(preset));
    Settings::setValue(SettingsKeys::breakDurationSeconds, breakSeconds(preset));
}
