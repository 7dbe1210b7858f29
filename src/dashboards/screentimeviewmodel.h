#pragma once

#include "dashboards/dashboardstate.h"
#include "dashboards/eyescorecardmodel.h"
#include "dashboards/herocardmodel.h"
#include "dashboards/usagecardmodel.h"
#include "dashboards/weekchartmodel.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <functional>

// The "Screen Time" page: loads today's and the last 60 days' history from
// the store, again whenever the reload token changes, keeps the answers for
// its four cards and, while `following`, refreshes them as the engine ticks
// and the tracker credits screen time (without asking the store). Shows the banner when
// there is no store, and takes over the popover's usage-detail request.
//
// Made when the page comes on screen (the first load starts at once) and
// destroyed when it leaves, so its state starts afresh on each visit. The
// services must outlive it. Loads are never cancelled: an overtaken load
// still assigns what it receives and the last assignment stays; an answer
// arriving after the model is gone is dropped (each awaited query is watched
// by a child of the model). Main thread only.
class ScreenTimeViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(HeroCardModel *hero READ hero CONSTANT)
    Q_PROPERTY(WeekChartModel *week READ week CONSTANT)
    Q_PROPERTY(EyeScoreCardModel *eyeScore READ eyeScore CONSTANT)
    Q_PROPERTY(UsageCardModel *usage READ usage CONSTANT)
    // No store: the banner is shown above the cards.
    Q_PROPERTY(bool showsStoreBanner READ showsStoreBanner CONSTANT)
    Q_PROPERTY(QString storeBanner READ storeBanner CONSTANT)
    Q_PROPERTY(bool hasLoaded READ hasLoaded NOTIFY hasLoadedChanged)
    // The usage detail asked for (by "See All" or the popover) and its source.
    Q_PROPERTY(bool showingDetail READ showingDetail NOTIFY detailChanged)
    Q_PROPERTY(QString detailSource READ detailSourceRawValue NOTIFY detailChanged)
    // While false (the page hidden, its window minimised) the cards neither
    // follow the engine's ticks nor reload: a window no one sees is asked to
    // draw nothing. They catch up when it turns true again.
    Q_PROPERTY(bool following READ following WRITE setFollowing NOTIFY followingChanged)

public:
    explicit ScreenTimeViewModel(const DashboardServices &services, QObject *parent = nullptr);
    ~ScreenTimeViewModel() override;

    HeroCardModel *hero() { return &m_hero; }
    WeekChartModel *week() { return &m_week; }
    EyeScoreCardModel *eyeScore() { return &m_eyeScore; }
    UsageCardModel *usage() { return &m_usage; }
    bool showsStoreBanner() const { return !m_state.services.store; }
    QString storeBanner() const;
    bool hasLoaded() const { return m_state.history.hasLoaded; }
    bool showingDetail() const { return m_showingDetail; }
    UsageSource detailSource() const { return m_detailSource; }
    QString detailSourceRawValue() const { return UsageSources::rawValue(m_detailSource); }
    const LoadedHistory &history() const { return m_state.history; }
    bool following() const { return m_following; }
    void setFollowing(bool following);

    // The token of the current live figures, and the one the last load ran with.
    qint64 reloadToken() const;
    qint64 lastLoadToken() const { return m_lastLoadToken; }

    // Asks the store for the 61 stored days, today's apps and websites and
    // today's longest stretch, one after the other, assigning each answer as
    // it arrives. Without a store it only marks the page loaded.
    Q_INVOKABLE void load();

    // The router's pending usage-detail request, as its raw value: when it
    // names a source, the detail is opened on it and true is returned, and
    // the caller clears the request; "" or other text does nothing (false).
    // The usage card's pills are not touched.
    Q_INVOKABLE bool takeUsageDetailRequest(const QString &rawSource);
    // Closes the usage detail.
    Q_INVOKABLE void dismissDetail();

Q_SIGNALS:
    void hasLoadedChanged();
    void detailChanged();
    void followingChanged();
    // A load finished its last query.
    void loadFinished();

private:
    template<typename T> void await(QFuture<T> future, std::function<void(T)> assign);
    void refreshLive();
    void refreshLiveSoon();
    void refreshCards();
    void reloadIfTokenMoved();
    void showDetail(UsageSource source);

    DashboardState m_state;
    HeroCardModel m_hero;
    WeekChartModel m_week;
    EyeScoreCardModel m_eyeScore;
    UsageCardModel m_usage;
    qint64 m_lastLoadToken = -1;
    bool m_tokenCheckQueued = false;
    bool m_liveRefreshQueued = false;
    bool m_showingDetail = false;
    bool m_following = true;
    UsageSource m_detailSource = UsageSource::apps;
};
