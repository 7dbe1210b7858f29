/*
 * Rebuilds the eye-score card: refresh() scores the summaries of the last seven day bars with the
 * loaded longest stretch and both target settings, then turns that score into texts using the
 * engine's work interval.
 */
#include "dashboards/eyescorecardmodel.h"

#include "dashboards/dashboardstate.h"
#include "dashboards/dashboardtext.h"
#include "engine/breakengine.h"

EyeScoreCardModel::EyeScoreCardModel(const DashboardState &state, QObject *parent)
    : QObject(parent)
    , m_state(state)
{
    refresh();
}

void EyeScoreCardModel::refresh()
{
    QList<DaySummary> days;
    for (const WeekBar &bar : m_state.lastSevenDays())
        days.append(bar.summary);
    const double screenTimeTarget = DashboardTargets::screenTime();
    const EyeScore score = EyeScore::make(
        days, m_state.history.longestStretch, screenTimeTarget, DashboardTargets::stretch());
    const EyeScoreFace face
        = EyeScoreFace::of(score, m_state.services.engine->config().workInterval, screenTimeTarget);
    // Unchanged score and texts emit nothing.
    if (score == m_score && face == m_face)
        return;
    m_score = score;
    m_face = face;
    Q_EMIT changed();
}
