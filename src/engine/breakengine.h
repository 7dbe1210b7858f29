#pragma once

#include "engine/breakengineconfig.h"
#include "engine/breakstate.h"
#include "engine/clockstepdetector.h"
#include "engine/dayrollover.h"
#include "engine/idlemonitor.h"
#include "store/pausereason.h"

#include <QDateTime>
#include <QFuture>
#include <QLoggingCategory>
#include <QObject>

#include <functional>
#include <optional>

#include <QList>

#include <memory>

class AudioActivitySource;
class Clock;
class FarlookStore;
class IdleSource;
class Notifier;
class ScreenLock;
class ScreenLocker;
class SessionEvents;
class SmartPauseMonitor;
class SystemEventMonitor;
class Ticker;
class Workspace;

Q_DECLARE_LOGGING_CATEGORY(lcBreakEngine)

// What the engine is given by its owner, the composition root, which keeps
// every object alive longer than the engine. Only clock and ticker are
// required; any other may be absent, and the engine then behaves as if that
// service reported nothing: no store, nothing recorded or loaded; no idle
// source, never idle; no workspace, no smart pause (nothing detected, always
// settled); no audio source, smart pause without the audio probe; no session
// events, no system pauses; no notifier, no break-start notification; no
// screen locker, "lockOnBreakStart" only logs that it could not lock.
struct BreakEngineServices {
    Clock *clock = nullptr;
    Ticker *ticker = nullptr;
    FarlookStore *store = nullptr;
    IdleSource *idleSource = nullptr;
    Workspace *workspace = nullptr;
    AudioActivitySource *audio = nullptr;
    // Sleep, display and lock events; several sources may report the same event.
    QList<SessionEvents *> sessionEvents;
    Notifier *notifier = nullptr;
    ScreenLocker *screenLocker = nullptr;
    // Whether the application is frontmost; the break-start notification is
    // posted only while it is not. Absent: never frontmost (headless).
    std::function<bool()> isApplicationActive;
    // The number of displays attached now, for break records. Absent: 1.
    std::function<qint64()> displayCount;
};

// The break timer: a state machine advanced once a second from wall-clock
// deadlines through work intervals, the pre-break warning, short and long
// breaks and pauses, with the snooze, postpone and skip quotas, the long-break
// cadence and the day's counters. Shows no windows: views observe its
// properties and call its operations, which check their own guards.
//
// One instance, created by the application's composition root and kept for
// the whole run; owns its DayRollover, IdleMonitor, SystemEventMonitor,
// SmartPauseMonitor and ScreenLock. Main thread only.
// Observable properties notify only when their value changes; the derived
// values and guards are recomputed on every read and announced together by
// derivedValuesChanged after any tick, operation or settings write that may
// have moved them.
class BreakEngine : public QObject
{
    Q_OBJECT
    Q_PROPERTY(BreakState state READ state NOTIFY stateChanged)
    Q_PROPERTY(BreakState::Kind stateKind READ stateKind NOTIFY stateChanged)
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)
    // Invalid when no break is due (during a break, when idle).
    Q_PROPERTY(QDateTime nextBreakAt READ nextBreakAt NOTIFY nextBreakAtChanged)
    Q_PROPERTY(
        qint64 breaksCompletedToday READ breaksCompletedToday NOTIFY breaksCompletedTodayChanged)
    Q_PROPERTY(qint64 breaksSkippedToday READ breaksSkippedToday NOTIFY breaksSkippedTodayChanged)
    Q_PROPERTY(double currentPhaseTotal READ currentPhaseTotal NOTIFY currentPhaseTotalChanged)
    Q_PROPERTY(bool currentBreakIsLong READ currentBreakIsLong NOTIFY currentBreakIsLongChanged)
    // Empty when no task is active.
    Q_PROPERTY(QString activeTaskTitle READ activeTaskTitle WRITE setActiveTaskTitle NOTIFY
            activeTaskTitleChanged)
    Q_PROPERTY(BreakEngineConfig config READ config NOTIFY configChanged)
    // Invalid unless a timed manual pause is running.
    Q_PROPERTY(QDateTime pausedUntil READ pausedUntil NOTIFY pausedUntilChanged)
    Q_PROPERTY(
        qint64 snoozesOnCurrentBreak READ snoozesOnCurrentBreak NOTIFY snoozesOnCurrentBreakChanged)
    Q_PROPERTY(QDateTime currentDayStart READ currentDayStart NOTIFY currentDayStartChanged)

    Q_PROPERTY(double breakRemaining READ breakRemaining NOTIFY derivedValuesChanged)
    Q_PROPERTY(double elapsedInCurrentBreak READ elapsedInCurrentBreak NOTIFY derivedValuesChanged)
    Q_PROPERTY(double timeUntilNextBreak READ timeUntilNextBreak NOTIFY derivedValuesChanged)
    Q_PROPERTY(double currentStretch READ currentStretch NOTIFY derivedValuesChanged)
    Q_PROPERTY(double phaseProgress READ phaseProgress NOTIFY derivedValuesChanged)
    Q_PROPERTY(bool isNextBreakLong READ isNextBreakLong NOTIFY derivedValuesChanged)
    Q_PROPERTY(qint64 cyclePosition READ cyclePosition NOTIFY derivedValuesChanged)
    Q_PROPERTY(QString menuBarText READ menuBarText NOTIFY derivedValuesChanged)
    Q_PROPERTY(bool canSnooze READ canSnooze NOTIFY derivedValuesChanged)
    Q_PROPERTY(bool canPostpone READ canPostpone NOTIFY derivedValuesChanged)
    Q_PROPERTY(bool canSkipCurrentBreak READ canSkipCurrentBreak NOTIFY derivedValuesChanged)
    Q_PROPERTY(bool canSkipNextBreak READ canSkipNextBreak NOTIFY derivedValuesChanged)
    Q_PROPERTY(bool canEndBreakEarly READ canEndBreakEarly NOTIFY derivedValuesChanged)

public:
    using Config = BreakEngineConfig;

    // The phase a pause interrupted, restored by resume().
    struct SuspendedPhase {
        enum class Kind { work, onBreak };
        Kind kind = Kind::work;
        bool isLong = false; // onBreak only
        double total = 0; // onBreak only, seconds
        bool operator==(const SuspendedPhase &) const = default;
    };

    explicit BreakEngine(const BreakEngineServices &services, QObject *parent = nullptr);
    ~BreakEngine() override;

    // Observable fields.
    BreakState state() const { return m_state; }
    BreakState::Kind stateKind() const { return m_state.kind(); }
    QDateTime now() const { return m_now; }
    QDateTime nextBreakAt() const { return m_nextBreakAt; }
    qint64 breaksCompletedToday() const { return m_breaksCompletedToday; }
    qint64 breaksSkippedToday() const { return m_breaksSkippedToday; }
    double currentPhaseTotal() const { return m_currentPhaseTotal; }
    bool currentBreakIsLong() const { return m_currentBreakIsLong; }
    QString activeTaskTitle() const { return m_activeTaskTitle; }
    void setActiveTaskTitle(const QString &title);
    Config config() const { return m_config; }
    QDateTime pausedUntil() const { return m_pausedUntil; }
    qint64 snoozesOnCurrentBreak() const { return m_snoozesOnCurrentBreak; }
    QDateTime currentDayStart() const { return m_rollover.currentDayStart(); }
    const DayRollover &rollover() const { return m_rollover; }
    bool isStarted() const { return m_started; }
    // The smart-pause detector the settings pane shows; none without a workspace.
    SmartPauseMonitor *smartPause() const { return m_smartPause.get(); }
    // The engine's idle measure, for the screen-time tracker to share: a
    // reading taken by one bounds the other's answers too, so the two ask
    // the platform once instead of twice.
    IdleMonitor &idleMonitor() { return m_idle; }

    // Derived values, measured from now(), in seconds.
    double breakRemaining() const;
    double elapsedInCurrentBreak() const;
    double timeUntilNextBreak() const;
    // Seconds worked since the end of the last completed break (or since the
    // timer started), pauses excluded; 0 outside working and the warning.
    // Postponing, snoozing or skipping a break does not restart it.
    double currentStretch() const;
    double phaseProgress() const;
    bool isNextBreakLong() const;
    qint64 cyclePosition() const;
    QString menuBarText() const;

    // Guards; each operation re-checks its own.
    bool canSnooze() const;
    bool canPostpone() const;
    bool canSkipCurrentBreak() const;
    bool canSkipNextBreak() const;
    bool canEndBreakEarly() const;

    // Starts the one-second tick and a fresh work interval; does nothing when
    // already started.
    Q_INVOKABLE void start();
    // Like start(), but also when already started: whatever ran before (a
    // pause or a break begun from the popover before the onboarding was
    // finished) ends, a pause in force is recorded as ending now, and a fresh
    // work interval begins. The onboarding's finish.
    Q_INVOKABLE void startFresh();
    // Stops the tick and the system-event monitor; the engine is idle, no
    // break is due and no pause deadline is kept. A running pause or break
    // ends unrecorded.
    Q_INVOKABLE void stop();
    // The process ends in the middle of a break without a quit (its display
    // went away): the break so far is recorded as not completed. The future
    // ends once the store has written it; ready when no break runs.
    QFuture<void> recordBreakCutShort();
    // One timer step at `at` (the current time).
    Q_INVOKABLE void tick(const QDateTime &at);

    // Begins a break at once, from any state; while paused it first ends the
    // pause as resume() does. Starts the tick when the engine was not running.
    Q_INVOKABLE void beginBreak(const QDateTime &at);
    // Completes the running break early when canEndBreakEarly.
    Q_INVOKABLE void endBreakEarly(const QDateTime &at);

    // Enters a pause; ignored while already paused (the first reason sticks).
    void pause(PauseReason reason);
    // A manual pause that ends by itself `seconds` after `at`; ignored unless seconds > 0.
    Q_INVOKABLE void pause(double seconds, const QDateTime &at);
    // pause(PauseReason::manual), for views.
    Q_INVOKABLE void pauseManually() { pause(PauseReason::manual); }
    // Ends the pause and restores the interrupted phase.
    Q_INVOKABLE void resume(const QDateTime &at);

    // User actions; each checks its guard and does nothing (false) when refused.
    Q_INVOKABLE bool snooze(double seconds, const QDateTime &at);
    Q_INVOKABLE bool postponeNextBreak(double seconds, const QDateTime &at);
    Q_INVOKABLE void skipCurrentBreak();
    Q_INVOKABLE void skipNextBreak();
    Q_INVOKABLE void dismissPreBreakWarning();

    // Loads today's completed and skipped counts from the store; the result
    // is applied later on the main thread. Does nothing without a store.
    Q_INVOKABLE void hydrate();

    // Hooks set by the owner; called on the main thread.
    std::function<void(const QDateTime &at)> onTick; // after every tick, after its transition
    std::function<void(const QDateTime &newDayStart)> onDayRollover;
    std::function<void()> onWorkIntervalCompleted; // after each completed break

Q_SIGNALS:
    void stateChanged();
    void nowChanged();
    void nextBreakAtChanged();
    void breaksCompletedTodayChanged();
    void breaksSkippedTodayChanged();
    void currentPhaseTotalChanged();
    void currentBreakIsLongChanged();
    void activeTaskTitleChanged();
    void configChanged();
    void pausedUntilChanged();
    void snoozesOnCurrentBreakChanged();
    void currentDayStartChanged();
    void derivedValuesChanged();

private:
    void startWorkInterval(const QDateTime &at);
    void completeBreak(const QDateTime &at);
    void startRunning();
    void onTicked();
    // Puts the next tick on the next whole second before the running
    // phase's deadline, so the deadline is met on time and the countdown
    // turns over on its whole seconds.
    void aimTicker();
    // Moves every pending instant of the running phase by a wall-clock step,
    // so the phase keeps its real length and records their real durations.
    void followClockStep(double seconds);
    void makeServices();
    void startSystemEvents();
    void stopSystemEvents();
    // The smart-pause then idle checks of working and the warning; true when paused.
    bool autoPauseForSmartPauseOrIdle(const QDateTime &at);
    bool autoPauseIfIdle();
    void autoResume(const QDateTime &at, PauseReason reason);
    std::optional<PauseReason> sampleSmartPause(const QDateTime &at);
    bool smartPauseHasSettled(const QDateTime &at);
    void lockScreen();
    void systemResume(PauseReason signal);
    void recordPause(PauseReason reason, const QDateTime &endedAt);
    void excludePauseFromStretch(const QDateTime &endedAt);
    QFuture<void> recordBreakOutcome(bool completed, const QDateTime &endedAt);
    void advanceCadence();
    void handleDayRollover(const QDateTime &oldDayStart, const QDateTime &newDayStart);
    void postBreakNotification(bool isLong, double duration);
    void logTransition(const QString &message);
    bool isEnabledInSettings(PauseReason reason) const;
    QDateTime currentTime() const;

    // Setters that notify only on change.
    void setState(const BreakState &state);
    void setNow(const QDateTime &now);
    void setNextBreakAt(const QDateTime &at);
    void setBreaksCompletedToday(qint64 count);
    void setBreaksSkippedToday(qint64 count);
    void setCurrentPhaseTotal(double seconds);
    void setCurrentBreakIsLong(bool isLong);
    void setConfig(const Config &config);
    void setPausedUntil(const QDateTime &at);
    void setSnoozesOnCurrentBreak(qint64 count);

    BreakEngineServices m_services;
    IdleMonitor m_idle;
    std::unique_ptr<SystemEventMonitor> m_systemEvents;
    std::unique_ptr<SmartPauseMonitor> m_smartPause;
    std::unique_ptr<ScreenLock> m_screenLock;
    DayRollover m_rollover;
    ClockStepDetector m_clockSteps;
    const bool m_verboseLogging;

    BreakState m_state;
    QDateTime m_now;
    QDateTime m_nextBreakAt;
    qint64 m_breaksCompletedToday = 0;
    qint64 m_breaksSkippedToday = 0;
    double m_currentPhaseTotal = 0;
    bool m_currentBreakIsLong = false;
    QString m_activeTaskTitle;
    Config m_config;
    QDateTime m_currentBreakStartedAt;
    // Seconds the current break spent paused (asleep, locked, ...): off
    // screen, so not part of its recorded length.
    double m_currentBreakPausedSeconds = 0;
    QDateTime m_pauseStartedAt;
    // The current work stretch: its start (invalid until the timer runs) and
    // the seconds of pauses taken since.
    QDateTime m_stretchStartedAt;
    double m_stretchPausedSeconds = 0;
    QDateTime m_pausedUntil;
    qint64 m_currentBreakDisplayCount = 0;
    qint64 m_snoozesOnCurrentBreak = 0;
    bool m_started = false;
    bool m_warningDismissed = false;
    qint64 m_breaksInCadence = 0;
    std::optional<SuspendedPhase> m_suspendedPhase;
    double m_suspendedRemaining = 0;
    // Counts changed since the last hydrate request; applied on top of its result.
    qint64 m_completedSinceHydrate = 0;
    qint64 m_skippedSinceHydrate = 0;
    quint64 m_hydrateGeneration = 0;
};
