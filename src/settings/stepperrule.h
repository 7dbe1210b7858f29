#pragma once

// One stepper's bounds and step, in the unit of the value it edits (seconds or
// a count). A value read from the settings may lie outside the bounds (a hand
// edit): it is shown as it is, and the next press of either button moves it in.
// Pure value type; any thread.
struct StepperRule {
    double step;
    double lower;
    double upper;

    bool canDecrement(double value) const { return value > lower; }
    bool canIncrement(double value) const { return value < upper; }
    // value ∓ step, raised to the lower bound when at or below it, then lowered
    // to the upper bound when above it.
    double decremented(double value) const { return clamped(value - step); }
    double incremented(double value) const { return clamped(value + step); }
    double clamped(double value) const;
};
