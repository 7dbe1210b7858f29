/*
 * Maps BreakOutcome to and from its stored case name; rawValue() writes "completed" for every case
 * other than skipped.
 */
#include "store/breakoutcome.h"

QString rawValue(BreakOutcome outcome)
{
    return outcome == BreakOutcome::skipped ? QStringLiteral("skipped")
                                            : QStringLiteral("completed");
}

std::optional<BreakOutcome> breakOutcomeFromRawValue(const QString &text)
{
    if (text == QLatin1String("completed"))
        return BreakOutcome::completed;
    if (text == QLatin1String("skipped"))
        return BreakOutcome::skipped;
    return std::nullopt;
}
