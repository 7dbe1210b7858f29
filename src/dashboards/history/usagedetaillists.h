#pragma once

#include "dashboards/history/appcategory.h"
#include "dashboards/history/dayrange.h"
#include "dashboards/history/usagedetailrows.h"
#include "store/summaries.h"

#include <QList>

#include <map>
#include <optional>

class DesktopEntryResolver;

// The usage detail's derived lists, computed afresh from the loaded totals
// and the stored categories at each call (the lists are small, and no cache
// means a category change shows at once). Main thread (categories read the
// settings).
namespace UsageDetailLists
{

// The apps of `category`, in their order; all of them when no category is
// chosen. `entries` (may be null) suggest categories and names from the apps'
// desktop entries, here and below.
QList<AppTotal> filtered(const QList<AppTotal> &totals, std::optional<AppCategory::Value> category,
    const DesktopEntryResolver *entries = nullptr);
// How many apps each category holds; a category without apps has no entry.
std::map<AppCategory::Value, qint64> counts(
    const QList<AppTotal> &totals, const DesktopEntryResolver *entries = nullptr);
// The seconds a full bar stands for: the first row's, at least 1.
double barScale(double firstRowSeconds);

// The rows of the shown apps; shares are of all loaded apps' time. An app is
// named by its desktop entry's Name= when it has one, else as recorded.
QList<UsageDetailRow> appRows(const QList<AppTotal> &shown, const QList<AppTotal> &all,
    const DesktopEntryResolver *entries = nullptr);
// The rows of the domains; the day count shows only beyond today.
QList<UsageDetailRow> siteRows(const QList<WebsiteTotal> &sites, DayRange::Value range);
// "All" and then, in case order, one chip per category holding apps.
QList<CategoryChip> chips(const QList<AppTotal> &totals, std::optional<AppCategory::Value> chosen,
    const DesktopEntryResolver *entries = nullptr);

} // namespace UsageDetailLists
