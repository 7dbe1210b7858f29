#pragma once

#include "settings/stepperrule.h"
#include "settings/stepperstate.h"

#include <QString>
#include <QtGlobal>

// The Timing pane's stored values, in seconds except the long-break count.
struct TimingValues {
    double workInterval;
    double breakDuration;
    double longBreak;
    qint64 longBreakEvery;
    double warningLead;

    bool operator==(const TimingValues &) const = default;
};

// The Timing pane's rules as pure functions over values: stepper bounds, the
// cross-field repairs and the texts of its rows. The pane model reads and
// writes the settings; nothing here does.
namespace TimingRules
{

inline constexpr StepperRule workInterval {60, 60, 7200};
inline constexpr StepperRule breakDuration {5, 5, 300};
// The stepper alone lets a long break fall to 5 s; reconcile() lifts it again.
inline constexpr StepperRule longBreak {60, 5, 3600};
inline constexpr StepperRule warningLead {5, 0, 300};
inline constexpr StepperRule longBreakEvery {1, 2, 12};

// A long break lasts at least 60 s longer than a short break.
double longBreakFloor(double breakDuration, double longBreak);
// The warning comes at least one second before the end of the work interval
// (and never at a negative lead).
double warningLeadCap(double workInterval, double warningLead);
// Both repairs in their order: the long break first, then the warning lead.
TimingValues reconcile(const TimingValues &values);

bool longBreakInvalid(const TimingValues &values);
bool warningLeadInvalid(const TimingValues &values);

// "4 cycles"; one cycle reads "1 cycle".
QString cyclesText(qint64 count);

StepperState workIntervalStepper(const TimingValues &values);
StepperState breakDurationStepper(const TimingValues &values);
StepperState longBreakStepper(const TimingValues &values);
StepperState warningLeadStepper(const TimingValues &values);
StepperState longBreakEveryStepper(const TimingValues &values);

RowCaption workIntervalCaption();
RowCaption breakDurationCaption();
RowCaption longBreakCaption(const TimingValues &values);
RowCaption warningLeadCaption(const TimingValues &values);
RowCaption longBreakEveryCaption(const TimingValues &values);

} // namespace TimingRules
