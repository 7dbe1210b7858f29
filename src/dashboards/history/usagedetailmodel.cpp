/*
 * Holds the usage-detail sheet's state and rebuilds what it shows. The constructor listens for
 * category-override changes, then draws once and starts the first load. `load` asks the store for
 * app or website totals and hands the future to `watch`. When the future finishes, `watch` assigns
 * the list and calls `finishLoad`, which marks the sheet loaded and redraws. `redraw` works only
 * from the lists already held. A change of source or range redraws and then loads; a change of
 * category only redraws.
 */
#include "dashboards/history/usagedetailmodel.h"

#include "config/settings.h"
#include "config/settingskeys.h"
#include "dashboards/history/usagedetaillists.h"
#include "dashboards/history/usagedetailtexts.h"
#include "store/farlookstore.h"

#include <QFutureWatcher>
#include <QVariantMap>

UsageDetailModel::UsageDetailModel(FarlookStore *store, const QDateTime &dayStart,
    UsageSource initialSource, const DesktopEntryResolver *entries, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_dayStart(dayStart)
    , m_source(initialSource)
    , m_entries(entries)
    , m_rows(this)
    , m_chips(this)
{
    // Overrides written anywhere (this sheet's menus included) redraw the rows.
    connect(Settings::instance(), &Settings::valueChanged, this, [this](const QString &key) {
        // Only the overrides key matters. It triggers a redraw rather than a load, because
        // overrides reach the rows through the totals already held.
        if (key == SettingsKeys::appCategoryOverrides.name)
            redraw();
    });
    // `m_hasLoaded` is still false here, so this draw shows the loading placeholder and no rows.
    redraw();
    // Without a store this finishes at once, so the model is already marked loaded when the
    // constructor returns.
    load();
}

QString UsageDetailModel::categoryRawValue() const
{
    // No category (all apps) reads as the empty string, the same value `chooseCategory` accepts
    // for all apps.
    return m_category ? AppCategory::rawValue(*m_category) : QString();
}

QString UsageDetailModel::footerLeading() const
{
    return UsageDetailTexts::footerLeading(m_source == UsageSource::websites);
}

QString UsageDetailModel::footerTrailing() const
{
    return UsageDetailTexts::footerTrailing(m_source == UsageSource::websites);
}

QVariantList UsageDetailModel::sourceOptions()
{
    QVariantList pills;
    // One {value, label} map per source, in the order of `UsageSources::all`.
    for (UsageSource source : UsageSources::all)
        pills.append(QVariantMap {{QStringLiteral("value"), UsageSources::rawValue(source)},
            {QStringLiteral("label"),
                UsageDetailTexts::sourceLabel(source == UsageSource::websites)}});
    return pills;
}

QVariantList UsageDetailModel::categoryOptions()
{
    QVariantList entries;
    for (AppCategory::Value category : AppCategory::allCases)
        entries.append(QVariantMap {{QStringLiteral("value"), AppCategory::rawValue(category)},
            {QStringLiteral("title"), AppCategory::title(category)},
            {QStringLiteral("symbolName"), AppCategory::symbolName(category)}});
    return entries;
}

void UsageDetailModel::chooseSource(const QString &rawSource)
{
    const auto source = UsageSources::fromRawValue(rawSource);
    // An unknown raw value or the current source returns before any signal, redraw or load.
    if (!source || *source == m_source)
        return;
    m_source = *source;
    Q_EMIT sourceChanged();
    // Until the answer lands, the redraw shows whatever list is already held for the new source.
    redraw();
    load();
}

void UsageDetailModel::chooseRange(const QString &rawRange)
{
    const auto range = DayRange::fromRawValue(rawRange);
    if (!range || *range == m_range)
        return;
    m_range = *range;
    Q_EMIT rangeChanged();
    redraw();
    load();
}

void UsageDetailModel::chooseCategory(const QString &rawCategory)
{
    std::optional<AppCategory::Value> category;
    // An empty string means all apps (no category); a non-empty unknown value changes nothing.
    if (!rawCategory.isEmpty()) {
        category = AppCategory::fromRawValue(rawCategory);
        if (!category)
            return;
    }
    if (category == m_category)
        return;
    m_category = category;
    Q_EMIT categoryChanged();
    // No load: the category filter is applied in `redraw` to `m_totals`.
    redraw();
}

void UsageDetailModel::assignCategory(const QString &appId, const QString &rawCategory)
{
    // No redraw here; it arrives through the constructor's settings connection once the overrides
    // key changes.
    if (const auto category = AppCategory::fromRawValue(rawCategory))
        AppCategory::setCategory(*category, appId);
}

void UsageDetailModel::resetCategory(const QString &appId)
{
    AppCategory::clearOverride(appId);
}

void UsageDetailModel::load()
{
    if (!m_store) {
        finishLoad();
        return;
    }
    // The range counts back from `m_dayStart`, which was fixed at construction.
    const QDateTime since = DayRange::firstDay(m_range, m_dayStart);
    // Each load fetches only one list; the other keeps its last answer.
    if (m_source == UsageSource::websites) {
        watch(m_store->websiteTotals(since),
            [this](const QList<WebsiteTotal> &sites) { m_sites = sites; });
    } else {
        watch(m_store->appTotals(since),
            [this](const QList<AppTotal> &totals) { m_totals = totals; });
    }
}

template<typename T, typename Assign> void UsageDetailModel::watch(QFuture<T> future, Assign assign)
{
    // A child of the model: destroyed with it, so a late answer finds no receiver.
    auto *watcher = new QFutureWatcher<T>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, assign] {
        // A future without a result (never expected from the store) reads as empty.
        assign(watcher->future().resultCount() > 0 ? watcher->result() : T());
        // Deferred, because this lambda runs inside the watcher's own signal.
        watcher->deleteLater();
        // Called after the assignment, so the redraw inside `finishLoad` sees the new list.
        finishLoad();
    });
    watcher->setFuture(future);
}

void UsageDetailModel::finishLoad()
{
    // `hasLoadedChanged` fires only on the first finish; every finish redraws and emits
    // `loadFinished`.
    if (!m_hasLoaded) {
        m_hasLoaded = true;
        Q_EMIT hasLoadedChanged();
    }
    redraw();
    Q_EMIT loadFinished();
}

void UsageDetailModel::redraw()
{
    const bool websites = m_source == UsageSource::websites;
    // Computed for both sources but used only for apps.
    const QList<AppTotal> shown = UsageDetailLists::filtered(m_totals, m_category, m_entries);

    QString placeholder;
    // The first matching case wins. For example, with three apps held and none in the chosen
    // category, `shown` is empty and `m_totals` is not, giving "No apps in this category."
    if (!m_hasLoaded)
        placeholder = UsageDetailTexts::loading;
    else if (websites && m_sites.isEmpty())
        placeholder = UsageDetailTexts::noWebsiteTime;
    else if (!websites && shown.isEmpty())
        placeholder = m_totals.isEmpty() ? UsageDetailTexts::nothingRecorded
                                         : UsageDetailTexts::noAppsInCategory;

    double seconds = 0;
    if (websites) {
        for (const WebsiteTotal &site : m_sites)
            seconds += site.activeSeconds;
    } else {
        // Only the filtered apps are summed: apps of 600 s and 120 s give 720 s "across 2 apps".
        for (const AppTotal &app : shown)
            seconds += app.activeSeconds;
    }
    const QString summary = UsageDetailTexts::summaryLine(
        seconds, websites ? m_sites.size() : shown.size(), websites);

    // Rows stay empty whenever a placeholder is shown.
    m_rows.setRows(placeholder.isEmpty()
            ? (websites ? UsageDetailLists::siteRows(m_sites, m_range)
                        : UsageDetailLists::appRows(shown, m_totals, m_entries))
            : QList<UsageDetailRow>());
    // Chips are built from all totals, not the filtered list, on every redraw.
    m_chips.setRows(UsageDetailLists::chips(m_totals, m_category, m_entries));
    // Emits only when either text actually changed.
    if (placeholder != m_placeholder || summary != m_summaryLine) {
        m_placeholder = placeholder;
        m_summaryLine = summary;
        Q_EMIT contentChanged();
    }
}
