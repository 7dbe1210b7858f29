#pragma once

#include <QString>

#include <array>
#include <optional>

// The stored cause of a pause: the history's mirror of the engine's
// PauseReason, the same nine cases in the same order, stored by case name.
enum class PauseKind {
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

inline constexpr std::array<PauseKind, 9> allPauseKinds = {
    PauseKind::manual,
    PauseKind::systemSleep,
    PauseKind::screenLocked,
    PauseKind::displaySleep,
    PauseKind::userIdle,
    PauseKind::meeting,
    PauseKind::videoPlayback,
    PauseKind::screenSharing,
    PauseKind::focusApp,
};

// The case name, e.g. "screenSharing".
QString rawValue(PauseKind kind);
// The case whose name equals `text` exactly (case-sensitive), if any.
std::optional<PauseKind> pauseKindFromRawValue(const QString &text);
