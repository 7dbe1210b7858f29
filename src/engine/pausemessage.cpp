/*
 * Gives the sentence the views show for each pause reason: what caused the pause, then what ends
 * it.
 */
#include "engine/pausemessage.h"

QString pauseMessage(PauseReason reason)
{
    switch (reason) {
    case PauseReason::manual:
        // Only the manual text asks the user to act; every other text names the event that resumes
        // the timer.
        return QStringLiteral("Paused by you. Resume when ready.");
    case PauseReason::systemSleep:
        return QStringLiteral("The computer slept. Resumes on wake.");
    case PauseReason::screenLocked:
        return QStringLiteral("Screen locked. Resumes on unlock.");
    case PauseReason::displaySleep:
        return QStringLiteral("Display asleep. Resumes on wake.");
    case PauseReason::userIdle:
        return QStringLiteral("You stepped away. Resumes on input.");
    case PauseReason::meeting:
        return QStringLiteral("You're on a call. Resumes when it ends.");
    case PauseReason::videoPlayback:
        return QStringLiteral("Something is playing. Resumes when it stops.");
    case PauseReason::screenSharing:
        return QStringLiteral("Capturing the screen. Resumes when you stop.");
    case PauseReason::focusApp:
        return QStringLiteral("Deep focus app in front. Resumes when you leave.");
    }
    // A value outside the nine cases falls out of the switch and gets the manual-pause text.
    return QStringLiteral("Paused by you. Resume when ready.");
}
