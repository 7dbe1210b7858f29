/*
 * Pure helpers for the cadence page: preset matching on exact seconds, card texts, English
 * ordinals, and the long-break stepper. The stepper state and both step helpers share the
 * fewestCycles and mostCycles bounds, so a button is enabled exactly when its step changes the
 * count.
 */
#include "settings/cadencechoice.h"

#include "config/settingskeys.h"
#include "engine/formatters.h"
#include "settings/timingrules.h"

namespace
{

// A stored count outside these bounds still shows, and each step moves it one place toward the
// range: 20 steps down to 19, and 0 steps up to 1.
constexpr qint64 fewestCycles = 2;
constexpr qint64 mostCycles = 12;

} // namespace

namespace CadenceChoice
{

std::optional<CadencePreset::Value> matching(double workInterval, double breakDuration)
{
    // Exact double equality: a stored 1199.5 seconds of work matches no preset, and initialPreset
    // then falls back to standard.
    for (CadencePreset::Value preset : CadencePreset::allCases) {
        if (CadencePreset::workIntervalSeconds(preset) == workInterval
            && CadencePreset::breakSeconds(preset) == breakDuration)
            return preset;
    }
    return std::nullopt;
}

CadencePreset::Value initialPreset(double workInterval, double breakDuration)
{
    return matching(workInterval, breakDuration).value_or(CadencePreset::standard);
}

std::optional<CadencePreset::Value> fromRawValue(const QString &text)
{
    for (CadencePreset::Value preset : CadencePreset::allCases) {
        if (CadencePreset::rawValue(preset) == text)
            return preset;
    }
    return std::nullopt;
}

QString name(CadencePreset::Value preset)
{
    switch (preset) {
    case CadencePreset::gentle:
        return QStringLiteral("Gentle");
    case CadencePreset::standard:
        return QStringLiteral("Standard");
    case CadencePreset::strict:
        return QStringLiteral("Strict");
    }
    return {};
}

QString caption(CadencePreset::Value preset)
{
    return preset == CadencePreset::standard ? QStringLiteral("the 20-20-20 rule")
                                             : QStringLiteral("min work / sec break");
}

QString ordinal(qint64 n)
{
    switch (n) {
    case 1:
        return QStringLiteral("first");
    case 2:
        return QStringLiteral("second");
    case 3:
        return QStringLiteral("third");
    case 4:
        return QStringLiteral("fourth");
    }
    // English suffixes, so a hand-edited count never reads "21th".
    return Formatters::ordinal(n);
}

QString longBreakCaption(qint64 longBreakEvery)
{
    return QStringLiteral("A %1 break on the %2 cycle")
        .arg(Formatters::duration(SettingsKeys::longBreakDurationSeconds.defaultValue),
            ordinal(longBreakEvery));
}

StepperState longBreakEveryStepper(qint64 longBreakEvery)
{
    // For 3, minus is enabled and decrementedLongBreakEvery gives 2. For 12, plus is disabled and
    // minus gives 11.
    return {TimingRules::cyclesText(longBreakEvery), false, longBreakEvery > fewestCycles,
        longBreakEvery < mostCycles};
}

qint64 decrementedLongBreakEvery(qint64 longBreakEvery)
{
    // Compared before subtracting, so no stored count can overflow.
    return longBreakEvery <= fewestCycles + 1 ? fewestCycles : longBreakEvery - 1;
}

qint64 incrementedLongBreakEvery(qint64 longBreakEvery)
{
    // Mirrors the decrement: 11 or more gives 12 without adding, so even the largest qint64 cannot
    // wrap.
    return longBreakEvery >= mostCycles - 1 ? mostCycles : longBreakEvery + 1;
}

} // namespace CadenceChoice
