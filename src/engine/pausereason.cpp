/*
 * Converts pause reasons to the case names they are stored and logged under, and back.
 */
#include "engine/pausereason.h"

QString rawValue(PauseReason reason)
{
    // Each string equals its case name; changing one makes stored values of that reason unreadable
    // through pauseReasonFromRawValue.
    switch (reason) {
    case PauseReason::manual:
        return QStringLiteral("manual");
    case PauseReason::systemSleep:
        return QStringLiteral("systemSleep");
    case PauseReason::screenLocked:
        return QStringLiteral("screenLocked");
    case PauseReason::displaySleep:
        return QStringLiteral("displaySleep");
    case PauseReason::userIdle:
        return QStringLiteral("userIdle");
    case PauseReason::meeting:
        return QStringLiteral("meeting");
    case PauseReason::videoPlayback:
        return QStringLiteral("videoPlayback");
    case PauseReason::screenSharing:
        return QStringLiteral("screenSharing");
    case PauseReason::focusApp:
        return QStringLiteral("focusApp");
    }
    // A value outside the nine cases reads as "manual".
    return QStringLiteral("manual");
}

std::optional<PauseReason> pauseReasonFromRawValue(const QString &text)
{
    // Searches all nine cases through rawValue, so both directions use one table; the match is
    // case-sensitive, so "Manual" gives nothing.
    for (PauseReason reason : allPauseReasons) {
        if (rawValue(reason) == text)
            return reason;
    }
    return std::nullopt;
}
