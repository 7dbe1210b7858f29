/*
 * Builds one table row from a stored history entry by formatting each field through
 * BreakHistoryTexts. It also hands out the row's fields by role position, which the list model
 * maps from Qt roles.
 */
#include "dashboards/history/breakhistoryrows.h"

#include "dashboards/history/breakhistorytexts.h"

BreakHistoryRow BreakHistoryRow::from(const HistoryEntry &entry)
{
    // The brace order must follow the struct's field order; taskIsTitle records whether a task
    // title was credited, which picks the text colour.
    return BreakHistoryRow {entry.id, BreakHistoryTexts::startedText(entry.startedAt),
        BreakHistoryTexts::badgeText(entry.kind), BreakHistoryTexts::badgeTint(entry.kind),
        BreakHistoryTexts::durationText(entry.seconds), BreakHistoryTexts::taskText(entry),
        entry.taskTitle.has_value(), BreakHistoryTexts::displayText(entry.displayCount)};
}

QByteArrayList BreakHistoryRow::roleNames()
{
    // The order must match the case numbers in value(): the name at position i answers role i.
    return {"rowId", "startedText", "badgeText", "badgeTint", "durationText", "taskText",
        "taskIsTitle", "displayText"};
}

QVariant BreakHistoryRow::value(int role) const
{
    switch (role) {
    case 0:
        return rowId;
    case 1:
        return startedText;
    case 2:
        return badgeText;
    case 3:
        return badgeTint;
    case 4:
        return durationText;
    case 5:
        return taskText;
    case 6:
        return taskIsTitle;
    case 7:
        return displayText;
    default:
        // An unknown position gives an empty QVariant.
        return {};
    }
}
