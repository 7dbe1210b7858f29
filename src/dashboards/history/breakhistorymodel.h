#pragma once

#include "dashboards/history/breakhistoryrows.h"
#include "dashboards/history/dayrange.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

class BreakEngine;
class FarlookStore;

// The "Breaks" tab: the recorded breaks and pauses of today, the last 7 or
// the last 30 days, newest first, at most 500, with the caption counting
// them and naming the retention kept under "historyRetentionDays".
//
// Made when the tab comes on screen (the first load starts at once) and
// destroyed when it leaves. Loads again when the range changes and when the
// engine's completed or skipped count for today changes (a break finished or
// skipped) and at the day's rollover; a pause alone does not reload. "Today" is
// the day of the engine's last tick. Loads are never cancelled and the store
// answers in order, so the newest load lands last; an answer arriving after
// the model is gone is dropped (each load is watched by a child). Engine and
// store (none without history) must outlive the model. Main thread only.
class BreakHistoryModel : public QObject
{
    Q_OBJECT
    // "today", "week" or "month".
    Q_PROPERTY(QString range READ rangeRawValue NOTIFY rangeChanged)
    Q_PROPERTY(QVariantList rangeOptions READ rangeOptions CONSTANT)
    Q_PROPERTY(QAbstractListModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool hasLoaded READ hasLoaded NOTIFY hasLoadedChanged)
    // The line under the header instead of rows: "…" until the first load,
    // "Nothing recorded in this range." when empty, else empty.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY contentChanged)
    // "12 rows · retention 1 year".
    Q_PROPERTY(QString caption READ caption NOTIFY contentChanged)
    Q_PROPERTY(QString footnote READ footnote CONSTANT)
    Q_PROPERTY(QStringList columnTitles READ columnTitles CONSTANT)
    // Widths in points; -1 takes the width left over.
    Q_PROPERTY(QVariantList columnWidths READ columnWidths CONSTANT)

public:
    static constexpr qint64 entryLimit = 500;

    BreakHistoryModel(BreakEngine *engine, FarlookStore *store, QObject *parent = nullptr);

    DayRange::Value range() const { return m_range; }
    QString rangeRawValue() const { return DayRange::rawValue(m_range); }
    static QVariantList rangeOptions() { return DayRange::options(); }
    BreakHistoryRowModel *rows() { return &m_rows; }
    bool hasLoaded() const { return m_hasLoaded; }
    QString emptyText() const;
    QString caption() const;
    static QString footnote();
    static QStringList columnTitles();
    static QVariantList columnWidths();
    const QList<HistoryEntry> &entries() const { return m_entries; }

    // "<range>-<day>-<completed today>-<skipped today>": a change reloads.
    QString reloadToken() const;

    // An unknown raw value or the range shown changes nothing.
    Q_INVOKABLE void chooseRange(const QString &rawRange);
    // Asks the store for the range's entries; without a store it only marks
    // the tab loaded, leaving the rows as they are.
    Q_INVOKABLE void load();

Q_SIGNALS:
    void rangeChanged();
    void hasLoadedChanged();
    void contentChanged();
    // A load's answer was assigned (or there was no store to ask).
    void loadFinished();

private:
    void reloadIfTokenChanged();
    void finishLoad();

    BreakEngine *m_engine;
    FarlookStore *m_store;
    DayRange::Value m_range = DayRange::today;
    QList<HistoryEntry> m_entries;
    bool m_hasLoaded = false;
    QString m_lastLoadToken;
    BreakHistoryRowModel m_rows;
};
