/*
 * Clamps a value into the bounds: with bounds 15 to 1800, 0 gives 15 and 1900 gives 1800.
 */
#include "settings/stepperrule.h"

double StepperRule::clamped(double value) const
{
    if (value <= lower)
        value = lower;
    if (value > upper)
        value = upper;
    return value;
}
