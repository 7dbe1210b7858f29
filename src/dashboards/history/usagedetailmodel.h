#pragma once

#include "dashboards/history/appcategory.h"
#include "dashboards/history/dayrange.h"
#include "dashboards/history/usagedetailrows.h"
#include "store/summaries.h"
#include "tracker/usagesource.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QVariantList>

#include <optional>

class DesktopEntryResolver;
class FarlookStore;

// The usage-detail sheet: where screen time went, per app or per website
// domain, over today, 7 or 30 days, with the app list narrowed to one
// category by chips and each app's category changeable from its row.
//
// Made by whoever presents the sheet, with the start of today (from the
// engine's clock), the source to show first and the store (none when the
// application has no history); the first load starts at once, and every
// change of source or range loads that list again. Choosing or changing a
// category never loads: the rows, chips and summary are redrawn from the
// lists already held. Loads are never cancelled: an overtaken load still
// assigns its list, and since the store answers in order the newest one
// lands last. Each load is watched by a child of the model, so an answer
// arriving after the model is gone is dropped. The store must outlive the
// model. Main thread only.
class UsageDetailModel : public QObject
{
    Q_OBJECT
    // "apps" or "websites".
    Q_PROPERTY(QString source READ sourceRawValue NOTIFY sourceChanged)
    // "today", "week" or "month".
    Q_PROPERTY(QString range READ rangeRawValue NOTIFY rangeChanged)
    // The chosen category's raw value; empty for all apps.
    Q_PROPERTY(QString category READ categoryRawValue NOTIFY categoryChanged)
    Q_PROPERTY(bool hasLoaded READ hasLoaded NOTIFY hasLoadedChanged)
    // "12 m across 3 apps".
    Q_PROPERTY(QString summaryLine READ summaryLine NOTIFY contentChanged)
    // The text shown instead of the rows ("Loading…", …); empty while rows show.
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY contentChanged)
    Q_PROPERTY(QAbstractListModel *rows READ rows CONSTANT)
    // The chip row, shown only for apps.
    Q_PROPERTY(QAbstractListModel *chips READ chips CONSTANT)
    Q_PROPERTY(bool showsChips READ showsChips NOTIFY sourceChanged)
    Q_PROPERTY(QString footerLeading READ footerLeading NOTIFY sourceChanged)
    Q_PROPERTY(QString footerTrailing READ footerTrailing NOTIFY sourceChanged)
    // Pill and menu options for QML: {value, label} and {value, title, symbolName}.
    Q_PROPERTY(QVariantList sourceOptions READ sourceOptions CONSTANT)
    Q_PROPERTY(QVariantList rangeOptions READ rangeOptions CONSTANT)
    Q_PROPERTY(QVariantList categoryOptions READ categoryOptions CONSTANT)

public:
    // `entries` (may be null) names apps and suggests their categories from
    // their desktop entries; it must outlive the model.
    UsageDetailModel(FarlookStore *store, const QDateTime &dayStart, UsageSource initialSource,
        const DesktopEntryResolver *entries = nullptr, QObject *parent = nullptr);

    // "apps" → apps, "websites" → websites, anything else none.

    UsageSource source() const { return m_source; }
    DayRange::Value range() const { return m_range; }
    std::optional<AppCategory::Value> category() const { return m_category; }
    QString sourceRawValue() const { return UsageSources::rawValue(m_source); }
    QString rangeRawValue() const { return DayRange::rawValue(m_range); }
    QString categoryRawValue() const;
    bool hasLoaded() const { return m_hasLoaded; }
    QString summaryLine() const { return m_summaryLine; }
    QString placeholder() const { return m_placeholder; }
    UsageDetailRowModel *rows() { return &m_rows; }
    CategoryChipModel *chips() { return &m_chips; }
    bool showsChips() const { return m_source == UsageSource::apps; }
    QString footerLeading() const;
    QString footerTrailing() const;
    static QVariantList sourceOptions();
    static QVariantList rangeOptions() { return DayRange::options(); }
    static QVariantList categoryOptions();

    const QList<AppTotal> &totals() const { return m_totals; }
    const QList<WebsiteTotal> &sites() const { return m_sites; }
    QDateTime dayStart() const { return m_dayStart; }

    // The pills and chips; an unknown raw value changes nothing. Choosing the
    // source or range already shown does not load again.
    Q_INVOKABLE void chooseSource(const QString &rawSource);
    Q_INVOKABLE void chooseRange(const QString &rawRange);
    // "" shows all apps.
    Q_INVOKABLE void chooseCategory(const QString &rawCategory);
    // An app row's menu: stores the category as the app's override (also the
    // one it already has), or removes the override; the sheet redraws.
    Q_INVOKABLE void assignCategory(const QString &appId, const QString &rawCategory);
    Q_INVOKABLE void resetCategory(const QString &appId);

    // Asks the store for the chosen source's totals since the range's first
    // day; without a store it only marks the sheet loaded.
    Q_INVOKABLE void load();

Q_SIGNALS:
    void sourceChanged();
    void rangeChanged();
    void categoryChanged();
    void hasLoadedChanged();
    void contentChanged();
    // A load's answer was assigned (or there was no store to ask).
    void loadFinished();

private:
    template<typename T, typename Assign> void watch(QFuture<T> future, Assign assign);
    void finishLoad();
    // Rebuilds the rows, chips, summary and placeholder from what is held.
    void redraw();

    FarlookStore *m_store;
    QDateTime m_dayStart;
    UsageSource m_source;
    const DesktopEntryResolver *m_entries;
    DayRange::Value m_range = DayRange::today;
    std::optional<AppCategory::Value> m_category;
    QList<AppTotal> m_totals;
    QList<WebsiteTotal> m_sites;
    bool m_hasLoaded = false;
    QString m_summaryLine;
    QString m_placeholder;
    UsageDetailRowModel m_rows;
    CategoryChipModel m_chips;
};
