/*
 * Converts stored day counts into retention cases and gives each case its display title.
 */
#include "engine/historyretention.h"

std::optional<HistoryRetention::Value> HistoryRetention::fromRawValue(qint64 days)
{
    for (Value retention : allCases) {
        // Exact comparison with each case's day count: 0 gives forever, and 60 or any other
        // unlisted count gives nothing.
        if (HistoryRetention::days(retention) == days)
            return retention;
    }
    return std::nullopt;
}

QString HistoryRetention::title(Value retention)
{
    switch (retention) {
    case thirtyDays:
        return QStringLiteral("30 days");
    case ninetyDays:
        return QStringLiteral("90 days");
    case oneYear:
        return QStringLiteral("1 year");
    case forever:
        return QStringLiteral("Forever");
    }
    // A value outside the four enumerators falls out of the switch and reads as "Forever".
    return QStringLiteral("Forever");
}
