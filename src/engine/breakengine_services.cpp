// What the engine writes and asks of its neighbours: break and pause records,
// today's counts, the day rollover, the break-start notification, the screen
// lock, smart pause and system events.
#include "engine/breakengine.h"

#include "config/settings.h"
#include "config/settingskeys.h"
#include "engine/breakenginetime.h"
#include "engine/formatters.h"
#include "engine/screenlock.h"
#include "engine/smartpausemonitor.h"
#include "engine/systemeventmonitor.h"
#include "platform/continueon.h"
#include "platform/notifier.h"
#include "store/farlookstore.h"

using namespace BreakEngineTime;

namespace
{

PauseReason reasonFor(SmartPauseKind::Value kind)
{
    switch (kind) {
    case SmartPauseKind::meetings:
        return PauseReason::meeting;
    case SmartPauseKind::video:
        return PauseReason::videoPlayback;
    case SmartPauseKind::screenSharing:
        return PauseReason::screenSharing;
    case SmartPauseKind::focusApps:
        return PauseReason::focusApp;
    }
    return PauseReason::focusApp;
}

} // namespace

void BreakEngine::makeServices()
{
    m_systemEvents = std::make_unique<SystemEventMonitor>(m_services.sessionEvents);
    if (m_services.workspace)
        m_smartPause = std::make_unique<SmartPauseMonitor>(*m_services.workspace, m_services.audio);
    m_screenLock = std::make_unique<ScreenLock>(m_services.screenLocker);
}

void BreakEngine::startSystemEvents()
{
    // The hooks only run while this engine exists: the monitor is its member.
    m_systemEvents->onPause = [this](PauseReason reason) {
        if (isEnabledInSettings(reason))
            pause(reason);
    };
    m_systemEvents->onResume = [this](PauseReason signal) { systemResume(signal); };
    m_systemEvents->start();
}

void BreakEngine::stopSystemEvents()
{
    if (m_systemEvents)
        m_systemEvents->stop();
}

std::optional<PauseReason> BreakEngine::sampleSmartPause(const QDateTime &at)
{
    if (!m_smartPause)
        return std::nullopt;
    const std::optional<SmartPauseKind::Value> kind = m_smartPause->sample(at);
    if (!kind)
        return std::nullopt;
    return reasonFor(*kind);
}

bool BreakEngine::smartPauseHasSettled(const QDateTime &at)
{
    return !m_smartPause || m_smartPause->hasSettled(at);
}

void BreakEngine::lockScreen()
{
    m_screenLock->lock();
}

void BreakEngine::recordPause(PauseReason reason, const QDateTime &endedAt)
{
    if (!m_services.store || !m_pauseStartedAt.isValid())
        return;
    const QDateTime startedAt = m_pauseStartedAt;
    m_pauseStartedAt = QDateTime();
    const double seconds = std::max(0.0, secondsBetween(startedAt, endedAt));
    if (seconds < 1)
        return;
    m_services.store->recordPause(startedAt, seconds, reason, currentDayStart());
}

QFuture<void> BreakEngine::recordBreakCutShort()
{
    if (!m_state.isOnBreak())
        return QtFuture::makeReadyFuture();
    return recordBreakOutcome(false, currentTime());
}

QFuture<void> BreakEngine::recordBreakOutcome(bool completed, const QDateTime &endedAt)
{
    if (!m_services.store)
        return QtFuture::makeReadyFuture();
    const QDateTime startedAt
        = m_currentBreakStartedAt.isValid() ? m_currentBreakStartedAt : endedAt;
    // The time the break was on screen: a pause inside it is its own record.
    const double actual
        = std::max(0.0, secondsBetween(startedAt, endedAt) - m_currentBreakPausedSeconds);
    std::optional<QString> title;
    if (!m_activeTaskTitle.isEmpty())
        title = m_activeTaskTitle;
    m_currentBreakStartedAt = QDateTime();
    m_currentBreakPausedSeconds = 0;
    // The store's own future, finished on its thread: the abrupt-exit save
    // waits for it without an event loop.
    return QFuture<void>(m_services.store->recordBreak(startedAt, m_currentPhaseTotal, actual,
        m_currentBreakIsLong, completed ? BreakOutcome::completed : BreakOutcome::skipped,
        m_currentBreakDisplayCount, title, currentDayStart()));
}

// The stored counts arrive later; breaks completed or skipped meanwhile (in
// the same tick as a day rollover, say) are queued to the store after the
// summary was asked for, so they are added on top instead of being lost. A
// result for a day that is no longer current is dropped.
void BreakEngine::hydrate()
{
    if (!m_services.store)
        return;
    const QDateTime day = currentDayStart();
    const quint64 generation = ++m_hydrateGeneration;
    m_completedSinceHydrate = 0;
    m_skippedSinceHydrate = 0;
    continueOn(
        this, m_services.store->summary(day), [this, day, generation](const DaySummary &summary) {
            if (m_hydrateGeneration != generation || currentDayStart() != day)
                return;
            setBreaksCompletedToday(summary.breaksCompleted + m_completedSinceHydrate);
            setBreaksSkippedToday(summary.breaksSkipped + m_skippedSinceHydrate);
            logTransition(QStringLiteral("hydrated day %1: %2 completed, %3 skipped")
                              .arg(Formatters::day(summary.startOfDay))
                              .arg(summary.breaksCompleted)
                              .arg(summary.breaksSkipped));
            Q_EMIT derivedValuesChanged();
        });
}

void BreakEngine::handleDayRollover(const QDateTime &oldDayStart, const QDateTime &newDayStart)
{
    setBreaksCompletedToday(0);
    setBreaksSkippedToday(0);
    m_completedSinceHydrate = 0;
    m_skippedSinceHydrate = 0;
    logTransition(QStringLiteral("day rollover %1 → %2")
                      .arg(Formatters::day(oldDayStart), Formatters::day(newDayStart)));
    Q_EMIT currentDayStartChanged();
    if (onDayRollover)
        onDayRollover(newDayStart);
    hydrate();
}

void BreakEngine::postBreakNotification(bool isLong, double duration)
{
    if (!m_services.notifier)
        return;
    if (m_services.isApplicationActive && m_services.isApplicationActive())
        return;
    const QString title = isLong ? QStringLiteral("Time for a long break")
                                 : QStringLiteral("Rest your eyes — 20 seconds");
    const QString body = isLong
        ? QStringLiteral("Stand up and step away for %1.").arg(Formatters::duration(duration))
        : QStringLiteral("Focus on something about 20 feet away for %1.")
              .arg(Formatters::duration(duration));
    m_services.notifier->post(title, body, Settings::value(SettingsKeys::soundOnBreakStart));
}
