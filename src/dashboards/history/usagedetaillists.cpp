/*
 * Derives the usage detail's display lists from the loaded app and website totals. It filters apps
 * by category, counts apps per category for the chips, and builds bar rows. Each app's category is
 * looked up through AppCategory::category on every call, so an override written to settings shows
 * in the next build. Bar length is measured against the first row and share against the whole
 * list; a later row longer than the first is capped at a full bar.
 */
#include "dashboards/history/usagedetaillists.h"

#include "dashboards/history/usagedetailtexts.h"
#include "engine/formatters.h"
#include "platform/desktopentryresolver.h"

#include <algorithm>
#include <cmath>

namespace UsageDetailLists
{
namespace
{

// A template so apps and websites share it; each only needs an activeSeconds field.
template<typename Total> double sumOf(const QList<Total> &totals)
{
    double sum = 0;
    for (const Total &total : totals)
        sum += total.activeSeconds;
    return sum;
}

double fraction(double seconds, double scale)
{
    // E.g. 90 s on a 120 s scale gives 0.75. Negatives clamp to 0 and longer rows to 1, and a NaN
    // or infinite share gives 0.
    const double share = seconds / scale;
    return std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0;
}

} // namespace

QList<AppTotal> filtered(const QList<AppTotal> &totals, std::optional<AppCategory::Value> category,
    const DesktopEntryResolver *entries)
{
    // No category means the "All" chip: the list passes through unchanged.
    if (!category)
        return totals;
    QList<AppTotal> shown;
    for (const AppTotal &total : totals) {
        // One category lookup per app, and each one reads the settings afresh.
        if (AppCategory::category(total.bundleIdentifier, entries) == *category)
            shown.append(total);
    }
    return shown;
}

std::map<AppCategory::Value, qint64> counts(
    const QList<AppTotal> &totals, const DesktopEntryResolver *entries)
{
    std::map<AppCategory::Value, qint64> perCategory;
    // operator[] starts a category at zero the first time it is seen, so only categories with apps
    // appear, and std::map keeps them in enum order.
    for (const AppTotal &total : totals)
        ++perCategory[AppCategory::category(total.bundleIdentifier, entries)];
    return perCategory;
}

double barScale(double firstRowSeconds)
{
    // NaN compares false, so it too gives 1.
    return firstRowSeconds > 1 ? firstRowSeconds : 1.0;
}

QList<UsageDetailRow> appRows(
    const QList<AppTotal> &shown, const QList<AppTotal> &all, const DesktopEntryResolver *entries)
{
    // The whole is all loaded apps, so the shares in a filtered view add up to less than 100%.
    const double whole = sumOf(all);
    const double scale = barScale(shown.isEmpty() ? 0 : shown.first().activeSeconds);
    // Read once for the loop and used only for the "set by you" mark, while category() still reads
    // the settings per app.
    const QHash<QString, QString> overrides = AppCategory::overrides();
    QList<UsageDetailRow> rows;
    rows.reserve(shown.size());
    for (const AppTotal &total : shown) {
        const AppCategory::Value category = AppCategory::category(total.bundleIdentifier, entries);
        // Any text override counts, even one naming no case, so the mark can show while the
        // suggestion decides the category.
        const bool overridden = overrides.contains(total.bundleIdentifier);
        // The desktop entry's name wins; an empty one falls back to the recorded name.
        const QString entryName
            = entries ? entries->displayName(total.bundleIdentifier) : QString();
        rows.append(UsageDetailRow {total.bundleIdentifier,
            entryName.isEmpty() ? total.displayName : entryName,
            overridden ? UsageDetailTexts::setByYou : QString(),
            fraction(total.activeSeconds, scale),
            UsageDetailTexts::shareLabel(total.activeSeconds, whole),
            Formatters::activeTime(total.activeSeconds), AppCategory::rawValue(category),
            AppCategory::title(category), AppCategory::symbolName(category), overridden});
    }
    return rows;
}

QList<UsageDetailRow> siteRows(const QList<WebsiteTotal> &sites, DayRange::Value range)
{
    const double whole = sumOf(sites);
    const double scale = barScale(sites.isEmpty() ? 0 : sites.first().activeSeconds);
    QList<UsageDetailRow> rows;
    rows.reserve(sites.size());
    for (const WebsiteTotal &site : sites) {
        UsageDetailRow row;
        row.rowId = site.domain;
        row.name = site.domain;
        // The day-count mark appears only for multi-day ranges; a site row's category fields stay
        // empty.
        if (range != DayRange::today)
            row.mark = UsageDetailTexts::dayCountCaption(site.dayCount);
        row.fraction = fraction(site.activeSeconds, scale);
        row.shareText = UsageDetailTexts::shareLabel(site.activeSeconds, whole);
        row.timeText = Formatters::activeTime(site.activeSeconds);
        rows.append(row);
    }
    return rows;
}

QList<CategoryChip> chips(const QList<AppTotal> &totals, std::optional<AppCategory::Value> chosen,
    const DesktopEntryResolver *entries)
{
    // The "All" chip comes first, counts every app and is selected exactly when no category is
    // chosen.
    QList<CategoryChip> all {CategoryChip {
        QString(), UsageDetailTexts::allChip, QString(), totals.size(), !chosen.has_value()}};
    for (const auto &[category, count] : counts(totals, entries)) {
        all.append(CategoryChip {AppCategory::rawValue(category), AppCategory::title(category),
            AppCategory::symbolName(category), count, chosen == category});
    }
    return all;
}

} // namespace UsageDetailLists
