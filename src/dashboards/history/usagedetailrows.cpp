/*
 * Maps role indices to row fields for the list models. A name's position in `roleNames` must match
 * its case in `value`, so the two change together. Any other role gives an empty QVariant.
 */
#include "dashboards/history/usagedetailrows.h"

QByteArrayList UsageDetailRow::roleNames()
{
    return {"rowId", "name", "mark", "fraction", "shareText", "timeText", "categoryRaw",
        "categoryTitle", "categorySymbol", "hasOverride"};
}

QVariant UsageDetailRow::value(int role) const
{
    switch (role) {
    case 0:
        return rowId;
    case 1:
        return name;
    case 2:
        return mark;
    case 3:
        return fraction;
    case 4:
        return shareText;
    case 5:
        return timeText;
    case 6:
        return categoryRaw;
    case 7:
        return categoryTitle;
    case 8:
        return categorySymbol;
    case 9:
        return hasOverride;
    default:
        return {};
    }
}

// The first role is named "category" but is served by `rowId`, which holds the category's raw
// value.
QByteArrayList CategoryChip::roleNames()
{
    return {"category", "label", "symbolName", "count", "chosen"};
}

QVariant CategoryChip::value(int role) const
{
    switch (role) {
    case 0:
        return rowId;
    case 1:
        return label;
    case 2:
        return symbolName;
    case 3:
        return count;
    case 4:
        return chosen;
    default:
        return {};
    }
}
