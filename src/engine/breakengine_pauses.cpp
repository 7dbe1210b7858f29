// Pauses and resumes: entering a pause with the interrupted phase kept,
// timed manual pauses, system resume signals, automatic pauses and resumes
// in the tick, and the pause record.
#include "engine/breakengine.h"

#include "config/settings.h"
#include "config/settingskeys.h"
#include "config/storedenums.h"
#include "engine/breakenginetime.h"
#include "engine/formatters.h"

#include <algorithm>
#include <cmath>

using namespace BreakEngineTime;

// Manual pauses are always honoured; idle pauses whenever the idle mode is not off; every other
// reason follows its own setting.
bool BreakEngine::isEnabledInSettings(PauseReason reason) const
{
    switch (reason) {
    case PauseReason::manual:
        return true;
    case PauseReason::systemSleep:
        return Settings::value(SettingsKeys::pauseOnSystemSleep);
    case PauseReason::screenLocked:
        return Settings::value(SettingsKeys::pauseOnScreenLock);
    case PauseReason::displaySleep:
        return Settings::value(SettingsKeys::pauseOnDisplaySleep);
    case PauseReason::userIdle:
        return IdleMode::current() != IdleMode::off;
    case PauseReason::meeting:
        return Settings::value(SettingsKeys::smartPauseMeetings);
    case PauseReason::videoPlayback:
        return Settings::value(SettingsKeys::smartPauseVideo);
    case PauseReason::screenSharing:
        return Settings::value(SettingsKeys::smartPauseScreenSharing);
    case PauseReason::focusApp:
        return Settings::value(SettingsKeys::smartPauseFocusApps);
    }
    // Reached only for a reason outside the listed cases.
    return false;
}

void BreakEngine::pause(PauseReason reason)
{
    // A second pause is ignored, so the first reason and the phase saved with it stay.
    if (m_state.isPaused())
        return;
    switch (m_state.kind()) {
    case BreakState::Kind::onBreak:
        // A break keeps its long flag and total so resume can restore it with its remaining time.
        m_suspendedRemaining = breakRemaining();
        m_suspendedPhase = SuspendedPhase {
            SuspendedPhase::Kind::onBreak, m_currentBreakIsLong, m_currentPhaseTotal};
        break;
    case BreakState::Kind::working:
    case BreakState::Kind::preBreakWarning:
        // The warning is saved as plain work, so resuming returns to working.
        m_suspendedRemaining = timeUntilNextBreak();
        m_suspendedPhase = SuspendedPhase {SuspendedPhase::Kind::work, false, 0};
        break;
    case BreakState::Kind::idle:
    case BreakState::Kind::paused:
        // No phase is saved, so resume starts a fresh work interval.
        m_suspendedPhase.reset();
        m_suspendedRemaining = 0;
        break;
    }
    // Measured later by resume for the stretch, the break's paused seconds and the pause record.
    m_pauseStartedAt = m_now;
    setState(BreakState::paused(reason));
    logTransition(QStringLiteral("paused (%1, %2 left)")
                      .arg(rawValue(reason), Formatters::countdown(m_suspendedRemaining)));
    Q_EMIT derivedValuesChanged();
}

void BreakEngine::pause(double seconds, const QDateTime &atAnyZone)
{
    // Rejects zero, negative, NaN and infinite lengths.
    if (!(seconds > 0) || !std::isfinite(seconds))
        return;
    const QDateTime at = atAnyZone.toUTC();
    setNow(at);
    if (m_state.isPaused())
        resume(at);
    pause(PauseReason::manual);
    // autoResume resumes once this time is reached.
    setPausedUntil(plusSeconds(at, seconds));
    logTransition(QStringLiteral("paused for %1").arg(Formatters::duration(seconds)));
    Q_EMIT derivedValuesChanged();
}

void BreakEngine::resume(const QDateTime &atAnyZone)
{
    if (!m_state.isPaused())
        return;
    const QDateTime at = atAnyZone.toUTC();
    const PauseReason reason = m_state.reason();
    setNow(at);
    setPausedUntil(QDateTime());
    // These steps read m_pauseStartedAt, which recordPause clears when a store is present, so they
    // must run before it.
    excludePauseFromStretch(at);
    if (m_suspendedPhase && m_suspendedPhase->kind == SuspendedPhase::Kind::onBreak
        && m_pauseStartedAt.isValid())
        m_currentBreakPausedSeconds += std::max(0.0, secondsBetween(m_pauseStartedAt, at));
    recordPause(reason, at);

    // Copied before the branches reset the saved value.
    const double remaining = m_suspendedRemaining;
    if (!m_suspendedPhase) {
        startWorkInterval(at);
    } else if (m_suspendedPhase->kind == SuspendedPhase::Kind::work) {
        const QDateTime endsAt = plusSeconds(at, remaining);
        setNextBreakAt(endsAt);
        // The total never shrinks: a 1200-second total with 300 left stays 1200.
        setCurrentPhaseTotal(std::max(m_currentPhaseTotal, remaining));
        m_warningDismissed = false;
        m_suspendedPhase.reset();
        m_suspendedRemaining = 0;
        setState(BreakState::working(endsAt));
        logTransition(
            QStringLiteral("resumed work (%1 to break)").arg(Formatters::countdown(remaining)));
    } else {
        // Copied because the optional is reset before the break state is set.
        const SuspendedPhase phase = *m_suspendedPhase;
        const QDateTime endsAt = plusSeconds(at, remaining);
        setCurrentBreakIsLong(phase.isLong);
        setCurrentPhaseTotal(phase.total);
        m_suspendedPhase.reset();
        m_suspendedRemaining = 0;
        // The break ends after its remaining time, with the restored total.
        setState(BreakState::onBreak(endsAt));
        logTransition(
            QStringLiteral("resumed break (%1 left)").arg(Formatters::countdown(remaining)));
    }
    // Repeated so the no-phase branch also leaves nothing saved.
    m_suspendedPhase.reset();
    m_suspendedRemaining = 0;
    Q_EMIT derivedValuesChanged();
}

void BreakEngine::excludePauseFromStretch(const QDateTime &endedAt)
{
    if (!m_stretchStartedAt.isValid() || !m_pauseStartedAt.isValid())
        return;
    // Only while a stretch is running; a negative span counts as zero.
    m_stretchPausedSeconds += std::max(0.0, secondsBetween(m_pauseStartedAt, endedAt));
}

void BreakEngine::systemResume(PauseReason signal)
{
    // A manual pause is never cleared by a system signal; the signal is only logged.
    if (!Settings::value(SettingsKeys::resumeAutomatically))
        return;
    if (!m_state.isPaused() || !isAutomatic(m_state.reason()))
        return;
    logTransition(QStringLiteral("system resume signal (%1) clearing %2 pause")
                      .arg(rawValue(signal), rawValue(m_state.reason())));
    resume(currentTime());
}

bool BreakEngine::autoPauseForSmartPauseOrIdle(const QDateTime &at)
{
    // A smart pause whose setting is off falls through to the idle check; the result tells whether
    // a pause began.
    if (const std::optional<PauseReason> reason = sampleSmartPause(at)) {
        if (isEnabledInSettings(*reason)) {
            pause(*reason);
            return true;
        }
    }
    return autoPauseIfIdle();
}

bool BreakEngine::autoPauseIfIdle()
{
    // Off also means no idle pause, whatever the time since input.
    if (IdleMode::current() == IdleMode::off)
        return false;
    if (m_idle.hasBeenIdleLongerThan(m_config.idleThreshold)) {
        pause(PauseReason::userIdle);
        return true;
    }
    return false;
}

void BreakEngine::autoResume(const QDateTime &at, PauseReason reason)
{
    const auto resumeAutomatically
        = [] { return Settings::value(SettingsKeys::resumeAutomatically); };
    // Smart pauses are sampled again to refresh the monitor and end only once it reports settled,
    // with automatic resume on; they return before the timed check.
    if (isSmartPause(reason)) {
        sampleSmartPause(at);
        if (resumeAutomatically() && smartPauseHasSettled(at))
            resume(at);
        return;
    }
    // A timed pause ends at its deadline regardless of the resume setting.
    if (m_pausedUntil.isValid() && at >= m_pausedUntil) {
        resume(at);
        return;
    }
    // An idle pause ends once input is more recent than the idle threshold.
    if (reason == PauseReason::userIdle && resumeAutomatically()
        && m_idle.secondsSinceLastInput() < m_config.idleThreshold)
        resume(currentTime());
}
