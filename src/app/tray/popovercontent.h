#pragma once

#include "store/pausereason.h"

#include <QString>

#include <optional>

// What the popover shows, decided from plain values so every text can be
// checked against a table of cases. PopoverModel fills the inputs from the
// engine, the tracker and the task lookup, and hands the content to QML.

struct PopoverInputs {
    enum class Phase { working, onBreak, paused, idle, preBreakWarning };
    struct Task {
        QString title;
        qint64 completedBreaks = 0;
    };

    Phase phase = Phase::idle;
    PauseReason pauseReason = PauseReason::manual; // read only while paused
    double breakRemaining = 0; // seconds
    double timeUntilNextBreak = 0; // seconds
    double currentPhaseTotal = 0; // seconds
    bool currentBreakIsLong = false;
    bool isNextBreakLong = false;
    double breakDuration = 20; // seconds, short break
    double longBreakDuration = 300; // seconds
    qint64 cyclePosition = 1;
    qint64 longBreakEvery = 4;
    qint64 breaksCompletedToday = 0;
    qint64 breaksSkippedToday = 0;
    double todayActiveSeconds = 0;
    bool canSnooze = false;
    bool canSkipNextBreak = false;
    std::optional<Task> activeTask;
};

struct PopoverContent {
    double ringRemaining = 0; // share of the shown phase still to run, not clamped
    QString ringLabel;
    QString ringSpokenLabel; // "18 minutes 42 seconds to the next break"
    QString headerEyebrow;
    QString headerValue;
    QString headerCaption;
    QString cycleText;

    QString primaryTitle; // "Pause" / "Resume"
    QString secondaryTitle; // "Snooze" / "Skip"
    bool secondaryEnabled = false;
    QString tertiaryTitle; // "Break Now" / "End Break"

    double completionRate = 0;
    QString completedText; // "3 / 4"
    QString screenTimeText;
    QString skippedText;

    bool hasActiveTask = false;
    QString activeTaskTitle;
    QString activeTaskCount; // "×3"

    bool operator==(const PopoverContent &) const = default;
};

namespace PopoverTexts
{
PopoverContent content(const PopoverInputs &inputs);
// The header caption while paused for `reason`: the views' one pauseMessage.
QString pauseCaption(PauseReason reason);
} // namespace PopoverTexts
