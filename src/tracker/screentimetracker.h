#pragma once

#include "platform/workspace.h"
#include "tracker/browser.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

class BreakState;
class DisplayLayout;
class DisplayPower;
class FrontTabDomains;
class IdleMonitor;
class ScreenTimeStore;
class Workspace;

// Measures active use of the machine per local day and credits every counted
// second to the frontmost app, the display showing its front window and, for
// browsers whose website statistics are on, the front tab's domain. Counted
// seconds gather in memory and reach the store in batches (flush).
//
// One per run, created and owned by the application delegate; sampled from
// the engine's tick. GUI thread only. The sources and the store are not owned
// and must outlive the tracker; `store` and `domains` may be null (no history,
// no website statistics).
class ScreenTimeTracker : public QObject
{
    Q_OBJECT
    // Seconds of active use today: the stored total read by hydrate() plus
    // every second credited since.
    Q_PROPERTY(double todayActiveSeconds READ todayActiveSeconds NOTIFY todayActiveSecondsChanged)
public:
    struct Sources {
        Workspace *workspace = nullptr;
        DisplayLayout *displays = nullptr;
        DisplayPower *displayPower = nullptr;
        IdleMonitor *idle = nullptr;
        FrontTabDomains *domains = nullptr;
    };

    // Seconds between two samples beyond which the later one credits nothing.
    static constexpr double maxCredibleGap = 5;
    static constexpr double flushInterval = 30;
    static constexpr double displayCacheLifetime = 5;
    // How long a front tab's domain, once read, is credited without asking
    // again while its browser stays in front.
    static constexpr double domainCacheLifetime = 5;

    ScreenTimeTracker(ScreenTimeStore *store, const QDateTime &dayStart, const QDateTime &now,
        Sources sources, QObject *parent = nullptr);
    ~ScreenTimeTracker() override;

    double todayActiveSeconds() const { return m_todayActiveSeconds; }
    QDateTime dayStart() const { return m_dayStart; }

    // One sampling step per engine tick, with the state after the tick's
    // transition and the configuration's idle threshold in seconds.
    void sample(const QDateTime &now, const BreakState &state, double idleThreshold);

    // Writes and empties both tables; finishes when every write is done.
    QFuture<void> flush();
    // Closes the old day (flush) and starts `newDayStart`, then hydrates.
    QFuture<void> handleRollover(const QDateTime &newDayStart);
    // Replaces the live total with the stored total of the current day.
    QFuture<void> hydrate();

Q_SIGNALS:
    void todayActiveSecondsChanged();

private:
    struct Bucket {
        QString bundleIdentifier;
        QString displayName;
        qint64 displayID = 0;
        bool operator==(const Bucket &) const = default;
        friend size_t qHash(const Bucket &b, size_t seed = 0)
        {
            return qHashMulti(seed, b.bundleIdentifier, b.displayName, b.displayID);
        }
    };
    struct CachedDisplay {
        qint64 pid = 0;
        qint64 displayID = 0;
        QDateTime resolvedAt;
    };
    // A front tab's domain as last read, for the look-up that read it.
    struct KnownDomain {
        Browser browser;
        qint64 pid = 0;
        QString domain;
        QDateTime askedAt;
    };
    // A look-up on its way, and the browser's seconds counted since it was
    // asked: they go to the domain it answers.
    struct DomainLookup {
        Browser browser;
        qint64 pid = 0;
        QDateTime askedAt;
        double awaitingSeconds = 0;
        QFuture<void> answered;
    };

    bool shouldAccrue(const BreakState &state, double idleThreshold) const;
    void flushIfDue(const QDateTime &now);
    void startFlush();
    qint64 displayID(qint64 pid, const QDateTime &now);
    qint64 resolveDisplayID(qint64 pid);
    void creditWebsite(const std::optional<RunningApp> &app, double seconds, const QDateTime &now);
    void lookUpDomain(Browser browser, qint64 pid, double awaitingSeconds, const QDateTime &now);
    void setTodayActiveSeconds(double seconds);

    ScreenTimeStore *m_store;
    Sources m_sources;
    bool m_verboseLogging;

    double m_todayActiveSeconds = 0;
    QHash<Bucket, double> m_pending;
    QHash<QString, double> m_pendingWebsites;
    QDateTime m_dayStart;
    std::optional<QDateTime> m_lastSampleAt;
    QDateTime m_lastFlushAt;
    std::optional<QString> m_lastBundleIdentifier;
    std::optional<CachedDisplay> m_cachedDisplay;
    std::optional<KnownDomain> m_knownDomain;
    std::optional<DomainLookup> m_domainLookup;
};
