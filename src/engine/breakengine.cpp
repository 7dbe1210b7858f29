// The engine's core: construction, start/stop, the tick with its fixed order
// of steps, work intervals, breaks and the derived values. Pauses, user
// actions and records live in breakengine_*.cpp.
#include "engine/breakengine.h"

#include "config/settings.h"
#include "config/settingskeys.h"
#include "config/storedenums.h"
#include "engine/breakenginetime.h"
#include "engine/formatters.h"
#include "engine/screenlock.h"
#include "engine/smartpausemonitor.h"
#include "engine/systemeventmonitor.h"
#include "platform/clock.h"
#include "platform/ticker.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>

Q_LOGGING_CATEGORY(lcBreakEngine, "org.farlook.Farlook.BreakEngine")

using namespace BreakEngineTime;

// m_now starts at the construction time in UTC, so derived values read before the first tick
// measure from then; the defaults stand in as config until the first work interval reads them
// again.
BreakEngine::BreakEngine(const BreakEngineServices &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_idle(services.idleSource, services.clock)
    , m_rollover(services.clock->now())
    , m_verboseLogging(Settings::value(SettingsKeys::debugFastCycle))
    , m_now(services.clock->now().toUTC())
    , m_config(Config::fromDefaults())
{
    Q_ASSERT(services.clock && services.ticker);
    // Day changes found by m_rollover.check() in tick() go to handleDayRollover.
    m_rollover.onRollover = [this](const QDateTime &oldDay, const QDateTime &newDay) {
        handleDayRollover(oldDay, newDay);
    };
    connect(m_services.ticker, &Ticker::ticked, this, &BreakEngine::onTicked);
    // Guards read settings (quotas, enforcement), so a settings write may move them.
    connect(
        Settings::instance(), &Settings::valueChanged, this, &BreakEngine::derivedValuesChanged);
    makeServices();
}

BreakEngine::~BreakEngine()
{
    // The ticker is stopped only when this engine started it.
    if (m_started)
        m_services.ticker->stop();
    stopSystemEvents();
}

QDateTime BreakEngine::currentTime() const
{
    return m_services.clock->now().toUTC();
}

void BreakEngine::start()
{
    if (m_started)
        return;
    // One reading serves as both now and the interval's start, so the first countdown shows the
    // whole work interval.
    const QDateTime at = currentTime();
    startRunning();
    // The countdown is read against now: an idle engine's now is its last tick.
    setNow(at);
    startWorkInterval(at);
    Q_EMIT derivedValuesChanged();
}

void BreakEngine::startFresh()
{
    const QDateTime at = currentTime();
    // A running pause loses its deadline and is recorded as ending now before the fresh interval
    // replaces the paused state.
    if (m_state.isPaused()) {
        setPausedUntil(QDateTime());
        recordPause(m_state.reason(), at);
    }
    // startRunning() returns early when the tick already runs, so a second call only restarts the
    // interval.
    startRunning();
    setNow(at);
    startWorkInterval(at);
    Q_EMIT derivedValuesChanged();
}

void BreakEngine::startRunning()
{
    if (m_started)
        return;
    m_started = true;
    // Reset and then primed with the current wall and boot times, so the first tick compares
    // against this start and not an earlier run.
    m_clockSteps.reset();
    m_clockSteps.check(currentTime(), m_services.clock->bootSeconds());
    startSystemEvents();
    // A one-second period; aimTicker() then shifts single ticks toward the phase's deadline.
    m_services.ticker->start(1000);
}

void BreakEngine::stop()
{
    if (m_started) {
        m_services.ticker->stop();
        m_started = false;
    }
    stopSystemEvents();
    setState(BreakState::idle());
    setNextBreakAt(QDateTime());
    // A stale deadline must not lift a later manual pause.
    setPausedUntil(QDateTime());
    // An invalid stretch start makes the next startWorkInterval() begin a new stretch.
    m_stretchStartedAt = QDateTime();
    Q_EMIT derivedValuesChanged();
}

// Deadlines are wall-clock instants; a step of the wall clock between two
// ticks would otherwise stretch or cut the running phase by its size.
void BreakEngine::onTicked()
{
    const QDateTime at = currentTime();
    // Deadlines are moved before tick() compares against them, so a clock step is neither taken as
    // elapsed time nor lost.
    if (const std::optional<double> step = m_clockSteps.check(at, m_services.clock->bootSeconds()))
        followClockStep(*step);
    tick(at);
}

void BreakEngine::followClockStep(double seconds)
{
    // Invalid instants stay invalid, so an unset deadline never becomes a real one. A clock set
    // back 3600 s moves a break due at 10:00 to 09:00, still the same real time ahead.
    const auto moved
        = [seconds](const QDateTime &at) { return at.isValid() ? plusSeconds(at, seconds) : at; };
    // Only working and onBreak carry an end; other states keep their state value and rely on the
    // fields moved below.
    if (m_state.isWorking())
        setState(BreakState::working(moved(m_state.endsAt())));
    else if (m_state.isOnBreak())
        setState(BreakState::onBreak(moved(m_state.endsAt())));
    setNextBreakAt(moved(m_nextBreakAt));
    setPausedUntil(moved(m_pausedUntil));
    m_currentBreakStartedAt = moved(m_currentBreakStartedAt);
    m_pauseStartedAt = moved(m_pauseStartedAt);
    m_stretchStartedAt = moved(m_stretchStartedAt);
    logTransition(QStringLiteral("clock set %1 by %2; deadlines moved with it")
                      .arg(seconds < 0 ? QStringLiteral("back") : QStringLiteral("forward"),
                          Formatters::duration(std::abs(seconds))));
}

void BreakEngine::tick(const QDateTime &atAnyZone)
{
    // UTC, so deadline comparisons and the equality test in setNow() don't depend on the caller's
    // zone.
    const QDateTime at = atAnyZone.toUTC();
    setNow(at);
    // The day turns over before the state switch, so any transition of this tick happens in the
    // new day.
    m_rollover.check(at);

    switch (m_state.kind()) {
    case BreakState::Kind::working: {
        // Smart pause and idle are checked before the deadline, so an absent user is paused rather
        // than sent into a break.
        if (autoPauseForSmartPauseOrIdle(at))
            break;
        const QDateTime endsAt = m_state.endsAt();
        if (at >= endsAt) {
            beginBreak(at);
        } else if (!m_warningDismissed
            && secondsBetween(at, endsAt) <= m_config.preBreakWarningLead) {
            // The warning state carries no end, so from here the break is due at m_nextBreakAt,
            // which the next case reads.
            setState(BreakState::preBreakWarning());
            logTransition(QStringLiteral("pre-break warning (%1 to break)")
                              .arg(Formatters::countdown(secondsBetween(at, endsAt))));
        }
        break;
    }
    case BreakState::Kind::preBreakWarning:
        if (autoPauseForSmartPauseOrIdle(at))
            break;
        if (m_nextBreakAt.isValid() && at >= m_nextBreakAt)
            beginBreak(at);
        break;
    case BreakState::Kind::onBreak:
        if (at >= m_state.endsAt())
            completeBreak(at);
        break;
    case BreakState::Kind::paused:
        autoResume(at, m_state.reason());
        break;
    case BreakState::Kind::idle:
        break;
    }

    if (onTick)
        onTick(at);
    // Aimed after the transition, so the next tick targets the new phase's deadline.
    aimTicker();
    Q_EMIT derivedValuesChanged();
}

void BreakEngine::aimTicker()
{
    if (!m_started)
        return;
    QDateTime deadline;
    switch (m_state.kind()) {
    case BreakState::Kind::working:
    case BreakState::Kind::onBreak:
        deadline = m_state.endsAt();
        break;
    case BreakState::Kind::preBreakWarning:
        deadline = m_nextBreakAt;
        break;
    // An untimed pause has an invalid m_pausedUntil, and the ticker is then not re-aimed.
    case BreakState::Kind::paused:
        deadline = m_pausedUntil;
        break;
    case BreakState::Kind::idle:
        break;
    }
    if (deadline.isValid())
        m_services.ticker->aimNextTick(msToNextWholeSecondBefore(currentTime(), deadline));
}

void BreakEngine::startWorkInterval(const QDateTime &at)
{
    // Settings are read again for each interval, so a changed duration applies from the next
    // interval on.
    setConfig(Config::fromDefaults());
    // An existing stretch is kept; only an invalid start (first run, after stop()) begins one
    // here, and completeBreak() sets its own before calling this.
    if (!m_stretchStartedAt.isValid()) {
        m_stretchStartedAt = at;
        m_stretchPausedSeconds = 0;
    }
    const QDateTime endsAt = plusSeconds(at, m_config.workInterval);
    setNextBreakAt(endsAt);
    setCurrentPhaseTotal(m_config.workInterval);
    m_warningDismissed = false;
    m_suspendedPhase.reset();
    setState(BreakState::working(endsAt));
    logTransition(QStringLiteral("work %1 → break at %2 (next break long: %3)")
                      .arg(Formatters::duration(m_config.workInterval), logTime(endsAt),
                          isNextBreakLong() ? QStringLiteral("true") : QStringLiteral("false")));
}

void BreakEngine::beginBreak(const QDateTime &atAnyZone)
{
    const QDateTime at = atAnyZone.toUTC();
    // A break begun while paused closes the pause first, so the pause is recorded and left out of
    // the stretch.
    if (m_state.isPaused()) {
        setPausedUntil(QDateTime());
        excludePauseFromStretch(at);
        recordPause(m_state.reason(), at);
    }
    // With longBreakEvery 4 and 3 breaks in cadence, (3 + 1) % 4 == 0 makes this break long.
    const bool isLong = isNextBreakLong();
    const double duration = isLong ? m_config.longBreakDuration : m_config.breakDuration;
    const QDateTime endsAt = plusSeconds(at, duration);

    setCurrentBreakIsLong(isLong);
    setCurrentPhaseTotal(duration);
    // No break is due while one runs; startWorkInterval() sets the next after it completes.
    setNextBreakAt(QDateTime());
    m_warningDismissed = false;
    m_suspendedPhase.reset();
    m_currentBreakStartedAt = at;
    m_currentBreakPausedSeconds = 0;
    // Without a display-count service the break records one display.
    m_currentBreakDisplayCount = m_services.displayCount ? m_services.displayCount() : 1;
    setSnoozesOnCurrentBreak(0);
    setState(BreakState::onBreak(endsAt));
    logTransition(QStringLiteral("%1 %2 → ends %3")
                      .arg(isLong ? QStringLiteral("long break") : QStringLiteral("break"),
                          Formatters::duration(duration), logTime(endsAt)));
    postBreakNotification(isLong, duration);
    if (Settings::value(SettingsKeys::lockOnBreakStart))
        lockScreen();
    Q_EMIT derivedValuesChanged();
}

void BreakEngine::completeBreak(const QDateTime &at)
{
    // m_completedSinceHydrate rises too, so a hydrate result still pending is topped up with this
    // break.
    setBreaksCompletedToday(m_breaksCompletedToday + 1);
    ++m_completedSinceHydrate;
    recordBreakOutcome(true, at);
    m_stretchStartedAt = at;
    m_stretchPausedSeconds = 0;
    if (onWorkIntervalCompleted)
        onWorkIntervalCompleted();
    // The cadence moves before the next interval starts, so its log line already tells whether the
    // following break is long.
    advanceCadence();
    logTransition(QStringLiteral("break complete (today: %1)").arg(m_breaksCompletedToday));
    startWorkInterval(at);
}

void BreakEngine::logTransition(const QString &message)
{
    qCInfo(lcBreakEngine, "%s", qUtf8Printable(message));
    // Verbose mode also writes to stdout, flushed at once so each line shows as it happens.
    if (m_verboseLogging) {
        const QByteArray line
            = QStringLiteral("[Farlook] %1 %2\n").arg(longTime(m_now), message).toUtf8();
        std::fputs(line.constData(), stdout);
        std::fflush(stdout);
    }
}

// Derived values.

double BreakEngine::breakRemaining() const
{
    // A break suspended by a pause has no running deadline, so the remaining seconds stored with
    // it are returned.
    if (m_state.isPaused() && m_suspendedPhase
        && m_suspendedPhase->kind == SuspendedPhase::Kind::onBreak)
        return m_suspendedRemaining;
    if (m_state.isOnBreak())
        return std::max(0.0, secondsBetween(m_now, m_state.endsAt()));
    return 0;
}

double BreakEngine::elapsedInCurrentBreak() const
{
    if (!m_state.isOnBreak())
        return 0;
    // A 20 s break with 5 s left reports 15 s elapsed.
    return std::max(0.0, m_currentPhaseTotal - breakRemaining());
}

double BreakEngine::timeUntilNextBreak() const
{
    if (m_state.isPaused() && m_suspendedPhase
        && m_suspendedPhase->kind == SuspendedPhase::Kind::work)
        return m_suspendedRemaining;
    if (m_nextBreakAt.isValid())
        return std::max(0.0, secondsBetween(m_now, m_nextBreakAt));
    return 0;
}

double BreakEngine::currentStretch() const
{
    if (!(m_state.isWorking() || m_state.isPreBreakWarning()) || !m_stretchStartedAt.isValid())
        return 0;
    // A stretch begun 1500 s ago with 300 s of pauses has 1200 s worked; a negative result reads
    // as 0.
    const double worked = secondsBetween(m_stretchStartedAt, m_now) - m_stretchPausedSeconds;
    return worked > 0 ? worked : 0;
}

double BreakEngine::phaseProgress() const
{
    // The negated test also catches NaN, so the division below never uses a zero or NaN total.
    if (!(m_currentPhaseTotal > 0))
        return 0;
    const double remaining = m_state.isOnBreak() ? breakRemaining() : timeUntilNextBreak();
    // A 1200 s interval with 300 s left is 0.75 done; values outside 0 to 1 are clamped.
    return std::clamp(1.0 - remaining / m_currentPhaseTotal, 0.0, 1.0);
}

bool BreakEngine::isNextBreakLong() const
{
    return (m_breaksInCadence + 1) % m_config.longBreakEvery == 0;
}

qint64 BreakEngine::cyclePosition() const
{
    // Counted from 1: with longBreakEvery 4 and 5 breaks in cadence, the position is 2.
    return m_breaksInCadence % m_config.longBreakEvery + 1;
}

QString BreakEngine::menuBarText() const
{
    switch (m_state.kind()) {
    case BreakState::Kind::onBreak:
        return Formatters::clockCountdown(breakRemaining());
    case BreakState::Kind::working:
    case BreakState::Kind::preBreakWarning:
        return Formatters::clockCountdown(timeUntilNextBreak());
    case BreakState::Kind::paused:
        // A paused work interval shows its countdown to the break; a paused break shows what is
        // left of it.
        if (m_suspendedPhase && m_suspendedPhase->kind == SuspendedPhase::Kind::work)
            return Formatters::clockCountdown(timeUntilNextBreak());
        return Formatters::clockCountdown(breakRemaining());
    case BreakState::Kind::idle:
        break;
    }
    return QStringLiteral("--:--");
}

// Setters that notify only on change.

void BreakEngine::setState(const BreakState &state)
{
    if (m_state == state)
        return;
    // Taken before the assignment, since it compares the old state with the new.
    const bool leavesIdle = m_state.isIdle() && !state.isIdle();
    m_state = state;
    // Leaving idle before start() (a break begun from the popover, a pause)
    // needs the tick, or the phase would never end.
    if (leavesIdle && !m_started)
        startRunning();
    // Each state change re-aims the ticker at the new phase's deadline.
    aimTicker();
    Q_EMIT stateChanged();
}

void BreakEngine::setNow(const QDateTime &now)
{
    if (m_now == now)
        return;
    m_now = now;
    Q_EMIT nowChanged();
}

void BreakEngine::setNextBreakAt(const QDateTime &at)
{
    // Validity is compared too, so a move between an invalid and a valid instant counts as a
    // change whatever == says about them.
    if (m_nextBreakAt == at && m_nextBreakAt.isValid() == at.isValid())
        return;
    m_nextBreakAt = at;
    aimTicker();
    Q_EMIT nextBreakAtChanged();
}

void BreakEngine::setBreaksCompletedToday(qint64 count)
{
    if (m_breaksCompletedToday == count)
        return;
    m_breaksCompletedToday = count;
    Q_EMIT breaksCompletedTodayChanged();
}

void BreakEngine::setBreaksSkippedToday(qint64 count)
{
    if (m_breaksSkippedToday == count)
        return;
    m_breaksSkippedToday = count;
    Q_EMIT breaksSkippedTodayChanged();
}

void BreakEngine::setCurrentPhaseTotal(double seconds)
{
    if (m_currentPhaseTotal == seconds)
        return;
    m_currentPhaseTotal = seconds;
    Q_EMIT currentPhaseTotalChanged();
}

void BreakEngine::setCurrentBreakIsLong(bool isLong)
{
    if (m_currentBreakIsLong == isLong)
        return;
    m_currentBreakIsLong = isLong;
    Q_EMIT currentBreakIsLongChanged();
}

void BreakEngine::setActiveTaskTitle(const QString &title)
{
    // An empty title and a null title compare equal as QStrings, so their nullness is compared
    // too.
    if (m_activeTaskTitle == title && m_activeTaskTitle.isNull() == title.isNull())
        return;
    m_activeTaskTitle = title;
    Q_EMIT activeTaskTitleChanged();
}

void BreakEngine::setConfig(const Config &config)
{
    if (m_config == config)
        return;
    m_config = config;
    Q_EMIT configChanged();
}

void BreakEngine::setPausedUntil(const QDateTime &at)
{
    if (m_pausedUntil == at && m_pausedUntil.isValid() == at.isValid())
        return;
    m_pausedUntil = at;
    aimTicker();
    Q_EMIT pausedUntilChanged();
}

void BreakEngine::setSnoozesOnCurrentBreak(qint64 count)
{
    if (m_snoozesOnCurrentBreak == count)
        return;
    m_snoozesOnCurrentBreak = count;
    Q_EMIT snoozesOnCurrentBreakChanged();
}
