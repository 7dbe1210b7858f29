#include "dashboards/history/breakhistorymodel.h"

#include "config/settings.h"
#include "config/settingskeys.h"
#include "dashboards/history/breakhistorytexts.h"
#include "engine/breakengine.h"
#include "engine/formatters.h"
#include "platform/localday.h"
#include "store/farlookstore.h"

#include <QFutureWatcher>

BreakHistoryModel::BreakHistoryModel(BreakEngine *engine, FarlookStore *store, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_store(store)
    , m_rows(this)
{
    // Queued: the engine raises a count before it hands the break's record to
    // the store, so a load asked for at once would miss the new entry.
    connect(engine, &BreakEngine::breaksCompletedTodayChanged, this,
        &BreakHistoryModel::reloadIfTokenChanged, Qt::QueuedConnection);
    connect(engine, &BreakEngine::breaksSkippedTodayChanged, this,
        &BreakHistoryModel::reloadIfTokenChanged, Qt::QueuedConnection);
    // The counts of a day without breaks stay 0 across midnight: the day itself reloads.
    connect(engine, &BreakEngine::currentDayStartChanged, this,
        &BreakHistoryModel::reloadIfTokenChanged, Qt::QueuedConnection);
    connect(Settings::instance(), &Settings::valueChanged, this, [this](const QString &key) {
        if (key == SettingsKeys::historyRetentionDays.name)
            Q_EMIT contentChanged();
    });
    load();
}

QString BreakHistoryModel::emptyText() const
{
    if (!m_entries.isEmpty())
        return {};
    return m_hasLoaded ? BreakHistoryTexts::nothingRecorded : BreakHistoryTexts::loading;
}

QString BreakHistoryModel::caption() const
{
    // Read as the daily pruning reads it, so the caption names what is pruned.
    return BreakHistoryTexts::caption(
        m_entries.size(), Settings::value(SettingsKeys::historyRetentionDays));
}

QString BreakHistoryModel::footnote()
{
    return BreakHistoryTexts::footnote();
}

QStringList BreakHistoryModel::columnTitles()
{
    return BreakHistoryTexts::columnTitles();
}

QVariantList BreakHistoryModel::columnWidths()
{
    return {96, 116, 96, -1, 90};
}

QString BreakHistoryModel::reloadToken() const
{
    return rangeRawValue() + u'-' + Formatters::day(m_engine->currentDayStart()) + u'-'
        + QString::number(m_engine->breaksCompletedToday()) + u'-'
        + QString::number(m_engine->breaksSkippedToday());
}

void BreakHistoryModel::chooseRange(const QString &rawRange)
{
    const auto range = DayRange::fromRawValue(rawRange);
    if (!range || *range == m_range)
        return;
    m_range = *range;
    Q_EMIT rangeChanged();
    load();
}

void BreakHistoryModel::reloadIfTokenChanged()
{
    if (reloadToken() != m_lastLoadToken)
        load();
}

void BreakHistoryModel::load()
{
    m_lastLoadToken = reloadToken();
    if (!m_store) {
        finishLoad();
        return;
    }
    const QDateTime today = LocalDay::startOf(m_engine->now());
    const QDateTime since = DayRange::firstDay(m_range, today);
    // A child of the model: destroyed with it, so a late answer finds no receiver.
    auto *watcher = new QFutureWatcher<QList<HistoryEntry>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        if (watcher->future().resultCount() > 0) {
            m_entries = watcher->result();
            QList<BreakHistoryRow> rows;
            rows.reserve(m_entries.size());
            for (const HistoryEntry &entry : std::as_const(m_entries))
                rows.append(BreakHistoryRow::from(entry));
            m_rows.setRows(rows);
        }
        watcher->deleteLater();
        finishLoad();
    });
    watcher->setFuture(m_store->history(since, entryLimit));
}

void BreakHistoryModel::finishLoad()
{
    if (!m_hasLoaded) {
        m_hasLoaded = true;
        Q_EMIT hasLoadedChanged();
    }
    Q_EMIT contentChanged();
    Q_EMIT loadFinished();
}
