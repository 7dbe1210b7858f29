/*
 * Drives the hero card from the break engine, the clock and the dashboard state. refresh()
 * snapshots the engine into HeroFace inputs, rebuilds the ring on every call but the words only
 * when their key changes, works out the button states and the five figures, then stores everything
 * and emits one signal for each group that differs. The streak is cached against the stored days
 * and today's start. The three action slots turn taps into engine calls stamped with the clock's
 * current time.
 */
#include "dashboards/herocardmodel.h"

#include "dashboards/dashboardstate.h"
#include "dashboards/eyescore.h"
#include "engine/breakengine.h"
#include "engine/formatters.h"
#include "platform/clock.h"

namespace
{

// The stored summary of today, or an empty one; the first of duplicates wins.
DaySummary storedToday(const QList<DaySummary> &storedDays, const QDateTime &today)
{
    // Matched by exact QDateTime equality with today's start; without a match, paused away reads
    // 0.
    for (const DaySummary &day : storedDays) {
        if (day.startOfDay == today)
            return day;
    }
    return DaySummary::zero(today);
}

HeroStat stat(
    const QString &label, const QString &value, const QString &tint = QStringLiteral("ink"))
{
    return {label, value, tint};
}

} // namespace

HeroCardModel::HeroCardModel(const DashboardState &state, QObject *parent)
    : QObject(parent)
    , m_state(state)
{
    refresh();
}

QString HeroCardModel::ringLabel() const
{
    // Formatted at each read from headlineSeconds, which is part of the ring comparison, so the
    // label changes only together with ringChanged.
    return Formatters::clockCountdown(m_face.headlineSeconds);
}

QString HeroCardModel::primaryActionLabel() const
{
    return m_buttons.onBreak ? QStringLiteral("End Break") : QStringLiteral("Break Now");
}

QString HeroCardModel::pauseActionLabel() const
{
    return m_buttons.paused ? QStringLiteral("Resume") : QStringLiteral("Pause 1h");
}

void HeroCardModel::refresh()
{
    const BreakEngine &engine = *m_state.services.engine;
    HeroFace::Inputs inputs;
    inputs.state = engine.state();
    inputs.nextBreakAt = engine.nextBreakAt();
    inputs.pausedUntil = engine.pausedUntil();
    inputs.isNextBreakLong = engine.isNextBreakLong();
    inputs.currentBreakIsLong = engine.currentBreakIsLong();
    inputs.breakDuration = engine.config().breakDuration;
    inputs.phaseProgress = engine.phaseProgress();
    inputs.timeUntilNextBreak = engine.timeUntilNextBreak();
    inputs.breakRemaining = engine.breakRemaining();
    // The words change with the phase, not with the second: made again only
    // when what they are made from changed.
    const HeroFace::WordsKey wordsKey = HeroFace::wordsKeyOf(inputs);
    // The first refresh has no key, so the words are always built once.
    if (!m_wordsKey || *m_wordsKey != wordsKey) {
        m_words = HeroFace::wordsOf(inputs);
        m_wordsKey = wordsKey;
    }
    // Rebuilt on every call, since progress and seconds move with each tick.
    HeroFace face = HeroFace::ringOf(inputs);
    face.headline = m_words.headline;
    face.subhead = m_words.subhead;

    Buttons buttons;
    buttons.onBreak = inputs.state.isOnBreak();
    buttons.paused = inputs.state.isPaused();
    // "End Break" skips the break, so it is offered only when a skip is allowed.
    buttons.primaryEnabled = !buttons.onBreak || engine.canSkipCurrentBreak();
    buttons.postponeEnabled = engine.canPostpone();

    const LoadedHistory &history = m_state.history;
    const qint64 streak = streakOf(history.storedDays);
    // The streak tints accent from one day on; every other figure stays ink.
    const QList<HeroStat> stats {
        stat(QStringLiteral("current stretch"), Formatters::activeTime(engine.currentStretch())),
        stat(QStringLiteral("longest today"), Formatters::activeTime(history.longestStretch)),
        stat(QStringLiteral("screen time"), Formatters::activeTime(m_state.todayActiveSeconds())),
        stat(QStringLiteral("paused away"),
            Formatters::activeTime(storedToday(history.storedDays, m_state.today()).pausedSeconds)),
        stat(QStringLiteral("streak"), tr("%n day(s)", nullptr, int(streak)),
            streak >= 1 ? QStringLiteral("accent") : QStringLiteral("ink")),
    };

    // headlineSeconds stands in for ringLabel, which is derived from it.
    const bool ringMoved = face.ringRemaining != m_face.ringRemaining
        || face.headlineSeconds != m_face.headlineSeconds || face.ringCaption != m_face.ringCaption
        || face.ringSpokenLabel != m_face.ringSpokenLabel;
    const bool wordsMoved = face.headline != m_face.headline || face.subhead != m_face.subhead;
    const bool buttonsMoved = buttons != m_buttons;
    const bool statsMoved = stats != m_stats;
    // All groups are stored before any signal, so a handler that reads another group sees its new
    // values, not a mix of old and new.
    m_face = face;
    m_buttons = buttons;
    m_stats = stats;
    if (ringMoved)
        Q_EMIT ringChanged();
    if (wordsMoved)
        Q_EMIT wordsChanged();
    if (buttonsMoved)
        Q_EMIT buttonsChanged();
    if (statsMoved)
        Q_EMIT statsChanged();
}

qint64 HeroCardModel::streakOf(const QList<DaySummary> &storedDays)
{
    // Counted again only when a load brings other days or the day turns: a
    // list assigned anew compares by its elements, a kept one at once.
    const QDateTime today = m_state.today();
    if (!m_streakKey || m_streakKey->days != storedDays || m_streakKey->today != today) {
        // Uses the engine's time and a fixed 0.8 threshold: a day with 4 of 5 breaks kept counts,
        // 3 of 4 does not.
        m_streak = EyeScore::streak(storedDays, m_state.services.engine->now(), 0.8);
        m_streakKey = StreakKey {storedDays, today};
    }
    return m_streak;
}

void HeroCardModel::triggerPrimaryAction()
{
    BreakEngine &engine = *m_state.services.engine;
    // The branch follows the state at the tap, not the label last shown: if the break has ended in
    // the meantime, the tap starts a new one.
    if (engine.state().isOnBreak())
        engine.skipCurrentBreak();
    else
        engine.beginBreak(m_state.services.clock->now());
}

void HeroCardModel::postpone()
{
    // 300 seconds, matching the "Postpone 5m" label.
    m_state.services.engine->postponeNextBreak(postponeSeconds, m_state.services.clock->now());
}

void HeroCardModel::triggerPauseAction()
{
    BreakEngine &engine = *m_state.services.engine;
    // Pausing lasts pauseSeconds, the hour of the "Pause 1h" label.
    if (engine.state().isPaused())
        engine.resume(m_state.services.clock->now());
    else
        engine.pause(pauseSeconds, m_state.services.clock->now());
}
