#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace PauseReasons
{
Q_NAMESPACE

// Why the timer is paused, and the cause a pause is kept under in the
// history. The case names are stored (history rows, waiting writes) and
// logged, through Qt's meta-object: a case keeps its name for good. Here
// rather than in the engine because the store, below the engine, records
// it.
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
Q_ENUM_NS(PauseReason)

} // namespace PauseReasons

using PauseReasons::PauseReason;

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
// The case whose name equals `text` exactly (case-sensitive), if any.
std::optional<PauseReason> pauseReasonFromRawValue(const QString &text);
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
