#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <optional>

// The onboarding's and Timing pane's cadence presets. Not stored itself:
// apply() writes the work interval and the break length, current() finds the
// preset matching the stored pair exactly. Main thread.
class CadencePreset
{
    Q_GADGET
public:
    enum Value { gentle, standard, strict };
    Q_ENUM(Value)
    static constexpr std::array<Value, 3> allCases = {gentle, standard, strict};

    static QString rawValue(Value preset);
    static double workIntervalSeconds(Value preset);
    static double breakSeconds(Value preset);
    // Work minutes " / " break seconds, e.g. "15 / 30".
    static QString headline(Value preset);
    static std::optional<Value> current();
    static void apply(Value preset);
};
