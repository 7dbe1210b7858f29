/*
 * Turns one snapshot of timer state into every text and number the popover shows, keeping no state
 * of its own: the ring and header follow the phase, the cycle line and button titles follow flags,
 * and today's counts give the completion figures.
 */
#include "app/tray/popovercontent.h"

#include "engine/formatters.h"
#include "engine/pausemessage.h"

#include <cmath>

using Phase = PopoverInputs::Phase;

QString PopoverTexts::pauseCaption(PauseReason reason)
{
    return pauseMessage(reason);
}

PopoverContent PopoverTexts::content(const PopoverInputs &in)
{
    PopoverContent out;
    const bool onBreak = in.phase == Phase::onBreak;
    const bool paused = in.phase == Phase::paused;

    // On a break the ring counts the break down; in every other phase, paused and idle included,
    // it counts toward the next break.
    const double remaining = onBreak ? in.breakRemaining : in.timeUntilNextBreak;
    // Fraction of the phase left, e.g. 300 s remaining of a 1200 s phase gives 0.25; a zero or
    // negative total gives 0 instead of dividing by it.
    out.ringRemaining = in.currentPhaseTotal > 0 ? remaining / in.currentPhaseTotal : 0;
    out.ringLabel = Formatters::countdown(remaining);

    switch (in.phase) {
    case Phase::working:
    case Phase::preBreakWarning: {
        // The caption names the length of the break that comes next, long or short.
        const double coming = in.isNextBreakLong ? in.longBreakDuration : in.breakDuration;
        out.headerEyebrow = QStringLiteral("Next break in");
        out.ringSpokenLabel
            = Formatters::spoken(in.timeUntilNextBreak) + QStringLiteral(" to the next break");
        out.headerValue
            = Formatters::duration(in.timeUntilNextBreak, Formatters::DurationStyle::timeLeft);
        out.headerCaption
            = QStringLiteral("Then %1 away from the screen.").arg(Formatters::duration(coming));
        break;
    }
    case Phase::onBreak:
        out.headerEyebrow = QStringLiteral("Break ends in");
        out.ringSpokenLabel
            = Formatters::spoken(in.breakRemaining) + QStringLiteral(" left in the break");
        out.headerValue
            = Formatters::duration(in.breakRemaining, Formatters::DurationStyle::timeLeft);
        out.headerCaption = in.currentBreakIsLong ? QStringLiteral("Stand up and walk it off.")
                                                  : QStringLiteral("Look 20 feet away.");
        break;
    case Phase::paused:
        out.headerEyebrow = QStringLiteral("Paused");
        out.ringSpokenLabel = QStringLiteral("Paused, ") + Formatters::spoken(in.timeUntilNextBreak)
            + QStringLiteral(" to the next break");
        out.headerValue
            = Formatters::duration(in.timeUntilNextBreak, Formatters::DurationStyle::timeLeft);
        out.headerCaption = pauseCaption(in.pauseReason);
        break;
    case Phase::idle:
        out.headerEyebrow = QStringLiteral("Not running");
        out.ringSpokenLabel = QStringLiteral("Timer is not running");
        out.headerValue = QStringLiteral("Not counting");
        out.headerCaption = QStringLiteral("The timer is stopped.");
        break;
    }

    // E.g. position 3 of 4 with a long break next reads "Cycle 3 of 4 · long break next".
    out.cycleText = QStringLiteral("Cycle %1 of %2").arg(in.cyclePosition).arg(in.longBreakEvery);
    if (in.isNextBreakLong)
        out.cycleText += QStringLiteral(" · long break next");

    out.primaryTitle = paused ? QStringLiteral("Resume") : QStringLiteral("Pause");
    // Snooze wins over Skip for the title; the button is disabled while paused, or when neither
    // action is allowed.
    out.secondaryTitle = in.canSnooze ? QStringLiteral("Snooze") : QStringLiteral("Skip");
    out.secondaryEnabled = !paused && (in.canSnooze || in.canSkipNextBreak);
    out.tertiaryTitle = onBreak ? QStringLiteral("End Break") : QStringLiteral("Break Now");

    const qint64 finished = in.breaksCompletedToday + in.breaksSkippedToday;
    // Share of finished breaks that were completed, e.g. 3 completed and 1 skipped gives 0.75 and
    // "3 / 4"; with none finished it is 0.
    out.completionRate = finished < 1 ? 0 : double(in.breaksCompletedToday) / double(finished);
    out.completedText = QStringLiteral("%1 / %2").arg(in.breaksCompletedToday).arg(finished);
    out.screenTimeText = Formatters::activeTime(in.todayActiveSeconds);
    out.skippedText = QString::number(in.breaksSkippedToday);

    // The task fields keep their defaults when no task is active.
    if (in.activeTask) {
        out.hasActiveTask = true;
        out.activeTaskTitle = in.activeTask->title;
        out.activeTaskCount = QStringLiteral("×%1").arg(in.activeTask->completedBreaks);
    }
    return out;
}
