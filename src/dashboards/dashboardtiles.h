#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// Value types the dashboard's cards hand to QML with their texts ready.
// Tints are palette names ("accent", "ink", "slate", "faint", "amber",
// "danger") for the view to look up in Glass.

// One of the hero card's five figures of today.
struct HeroStat {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(QString tint MEMBER tint CONSTANT)
public:
    QString label;
    QString value;
    QString tint;
    friend bool operator==(const HeroStat &, const HeroStat &) = default;
};

// One column of the week chart.
struct WeekBarTile {
    Q_GADGET
    Q_PROPERTY(QDateTime dayStart MEMBER dayStart CONSTANT)
    Q_PROPERTY(bool isToday MEMBER isToday CONSTANT)
    Q_PROPERTY(bool isHovered MEMBER isHovered CONSTANT)
    Q_PROPERTY(QString timeLabel MEMBER timeLabel CONSTANT)
    Q_PROPERTY(QString timeTint MEMBER timeTint CONSTANT)
    // Points of the plot; 0 for a day without screen time, else at least 3.
    Q_PROPERTY(double barHeight MEMBER barHeight CONSTANT)
    Q_PROPERTY(double barOpacity MEMBER barOpacity CONSTANT)
    Q_PROPERTY(QString keptLabel MEMBER keptLabel CONSTANT)
    Q_PROPERTY(QString keptTint MEMBER keptTint CONSTANT)
    Q_PROPERTY(QString weekdayLabel MEMBER weekdayLabel CONSTANT)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName CONSTANT)
    Q_PROPERTY(QString accessibleDate MEMBER accessibleDate CONSTANT)
public:
    QDateTime dayStart;
    bool isToday = false;
    bool isHovered = false;
    QString timeLabel;
    QString timeTint;
    double barHeight = 0;
    double barOpacity = 0.45;
    QString keptLabel;
    QString keptTint;
    QString weekdayLabel;
    QString accessibleName;
    QString accessibleDate;
    friend bool operator==(const WeekBarTile &, const WeekBarTile &) = default;
};

// One meter of the eye-score card.
struct ScoreMeterTile {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(double fraction MEMBER fraction CONSTANT)
    Q_PROPERTY(QString tint MEMBER tint CONSTANT)
public:
    QString label;
    QString value;
    double fraction = 0;
    QString tint;
    friend bool operator==(const ScoreMeterTile &, const ScoreMeterTile &) = default;
};

// A typed list as the QVariantList QML iterates.
template<typename Tile> QVariantList toVariantList(const QList<Tile> &tiles)
{
    QVariantList list;
    list.reserve(tiles.size());
    for (const Tile &tile : tiles)
        list.append(QVariant::fromValue(tile));
    return list;
}
