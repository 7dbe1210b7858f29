// User actions with their guards and quotas, and the long-break cadence.
#include "engine/breakengine.h"

#include "config/dailycounter.h"
#include "config/settings.h"
#include "config/settingskeys.h"
#include "config/storedenums.h"
#include "engine/breakenginetime.h"
#include "engine/formatters.h"

using namespace BreakEngineTime;

namespace
{

// -1 unlimited, 0 never, otherwise allowed while used < quota (so any quota
// below -1 never allows).
bool quotaAllows(qint64 quota, qint64 used)
{
    if (quota == -1)
        return true;
    // Used counts uses already spent, so quota 3 allows used 0, 1 and 2, which is three uses.
    return used < quota;
}

qint64 quota(const SettingKey<qint64> &key)
{
    // Read from the settings on every guard check, so a changed quota applies at the next check.
    return Settings::value(key);
}

} // namespace

// Both quotas must allow: the daily snooze count for the current day and the count of snoozes on
// this break.
bool BreakEngine::canSnooze() const
{
    if (!m_state.isOnBreak() && !m_state.isPreBreakWarning())
        return false;
    return quotaAllows(quota(SettingsKeys::snoozesPerDay),
               DailyCounter::used(DailyCounter::snoozesPerDay, currentDayStart()))
        && quotaAllows(quota(SettingsKeys::snoozesPerBreak), m_snoozesOnCurrentBreak);
}

// Spends the same daily counter as snoozing, so postpones and snoozes share one daily quota, but
// there is no per-break limit here.
bool BreakEngine::canPostpone() const
{
    if (!m_state.isWorking() && !m_state.isPreBreakWarning())
        return false;
    return quotaAllows(quota(SettingsKeys::snoozesPerDay),
        DailyCounter::used(DailyCounter::snoozesPerDay, currentDayStart()));
}

// Advance skips have their own daily counter, separate from snoozes.
bool BreakEngine::canSkipNextBreak() const
{
    if (!m_state.isWorking() && !m_state.isPreBreakWarning())
        return false;
    return quotaAllows(quota(SettingsKeys::advanceSkipsPerDay),
        DailyCounter::used(DailyCounter::advanceSkipsPerDay, currentDayStart()));
}

bool BreakEngine::canSkipCurrentBreak() const
{
    if (!m_state.isOnBreak())
        return false;
    if (!Settings::value(SettingsKeys::showSkipButton))
        return false;
    switch (EnforcementLevel::current()) {
    case EnforcementLevel::casual:
        return true;
    case EnforcementLevel::balanced:
        // Balanced allows a skip only once elapsedInCurrentBreak reaches 5.
        return elapsedInCurrentBreak() >= 5;
    case EnforcementLevel::hardcore:
        return false;
    }
    // Reached only for a level outside the listed cases.
    return false;
}

bool BreakEngine::canEndBreakEarly() const
{
    if (!m_state.isOnBreak())
        return false;
    if (!Settings::value(SettingsKeys::allowEndBreakEarly))
        return false;
    // With a 120-second break, ending early is allowed once 30 or fewer remain; any break shorter
    // than 60 never allows it.
    return m_currentPhaseTotal >= 60 && breakRemaining() <= 0.25 * m_currentPhaseTotal;
}

bool BreakEngine::snooze(double seconds, const QDateTime &atAnyZone)
{
    // The negated test also rejects NaN, which fails seconds > 0.
    if (!canSnooze() || !(seconds > 0))
        return false;
    const QDateTime at = atAnyZone.toUTC();
    // Both counters are spent before the break moves, and the log below reads them back after the
    // increment.
    DailyCounter::increment(DailyCounter::snoozesPerDay, currentDayStart());
    setSnoozesOnCurrentBreak(m_snoozesOnCurrentBreak + 1);
    const QDateTime endsAt = plusSeconds(at, seconds);
    setNextBreakAt(endsAt);
    setCurrentPhaseTotal(seconds);
    // Lets the warning show again before the snoozed break.
    m_warningDismissed = false;
    // Drops any saved phase so a later resume cannot restore it.
    m_suspendedPhase.reset();
    // A snoozed break is not recorded; it begins anew when the snooze ends.
    m_currentBreakStartedAt = QDateTime();
    setState(BreakState::working(endsAt));
    logTransition(QStringLiteral("snoozed %1 (today: %2, this break: %3)")
                      .arg(Formatters::duration(seconds))
                      .arg(DailyCounter::used(DailyCounter::snoozesPerDay, currentDayStart()))
                      .arg(m_snoozesOnCurrentBreak));
    Q_EMIT derivedValuesChanged();
    return true;
}

// Like snooze, but with no per-break count, and the break start and any saved phase are left as
// they are.
bool BreakEngine::postponeNextBreak(double seconds, const QDateTime &atAnyZone)
{
    if (!canPostpone() || !(seconds > 0))
        return false;
    const QDateTime at = atAnyZone.toUTC();
    DailyCounter::increment(DailyCounter::snoozesPerDay, currentDayStart());
    const QDateTime endsAt = plusSeconds(at, seconds);
    setNextBreakAt(endsAt);
    setCurrentPhaseTotal(seconds);
    m_warningDismissed = false;
    setState(BreakState::working(endsAt));
    logTransition(QStringLiteral("postponed %1 (today: %2)")
                      .arg(Formatters::duration(seconds))
                      .arg(DailyCounter::used(DailyCounter::snoozesPerDay, currentDayStart())));
    Q_EMIT derivedValuesChanged();
    return true;
}

void BreakEngine::skipCurrentBreak()
{
    // A skip is recorded as a skipped outcome before the next interval starts.
    if (!m_state.isOnBreak() || !canSkipCurrentBreak())
        return;
    const QDateTime at = currentTime();
    setBreaksSkippedToday(m_breaksSkippedToday + 1);
    // Counted here as well so that hydrate adds it on top of the stored counts that arrive later.
    ++m_skippedSinceHydrate;
    recordBreakOutcome(false, at);
    // A skipped break still advances the long-break cadence.
    advanceCadence();
    logTransition(QStringLiteral("break skipped (today: %1 skipped)").arg(m_breaksSkippedToday));
    startWorkInterval(at);
    Q_EMIT derivedValuesChanged();
}

void BreakEngine::skipNextBreak()
{
    // During a break this skips the current one; while paused or idle nothing is skipped.
    switch (m_state.kind()) {
    case BreakState::Kind::onBreak:
        skipCurrentBreak();
        return;
    case BreakState::Kind::paused:
    case BreakState::Kind::idle:
        return;
    case BreakState::Kind::working:
    case BreakState::Kind::preBreakWarning:
        break;
    }
    if (!canSkipNextBreak()) {
        logTransition(QStringLiteral("advance skip refused (quota spent)"));
        return;
    }
    DailyCounter::increment(DailyCounter::advanceSkipsPerDay, currentDayStart());
    logTransition(
        QStringLiteral("next break skipped (today: %1)")
            .arg(DailyCounter::used(DailyCounter::advanceSkipsPerDay, currentDayStart())));
    // Restarts the work interval from now in place of the pending break; unlike skipCurrentBreak,
    // the cadence is not advanced and no outcome is recorded.
    startWorkInterval(currentTime());
    Q_EMIT derivedValuesChanged();
}

void BreakEngine::dismissPreBreakWarning()
{
    // The break time stays as it was; only the warning state is left.
    if (!m_state.isPreBreakWarning() || !m_nextBreakAt.isValid())
        return;
    // Snooze, postpone and resume of a work phase clear this flag again.
    m_warningDismissed = true;
    setState(BreakState::working(m_nextBreakAt));
    Q_EMIT derivedValuesChanged();
}

void BreakEngine::endBreakEarly(const QDateTime &atAnyZone)
{
    if (!canEndBreakEarly())
        return;
    logTransition(QStringLiteral("break ended early"));
    // Counts as a completed break through completeBreak.
    completeBreak(atAnyZone.toUTC());
    Q_EMIT derivedValuesChanged();
}

void BreakEngine::advanceCadence()
{
    // Counts breaks modulo longBreakEvery: with 3, the counter runs 0, 1, 2, 0.
    m_breaksInCadence = (m_breaksInCadence + 1) % m_config.longBreakEvery;
}
