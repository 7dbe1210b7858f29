// What the engine writes and asks of its neighbours: break and pause records,
// today's counts, the day rollover, the break-start notification, the screen
// lock, smart pause and system events.
#include "engine/breakengine.h"

#include "engine/breakenginetime.h"
#include "engine/formatters.h"
#include "engine/settings.h"
#include "engine/settingskeys.h"

using namespace BreakEngineTime;

void BreakEngine::wireServices() { }

void BreakEngine::unwireServices() { }

void BreakEngine::startSystemEvents() { }

void BreakEngine::stopSystemEvents() { }

std::optional<PauseReason> BreakEngine::sampleSmartPause(const QDateTime &)
{
    return std::nullopt;
}

bool BreakEngine::smartPauseHasSettled(const QDateTime &)
{
    return true;
}

void BreakEngine::lockScreen() { }

void BreakEngine::recordPause(PauseReason, const QDateTime &)
{
    if (!m_services.store || !m_pauseStartedAt.isValid())
        return;
}

void BreakEngine::recordBreakOutcome(bool, const QDateTime &)
{
    if (!m_services.store)
        return;
}

void BreakEngine::hydrate()
{
    if (!m_services.store)
        return;
}

void BreakEngine::handleDayRollover(const QDateTime &oldDayStart, const QDateTime &newDayStart)
{
    setBreaksCompletedToday(0);
    setBreaksSkippedToday(0);
    logTransition(QStringLiteral("day rollover %1 → %2")
                      .arg(Formatters::day(oldDayStart), Formatters::day(newDayStart)));
    Q_EMIT currentDayStartChanged();
    if (onDayRollover)
        onDayRollover(newDayStart);
    hydrate();
}

void BreakEngine::postBreakNotification(bool, double)
{
    if (m_services.isApplicationActive && m_services.isApplicationActive())
        return;
}
