#pragma once

#include "engine/cadencepreset.h"
#include "settings/stepperstate.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The onboarding cadence page's logic as pure functions over values: which
// preset a stored work/break pair is, the preset cards' texts, and the
// long-break count's stepper and caption.
namespace CadenceChoice
{

// The preset whose pair equals the given seconds exactly, else nothing.
std::optional<CadencePreset::Value> matching(double workInterval, double breakDuration);
// The card chosen when the page opens: the matching preset, else standard.
CadencePreset::Value initialPreset(double workInterval, double breakDuration);
std::optional<CadencePreset::Value> fromRawValue(const QString &text);

// "Gentle", "Standard", "Strict".
QString name(CadencePreset::Value preset);
// "the 20-20-20 rule" for standard, "min work / sec break" for the others.
QString caption(CadencePreset::Value preset);

// 1 "first" … 4 "fourth", then "5th", "12th", "21st", "22nd", "23rd", "111th".
QString ordinal(qint64 n);
// "A 5 min break on the fourth cycle". The length named is always the default
// long break; the page has no control for the stored one.
QString longBreakCaption(qint64 longBreakEvery);

// The page's own long-break stepper: minus while above 2 stores max(n - 1, 2),
// plus while below 12 stores min(n + 1, 12), so a hand-edited 20 steps to 19.
StepperState longBreakEveryStepper(qint64 longBreakEvery);
qint64 decrementedLongBreakEvery(qint64 longBreakEvery);
qint64 incrementedLongBreakEvery(qint64 longBreakEvery);

} // namespace CadenceChoice
