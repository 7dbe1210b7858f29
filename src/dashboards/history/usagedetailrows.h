#pragma once

#include "dashboards/history/appcategory.h"
#include "dashboards/history/rowlistmodel.h"

#include <QByteArrayList>
#include <QString>
#include <QVariant>

// One row of the usage-detail list, its texts ready: an app (with its
// category menu's face) or a website domain.
struct UsageDetailRow {
    QString rowId; // the app id or the domain
    QString name;
    // Beside the name: "set by you" for an app whose category the user
    // chose, the day count ("3 days") for a site over several days, else empty.
    QString mark;
    double fraction = 0; // of the bar, 0 to 1
    QString shareText; // "13%", "—"
    QString timeText; // "1 h 05 m"
    // The category menu's face; empty for a site.
    QString categoryRaw;
    QString categoryTitle;
    QString categorySymbol;
    bool hasOverride = false; // offers "Reset to Suggested"

    static QByteArrayList roleNames();
    QVariant value(int role) const;
    friend bool operator==(const UsageDetailRow &, const UsageDetailRow &) = default;
};

// One filter chip: "All" (empty category) or a category with apps.
struct CategoryChip {
    QString rowId; // the category's raw value, empty for "All"
    QString label;
    QString symbolName; // empty for "All"
    qint64 count = 0;
    bool chosen = false;

    static QByteArrayList roleNames();
    QVariant value(int role) const;
    friend bool operator==(const CategoryChip &, const CategoryChip &) = default;
};

// Roles: rowId, name, mark, fraction, shareText, timeText, categoryRaw,
// categoryTitle, categorySymbol, hasOverride.
using UsageDetailRowModel = RowListModel<UsageDetailRow>;
// Roles: category (raw value, "" for All), label, symbolName, count, chosen.
using CategoryChipModel = RowListModel<CategoryChip>;
