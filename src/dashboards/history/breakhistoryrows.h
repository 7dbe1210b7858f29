#pragma once

#include "dashboards/history/rowlistmodel.h"
#include "store/historyentry.h"

#include <QByteArrayList>
#include <QString>
#include <QVariant>

// One row of the break-history table, its five cells' texts ready.
struct BreakHistoryRow {
    QString rowId; // the entry's id
    QString startedText; // "14:05"
    QString badgeText; // "Long break", "Paused · call"; shown upper-cased
    QString badgeTint; // the palette colour's name: "accent", "amber" or "slate"
    QString durationText; // "5:00", "—"
    QString taskText; // the credited task, the pause note or "—"
    bool taskIsTitle = false; // drawn in ink when it is a task's title, else slate
    QString displayText; // "2 screens", "—"

    static BreakHistoryRow from(const HistoryEntry &entry);
    static QByteArrayList roleNames();
    QVariant value(int role) const;
    friend bool operator==(const BreakHistoryRow &, const BreakHistoryRow &) = default;
};

// Roles: rowId, startedText, badgeText, badgeTint, durationText, taskText,
// taskIsTitle, displayText.
using BreakHistoryRowModel = RowListModel<BreakHistoryRow>;
