#pragma once

#include <QString>

#include <array>
#include <optional>

// Why the timer is paused. Stored and logged by case name; the history's
// PauseKind mirrors these nine cases in the same order.
enum class PauseReason {
    manual,
    systemSleep,
    screenLocked,
    displaySleep,
    userIdle,
    meeting,
    videoPlayback,
    screenSharing,
    focusApp,
};

inline constexpr std::array<PauseReason, 9> allPauseReasons = {
    PauseReason::manual,
    PauseReason::systemSleep,
    PauseReason::screenLocked,
    PauseReason::displaySleep,
    PauseReason::userIdle,
    PauseReason::meeting,
    PauseReason::videoPlayback,
    PauseReason::screenSharing,
    PauseReason::focusApp,
};

// The case name, e.g. "systemSleep".
QString rawValue(PauseReason reason);
// The case named by `text`, if any.
std::optional<PauseReason> pauseReasonFromRawValue(const QString &text);
// What the views say of the pause: "You stepped away. Resumes on input."
QString pauseMessage(PauseReason reason);
// Every reason but manual is automatic: only automatic pauses end on a system resume signal.
inline bool isAutomatic(PauseReason reason)
{
    return reason != PauseReason::manual;
}
// meeting, videoPlayback, screenSharing and focusApp.
inline bool isSmartPause(PauseReason reason)
{
    return reason >= PauseReason::meeting;
}
