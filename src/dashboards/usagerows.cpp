/*
 * Builds the usage card's rows from today's app or website summaries. withKnownDisplays folds the
 * time each app spent on an unknown display into that app's busiest known display. firstRows then
 * takes the first four entries and sizes each against the first one.
 */
#include "dashboards/usagerows.h"

#include "platform/desktopentryresolver.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace
{

double scaleOf(double firstSeconds)
{
    // Also catches a NaN first entry, since the comparison is false for it; the scale never drops
    // below 1.
    return firstSeconds >= 1 ? firstSeconds : 1;
}

double fractionOf(double seconds, double scale)
{
    // Example: with a first row of 3600 s, a row of 900 s gets 900 / 3600 = 0.25.
    const double fraction = seconds / scale;
    return std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
}

template<typename Entry, typename MakeRow>
QList<UsageRow> firstRows(const QList<Entry> &entries, MakeRow makeRow)
{
    QList<UsageRow> rows;
    if (entries.isEmpty())
        return rows;
    // The scale is taken from the first entry as given; a larger entry further down still clamps
    // to 1.
    const double scale = scaleOf(entries.first().activeSeconds);
    for (qsizetype i = 0; i < std::min(entries.size(), UsageRows::shownRows); ++i) {
        UsageRow row = makeRow(entries.at(i));
        row.seconds = entries.at(i).activeSeconds;
        row.fraction = fractionOf(row.seconds, scale);
        rows.append(row);
    }
    return rows;
}

} // namespace

QList<AppUsageSummary> UsageRows::withKnownDisplays(const QList<AppUsageSummary> &apps)
{
    // Each app's row on a known display with the most time.
    QHash<QString, qsizetype> home;
    // The first pass records, for each bundle identifier, the index of its known-display entry
    // with the most seconds; on a tie the earlier entry stays, because the comparison is strict.
    for (qsizetype i = 0; i < apps.size(); ++i) {
        const AppUsageSummary &app = apps.at(i);
        if (app.displayID == 0)
            continue;
        const auto found = home.constFind(app.bundleIdentifier);
        if (found == home.cend() || app.activeSeconds > apps.at(*found).activeSeconds)
            home.insert(app.bundleIdentifier, i);
    }
    QList<AppUsageSummary> result = apps;
    QList<bool> moved(apps.size(), false);
    // Indexes in result still equal those in apps here, because nothing is removed until the next
    // loop. Example: A on display 0 with 600 s, on display 1 with 300 s and on display 2 with 900
    // s leaves display 2 with 1500 s, and the display 0 entry is dropped.
    for (qsizetype i = 0; i < apps.size(); ++i) {
        const auto found = home.constFind(apps.at(i).bundleIdentifier);
        if (apps.at(i).displayID == 0 && found != home.cend()) {
            result[*found].activeSeconds += apps.at(i).activeSeconds;
            moved[i] = true;
        }
    }
    // When nothing was folded, the input comes back exactly as given, without sorting.
    if (!moved.contains(true))
        return apps;
    // Removal runs from the back so the indexes still to be checked stay valid.
    for (qsizetype i = apps.size() - 1; i >= 0; --i) {
        if (moved.at(i))
            result.removeAt(i);
    }
    std::stable_sort(
        result.begin(), result.end(), [](const AppUsageSummary &a, const AppUsageSummary &b) {
            return a.activeSeconds > b.activeSeconds;
        });
    return result;
}

QList<UsageRow> UsageRows::top(
    const QList<AppUsageSummary> &apps, const DesktopEntryResolver *entries)
{
    return firstRows(withKnownDisplays(apps), [entries](const AppUsageSummary &app) {
        // Without a resolver, or when it has no name for the app, the recorded display name is
        // used.
        const QString entryName = entries ? entries->displayName(app.bundleIdentifier) : QString();
        return UsageRow {app.id(), entryName.isEmpty() ? app.displayName : entryName};
    });
}

QList<UsageRow> UsageRows::top(const QList<WebsiteUsageSummary> &websites)
{
    return firstRows(websites, [](const WebsiteUsageSummary &website) {
        // The domain serves as both the row's id and its name.
        return UsageRow {website.domain, website.domain};
    });
}

QString UsageRows::title(UsageSource source)
{
    return source == UsageSource::apps ? QStringLiteral("By App") : QStringLiteral("By Website");
}

QString UsageRows::emptyNote(UsageSource source, bool hasLoaded)
{
    // The website note does not wait for the first load.
    if (source == UsageSource::websites)
        return QStringLiteral(
            "No website time yet. Turn a browser on in Settings \u203a Website Stats.");
    return hasLoaded ? QStringLiteral("Nothing attributed yet.") : QStringLiteral("\u2026");
}

QString UsageRows::footnote(UsageSource source)
{
    if (source == UsageSource::websites)
        return QStringLiteral("Domains only, from the browsers you enabled.");
    return QStringLiteral(
        "Resolved from the focused window and its desktop entry. No window contents are read.");
}
