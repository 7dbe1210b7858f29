#pragma once

#include <QString>

#include <optional>

// How a recorded break ended; stored by case name.
enum class BreakOutcome {
    completed,
    skipped,
};

// "completed" or "skipped".
QString rawValue(BreakOutcome outcome);
// The case whose name equals `text` exactly, if any.
std::optional<BreakOutcome> breakOutcomeFromRawValue(const QString &text);
