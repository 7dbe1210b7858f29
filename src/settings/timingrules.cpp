/*
 * Pure functions that turn a TimingValues into what each row of the Timing pane shows: the
 * formatted value, an invalid flag and whether each button may act, plus the row captions. Invalid
 * flags come from longBreakInvalid() and warningLeadInvalid(), and reconcile() applies the two
 * repairs that make those flags false.
 */
#include "settings/timingrules.h"

#include "engine/formatters.h"

#include <QCoreApplication>

namespace
{

// Bundles the formatted duration, the invalid flag and the rule's two button checks into one
// StepperState for a seconds-based row.
StepperState secondsStepper(const StepperRule &rule, double seconds, bool invalid)
{
    return {Formatters::duration(seconds), invalid, rule.canDecrement(seconds),
        rule.canIncrement(seconds)};
}

} // namespace

namespace TimingRules
{

double longBreakFloor(double breakDuration, double longBreak)
{
    // Example: a short break of 300 s gives a floor of 360 s, so a long break of 300 or 330
    // becomes 360, while 400 stays. A value equal to the floor is kept.
    const double floor = breakDuration + 60;
    return longBreak <= floor ? floor : longBreak;
}

double warningLeadCap(double workInterval, double warningLead)
{
    // Example: a work interval of 60 s caps the lead at 59 s, so a lead of 300 becomes 59. A work
    // interval below 1 s gives a cap of 0.
    const double cap = workInterval - 1 < 0 ? 0 : workInterval - 1;
    return cap < warningLead ? cap : warningLead;
}

TimingValues reconcile(const TimingValues &values)
{
    TimingValues repaired = values;
    // Neither repair reads a field the other writes, so swapping the two lines would give the same
    // result.
    repaired.longBreak = longBreakFloor(repaired.breakDuration, repaired.longBreak);
    repaired.warningLead = warningLeadCap(repaired.workInterval, repaired.warningLead);
    return repaired;
}

bool longBreakInvalid(const TimingValues &values)
{
    // Only a long break at or below the short break reads invalid, so 330 against a 300 s short
    // break shows as valid even though reconcile() lifts it to 360.
    return values.longBreak <= values.breakDuration;
}

bool warningLeadInvalid(const TimingValues &values)
{
    return values.workInterval <= values.warningLead;
}

QString cyclesText(qint64 count)
{
    // The %n form lets the translation pick the plural; the count is narrowed to int for it.
    return QCoreApplication::translate("TimingRules", "%n cycle(s)", nullptr, int(count));
}

StepperState workIntervalStepper(const TimingValues &values)
{
    return secondsStepper(workInterval, values.workInterval, false);
}

StepperState breakDurationStepper(const TimingValues &values)
{
    return secondsStepper(breakDuration, values.breakDuration, false);
}

StepperState longBreakStepper(const TimingValues &values)
{
    return secondsStepper(longBreak, values.longBreak, longBreakInvalid(values));
}

StepperState warningLeadStepper(const TimingValues &values)
{
    return secondsStepper(warningLead, values.warningLead, warningLeadInvalid(values));
}

StepperState longBreakEveryStepper(const TimingValues &values)
{
    // The rule's checks take a double, so the integer count is converted before they are asked.
    const double count = double(values.longBreakEvery);
    return {cyclesText(values.longBreakEvery), false, longBreakEvery.canDecrement(count),
        longBreakEvery.canIncrement(count)};
}

RowCaption workIntervalCaption()
{
    return {QStringLiteral("1\u2013120 minutes"), false};
}

RowCaption breakDurationCaption()
{
    return {QStringLiteral("5\u2013300 seconds"), false};
}

RowCaption longBreakCaption(const TimingValues &values)
{
    return {QStringLiteral("must exceed the short break"), longBreakInvalid(values)};
}

RowCaption warningLeadCaption(const TimingValues &values)
{
    if (warningLeadInvalid(values))
        return {QStringLiteral("Must be shorter than the work interval"), true};
    return {QStringLiteral("Shown before the overlay appears"), false};
}

RowCaption longBreakEveryCaption(const TimingValues &values)
{
    return {cyclesText(values.longBreakEvery), false};
}

} // namespace TimingRules
