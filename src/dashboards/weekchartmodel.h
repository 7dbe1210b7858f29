#pragma once

#include "dashboards/dashboardtiles.h"
#include "dashboards/weekchart.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <utility>

struct DashboardState;

// The week card: seven columns (today live), the subtitle, the axis, the
// target line and the legend's target, against "dailyScreenTimeTargetSeconds"
// read at each refresh. The hovered day is the only state it keeps.
//
// Owned by its ScreenTimeViewModel, whose state it reads. Main thread only.
class WeekChartModel : public QObject
{
    Q_OBJECT
    // WeekBarTile values, oldest first, today last.
    Q_PROPERTY(QVariantList bars READ barsVariant NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // True while a day is hovered (the subtitle then speaks of it).
    Q_PROPERTY(bool subtitleHighlighted READ subtitleHighlighted NOTIFY changed)
    // Top, middle and bottom of the axis: "5h", "2.5h", "0".
    Q_PROPERTY(QStringList axisLabels READ axisLabels NOTIFY changed)
    Q_PROPERTY(bool showsTargetLine READ showsTargetLine NOTIFY changed)
    // Points above the plot's bottom edge.
    Q_PROPERTY(double targetLineHeight READ targetLineHeight NOTIFY changed)
    // "Your 5h target".
    Q_PROPERTY(QString legendTargetLabel READ legendTargetLabel NOTIFY changed)
    // The plot's height in points, set by the view from its layout.
    Q_PROPERTY(double plotHeight READ plotHeight WRITE setPlotHeight NOTIFY changed)

public:
    explicit WeekChartModel(const DashboardState &state, QObject *parent = nullptr);

    QList<WeekBarTile> bars() const { return m_face.bars; }
    QVariantList barsVariant() const { return toVariantList(m_face.bars); }
    QString subtitle() const { return m_face.subtitle; }
    bool subtitleHighlighted() const { return m_face.highlighted; }
    QStringList axisLabels() const { return m_face.axisLabels; }
    bool showsTargetLine() const { return m_face.showsTargetLine; }
    double targetLineHeight() const { return m_face.targetLineHeight; }
    QString legendTargetLabel() const { return m_face.legendTargetLabel; }
    double plotHeight() const { return m_plotHeight; }
    void setPlotHeight(double points);
    std::optional<QDateTime> hoveredDay() const { return m_hoveredDay; }

    // The pointer entered or left the column of `dayStart`. Leaving clears
    // the hover only when that day is still the hovered one, so moving from
    // one column to the next never loses the new day.
    Q_INVOKABLE void hoverEntered(const QDateTime &dayStart);
    Q_INVOKABLE void hoverLeft(const QDateTime &dayStart);

    void refresh();

Q_SIGNALS:
    void changed();

private:
    struct Face {
        QList<WeekBarTile> bars;
        QString subtitle;
        QStringList axisLabels;
        bool showsTargetLine = false;
        double targetLineHeight = 0;
        QString legendTargetLabel;
        bool highlighted = false;
        bool operator==(const Face &) const = default;
    };

    struct DayNames {
        QString shortWeekday; // "Mon"
        QString weekday; // "Monday"
        QString date; // "May 4"
    };

    // What a column's tile is made from.
    struct TileInputs {
        WeekBar bar;
        bool hovered = false;
        double scaleTop = 0;
        double plotHeight = 0;
        bool operator==(const TileInputs &) const = default;
    };
    struct CachedTile {
        TileInputs inputs;
        WeekBarTile tile;
    };

    const DayNames &namesOf(const WeekBar &bar);
    WeekBarTile tileOf(const TileInputs &inputs);

    const DashboardState &m_state;
    QHash<QDateTime, DayNames> m_dayNames;
    QList<CachedTile> m_tiles;
    std::optional<QDateTime> m_hoveredDay;
    double m_plotHeight;
    Face m_face;
    // The scale's top and the target m_face's axis and legend words are for.
    std::optional<std::pair<double, double>> m_labelledScale;
};
