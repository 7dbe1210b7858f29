/*
 * Turns the dashboard state's seven days into the week card's face. Every refresh() rebuilds the
 * tiles, the subtitle, the axis words and the target line, then emits changed() only when the new
 * Face differs from the last one. Plot-height changes and hover enter or leave each lead into
 * refresh(). A tile is reused when the same column had equal inputs last time, day names are
 * cached per startOfDay, and the axis and legend words are reused while the scale top and the
 * target stay the same.
 */
#include "dashboards/weekchartmodel.h"

#include "dashboards/dashboardstate.h"
#include "dashboards/dashboardtext.h"
#include "engine/formatters.h"
#include "platform/localday.h"

#include <QLocale>

#include <cmath>

WeekChartModel::WeekChartModel(const DashboardState &state, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_plotHeight(WeekChart::defaultPlotHeight)
{
    refresh();
}

void WeekChartModel::setPlotHeight(double points)
{
    // A non-finite or negative height is ignored, so bars and the target line are never scaled by
    // NaN or a negative plot; an equal height skips the rebuild.
    if (!std::isfinite(points) || points < 0 || points == m_plotHeight)
        return;
    m_plotHeight = points;
    refresh();
}

void WeekChartModel::hoverEntered(const QDateTime &dayStart)
{
    if (m_hoveredDay == dayStart)
        return;
    m_hoveredDay = dayStart;
    refresh();
}

void WeekChartModel::hoverLeft(const QDateTime &dayStart)
{
    if (m_hoveredDay != dayStart)
        return;
    m_hoveredDay.reset();
    refresh();
}

// The locale's names of a day are looked up once: the chart is worked out
// every second while it shows, and they change only with the week.
const WeekChartModel::DayNames &WeekChartModel::namesOf(const WeekBar &bar)
{
    const QDateTime &start = bar.summary.startOfDay;
    auto found = m_dayNames.constFind(start);
    if (found != m_dayNames.constEnd())
        return *found;
    // Each distinct startOfDay adds an entry, so the cache is emptied whole once it holds
    // fourteen, rather than pruned; it never holds more than fourteen.
    if (m_dayNames.size() >= 14)
        m_dayNames.clear();
    const QLocale locale = QLocale::system();
    const int weekday = LocalDay::dateOf(start).dayOfWeek();
    return *m_dayNames.insert(start,
        {locale.dayName(weekday, QLocale::ShortFormat), locale.dayName(weekday),
            WeekChart::accessibleDate(start)});
}

WeekBarTile WeekChartModel::tileOf(const TileInputs &inputs)
{
    const WeekBar &bar = inputs.bar;
    const DaySummary &day = bar.summary;
    const bool active = day.activeSeconds > 0;
    const std::optional<double> kept = WeekChart::keptShare(day);
    WeekBarTile tile;
    tile.dayStart = day.startOfDay;
    tile.isToday = bar.isToday;
    tile.isHovered = inputs.hovered;
    tile.timeLabel = active ? Formatters::activeTime(day.activeSeconds) : DashboardText::missing;
    tile.timeTint = active ? QStringLiteral("slate") : QStringLiteral("faint");
    tile.barHeight = WeekChart::barHeight(day.activeSeconds, inputs.scaleTop, inputs.plotHeight);
    tile.barOpacity = bar.isToday ? 1.0 : tile.isHovered ? 0.75 : 0.45;
    tile.keptLabel = DashboardText::keptPercentLabel(kept);
    tile.keptTint = WeekChart::keptTint(kept, bar.isToday);
    const DayNames &names = namesOf(bar);
    tile.weekdayLabel = bar.isToday ? QStringLiteral("Today") : names.shortWeekday;
    tile.accessibleName = WeekChart::spokenDay(day, names.weekday);
    tile.accessibleDate = names.date;
    return tile;
}

void WeekChartModel::refresh()
{
    const QList<WeekBar> bars = m_state.lastSevenDays();
    const double target = DashboardTargets::screenTime();
    const double top = WeekChart::scaleTop(bars, target);

    Face face;
    QList<CachedTile> tiles;
    // Reuse is by column index: after midnight every day moves one column left, so each comparison
    // fails and all seven tiles are rebuilt.
    for (qsizetype i = 0; i < bars.size(); ++i) {
        const TileInputs inputs {
            bars.at(i), m_hoveredDay == bars.at(i).summary.startOfDay, top, m_plotHeight};
        // Six of the seven columns stand still all day: their texts are kept.
        const bool kept = i < m_tiles.size() && m_tiles.at(i).inputs == inputs;
        tiles.append({inputs, kept ? m_tiles.at(i).tile : tileOf(inputs)});
        face.bars.append(tiles.last().tile);
    }
    // Replaced whole, so a shorter bar list leaves no stale tiles behind.
    m_tiles = tiles;
    face.subtitle = WeekChart::chartSubtitle(bars, m_hoveredDay);
    // The scale and the target seldom move: their words are kept until they do.
    const std::pair<double, double> scale {top, target};
    // m_labelledScale is empty before the first refresh, so the words are always built once.
    if (m_labelledScale == scale) {
        face.axisLabels = m_face.axisLabels;
        face.legendTargetLabel = m_face.legendTargetLabel;
    } else {
        // With a top of 18000 s the labels are made for 18000, 9000 and 0 s.
        face.axisLabels = {DashboardText::axisLabel(top), DashboardText::axisLabel(0.5 * top),
            DashboardText::axisLabel(0)};
        face.legendTargetLabel = QStringLiteral("Your ") + DashboardText::targetLabel(target)
            + QStringLiteral(" target");
    }
    face.showsTargetLine = WeekChart::showsTargetLine(target, top);
    // A 14400 s target under an 18000 s top in a 138-pt plot sits 0.8 × 138 = 110.4 pt up.
    face.targetLineHeight = face.showsTargetLine ? target / top * m_plotHeight : 0;
    face.highlighted = m_hoveredDay.has_value();

    m_labelledScale = scale;
    // The per-second refresh emits nothing while no figure moves.
    if (face == m_face)
        return;
    m_face = face;
    Q_EMIT changed();
}
