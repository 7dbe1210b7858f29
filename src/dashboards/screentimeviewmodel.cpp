#include "dashboards/screentimeviewmodel.h"

#include "config/settings.h"
#include "dashboards/reloadtoken.h"
#include "engine/breakengine.h"
#include "platform/localday.h"
#include "store/farlookstore.h"
#include "tracker/screentimetracker.h"

namespace
{

// Rows the usage card may ask for, and the stored days a load covers before today.
constexpr qint64 usageLimit = 20;
constexpr int storedDaysBeforeToday = 60;

} // namespace

ScreenTimeViewModel::ScreenTimeViewModel(const DashboardServices &services, QObject *parent)
    : QObject(parent)
    , m_state(services)
    , m_hero(m_state, this)
    , m_week(m_state, this)
    , m_eyeScore(m_state, this)
    , m_usage(m_state, this)
{
    Q_ASSERT(services.engine && services.clock);
    BreakEngine *engine = services.engine;
    connect(engine, &BreakEngine::derivedValuesChanged, this, &ScreenTimeViewModel::refreshLive);
    connect(
        engine, &BreakEngine::breaksCompletedTodayChanged, this, &ScreenTimeViewModel::refreshLive);
    connect(
        engine, &BreakEngine::breaksSkippedTodayChanged, this, &ScreenTimeViewModel::refreshLive);
    if (services.tracker) {
        connect(services.tracker, &ScreenTimeTracker::todayActiveSecondsChanged, this,
            &ScreenTimeViewModel::refreshLiveSoon);
    }
    // The targets are read at each refresh; a write shows at once.
    connect(
        Settings::instance(), &Settings::valueChanged, this, &ScreenTimeViewModel::refreshCards);
    connect(&m_usage, &UsageCardModel::detailRequested, this, &ScreenTimeViewModel::showDetail);
    load();
}

ScreenTimeViewModel::~ScreenTimeViewModel() = default;

QString ScreenTimeViewModel::storeBanner() const
{
    return QStringLiteral("History is unavailable \u2014 the timer is still running, but nothing "
                          "is being saved.");
}

qint64 ScreenTimeViewModel::reloadToken() const
{
    const BreakEngine &engine = *m_state.services.engine;
    return ::reloadToken(
        engine.breaksCompletedToday(), engine.breaksSkippedToday(), m_state.todayActiveSeconds());
}

template<typename T>
void ScreenTimeViewModel::await(QFuture<T> future, std::function<void(T)> assign)
{
    // The watcher is a child: destroying the model destroys it, and with it
    // any delivery still to come.
    auto *watcher = new QFutureWatcher<T>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, assign] {
        const QFuture<T> done = watcher->future();
        watcher->deleteLater();
        assign(done.resultCount() > 0 ? done.result() : T {});
    });
    watcher->setFuture(future);
}

void ScreenTimeViewModel::load()
{
    m_lastLoadToken = reloadToken();
    FarlookStore *store = m_state.services.store;
    if (!store) {
        if (!m_state.history.hasLoaded) {
            m_state.history.hasLoaded = true;
            refreshCards();
            Q_EMIT hasLoadedChanged();
        }
        Q_EMIT loadFinished();
        return;
    }

    const QDateTime today = m_state.today();
    QDateTime since = LocalDay::dateOf(today).addDays(-storedDaysBeforeToday).startOfDay().toUTC();
    if (!since.isValid())
        since = today;

    await<QList<DaySummary>>(store->summaries(since), [this, store, today](QList<DaySummary> days) {
        m_state.history.storedDays = days;
        refreshCards();
        await<QList<AppUsageSummary>>(
            store->appUsage(today, usageLimit), [this, store, today](QList<AppUsageSummary> apps) {
                m_state.history.apps = apps;
                refreshCards();
                await<QList<WebsiteUsageSummary>>(store->websiteUsage(today, usageLimit),
                    [this, store, today](QList<WebsiteUsageSummary> websites) {
                        m_state.history.websites = websites;
                        refreshCards();
                        await<double>(store->longestStretch(today, m_state.services.engine->now()),
                            [this](double longest) {
                                m_state.history.longestStretch = longest;
                                const bool first = !m_state.history.hasLoaded;
                                m_state.history.hasLoaded = true;
                                refreshCards();
                                if (first)
                                    Q_EMIT hasLoadedChanged();
                                Q_EMIT loadFinished();
                            });
                    });
            });
    });
}

void ScreenTimeViewModel::setFollowing(bool following)
{
    if (following == m_following)
        return;
    m_following = following;
    Q_EMIT followingChanged();
    refreshLive();
}

// The tracker is sampled inside the engine's tick, which then says its own
// values changed: the cards are worked out once for both, at the tick's end.
// A credit outside a tick still shows, once control is back in the loop.
void ScreenTimeViewModel::refreshLiveSoon()
{
    if (m_liveRefreshQueued)
        return;
    m_liveRefreshQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_liveRefreshQueued)
                refreshLive();
        },
        Qt::QueuedConnection);
}

void ScreenTimeViewModel::refreshLive()
{
    m_liveRefreshQueued = false;
    if (!m_following)
        return;
    m_hero.refresh();
    m_week.refresh();
    m_eyeScore.refresh();
    reloadIfTokenMoved();
}

void ScreenTimeViewModel::refreshCards()
{
    m_hero.refresh();
    m_week.refresh();
    m_eyeScore.refresh();
    m_usage.refresh();
}

void ScreenTimeViewModel::reloadIfTokenMoved()
{
    // Checked once the engine's current operation has returned: a completed
    // or skipped break counts before its record is queued to the store, and
    // the load must be asked behind that record.
    if (m_tokenCheckQueued)
        return;
    m_tokenCheckQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_tokenCheckQueued = false;
            if (reloadToken() != m_lastLoadToken)
                load();
        },
        Qt::QueuedConnection);
}

bool ScreenTimeViewModel::takeUsageDetailRequest(const QString &rawSource)
{
    const std::optional<UsageSource> source = UsageSources::fromRawValue(rawSource);
    if (!source)
        return false;
    showDetail(*source);
    return true;
}

void ScreenTimeViewModel::showDetail(UsageSource source)
{
    if (m_showingDetail && m_detailSource == source)
        return;
    m_detailSource = source;
    m_showingDetail = true;
    Q_EMIT detailChanged();
}

void ScreenTimeViewModel::dismissDetail()
{
    if (!m_showingDetail)
        return;
    m_showingDetail = false;
    Q_EMIT detailChanged();
}
