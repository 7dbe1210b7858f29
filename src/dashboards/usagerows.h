#pragma once

#include "store/summaries.h"
#include "tracker/usagesource.h"

#include <QList>
#include <QString>

class DesktopEntryResolver;

// One row of the usage card: an app on one display, or a domain.
struct UsageRow {
    QString id; // "<bundle id>#<display id>" or the domain
    QString name;
    double seconds = 0;
    // The row's share of the first (largest) row, 0 to 1.
    double fraction = 0;
    friend bool operator==(const UsageRow &, const UsageRow &) = default;
};

// Today's largest apps or websites for the usage card and its texts. Pure; any thread.
namespace UsageRows
{

inline constexpr qsizetype shownRows = 4;

// The first four entries in the list's order (largest first), each sized
// against the first entry's seconds, taken as at least 1 (and 1 when it is
// not a number). A fraction that is not a number reads as 0. An app is named
// by its desktop entry's Name= in `entries` when it has one, else as recorded.
// Apps are listed as withKnownDisplays() gives them.
QList<UsageRow> top(
    const QList<AppUsageSummary> &apps, const DesktopEntryResolver *entries = nullptr);
QList<UsageRow> top(const QList<WebsiteUsageSummary> &websites);

// Time recorded before the app's display was known (display id 0) moves to
// the app's row on the display where it has the most time, so one app never
// shows as two rows that look the same; an app seen on no known display keeps
// its row. The result is ordered by seconds, largest first, equal seconds in
// the order given.
QList<AppUsageSummary> withKnownDisplays(const QList<AppUsageSummary> &apps);

QString title(UsageSource source);
// Shown when there are no rows; "…" for apps until the first load finished.
QString emptyNote(UsageSource source, bool hasLoaded);
QString footnote(UsageSource source);

} // namespace UsageRows
