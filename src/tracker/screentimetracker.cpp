#include "tracker/screentimetracker.h"

#include "config/settings.h"
#include "config/settingskeys.h"
#include "engine/breakstate.h"
#include "engine/idlemonitor.h"
#include "platform/continueon.h"
#include "platform/displaylayout.h"
#include "platform/displaypower.h"
#include "platform/workspace.h"
#include "tracker/fronttabdomains.h"
#include "tracker/screentimestore.h"

#include <QLoggingCategory>
#include <QPromise>

#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

Q_LOGGING_CATEGORY(lcScreenTime, "org.farlook.Farlook.ScreenTime")

namespace
{

const QString unattributed = QStringLiteral("Unattributed");

double secondsBetween(const QDateTime &from, const QDateTime &to)
{
    return double(from.msecsTo(to)) / 1000.0;
}

} // namespace

ScreenTimeTracker::ScreenTimeTracker(ScreenTimeStore *store, const QDateTime &dayStart,
    const QDateTime &now, Sources sources, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_sources(sources)
    , m_verboseLogging(Settings::value(SettingsKeys::debugFastCycle))
    , m_dayStart(dayStart)
    , m_lastFlushAt(now)
{
}

ScreenTimeTracker::~ScreenTimeTracker() = default;

void ScreenTimeTracker::setTodayActiveSeconds(double seconds)
{
    if (seconds == m_todayActiveSeconds)
        return;
    m_todayActiveSeconds = seconds;
    Q_EMIT todayActiveSecondsChanged();
}

bool ScreenTimeTracker::shouldAccrue(const BreakState &state, double idleThreshold) const
{
    const bool displayAwake
        = !m_sources.displayPower || m_sources.displayPower->isMainDisplayAwake();
    const auto activeInput = [&] {
        // A NaN threshold never passes.
        if (std::isnan(idleThreshold))
            return false;
        if (!m_sources.idle)
            return 0.0 <= idleThreshold;
        return !m_sources.idle->hasBeenIdleLongerThan(idleThreshold);
    };
    switch (state.kind()) {
    case BreakState::Kind::onBreak:
    case BreakState::Kind::idle:
        return false;
    case BreakState::Kind::paused:
        switch (state.reason()) {
        case PauseReason::systemSleep:
        case PauseReason::screenLocked:
        case PauseReason::displaySleep:
        case PauseReason::userIdle:
            return false;
        case PauseReason::meeting:
        case PauseReason::videoPlayback:
        case PauseReason::screenSharing:
        case PauseReason::focusApp:
            // Watching or presenting without touching the input counts.
            return displayAwake;
        case PauseReason::manual:
            return displayAwake && activeInput();
        }
        return false;
    case BreakState::Kind::working:
    case BreakState::Kind::preBreakWarning:
        return displayAwake && activeInput();
    }
    return false;
}

void ScreenTimeTracker::startFlush()
{
    // As a separate task on this thread: the sample never waits for the store.
    QMetaObject::invokeMethod(
        this, [this] { flush(); }, Qt::QueuedConnection);
}

void ScreenTimeTracker::sample(const QDateTime &now, const BreakState &state, double idleThreshold)
{
    if (!shouldAccrue(state, idleThreshold)) {
        if (!m_lastSampleAt)
            return;
        // The end of an active stretch is written promptly.
        m_lastSampleAt.reset();
        startFlush();
        return;
    }

    const std::optional<RunningApp> app
        = m_sources.workspace ? m_sources.workspace->frontmostApplication() : std::nullopt;

    const double gap = m_lastSampleAt ? secondsBetween(*m_lastSampleAt, now) : std::nan("");
    if (!m_lastSampleAt || !(gap > 0) || gap > maxCredibleGap) {
        // The first sample of a stretch only starts the clock; a hole of more
        // than a few seconds (stalled timer, clock change) is not counted.
        m_lastSampleAt = now;
        flushIfDue(now);
        return;
    }

    Bucket bucket;
    bucket.bundleIdentifier = app ? app->bundleIdentifier : QString();
    bucket.displayName = app && !app->localizedName.isEmpty() ? app->localizedName : unattributed;
    bucket.displayID = app ? displayID(app->pid, now) : 0;

    m_pending[bucket] += gap;
    setTodayActiveSeconds(m_todayActiveSeconds + gap);

    // The same seconds count once more for the website, never for the day's total.
    creditWebsite(app, gap, now);

    // An app switch is written promptly; the new app's first seconds go with it.
    if (m_lastBundleIdentifier && *m_lastBundleIdentifier != bucket.bundleIdentifier)
        startFlush();

    m_lastBundleIdentifier = bucket.bundleIdentifier;
    m_lastSampleAt = now;
    flushIfDue(now);
}

void ScreenTimeTracker::flushIfDue(const QDateTime &now)
{
    // A clock set back waits until it passes the last flush again.
    if (secondsBetween(m_lastFlushAt, now) >= flushInterval) {
        m_lastFlushAt = now;
        startFlush();
    }
}

qint64 ScreenTimeTracker::displayID(qint64 pid, const QDateTime &now)
{
    if (m_cachedDisplay && m_cachedDisplay->pid == pid
        && secondsBetween(m_cachedDisplay->resolvedAt, now) < displayCacheLifetime) {
        return m_cachedDisplay->displayID;
    }
    const qint64 id = resolveDisplayID(pid);
    m_cachedDisplay = CachedDisplay {pid, id, now};
    return id;
}

qint64 ScreenTimeTracker::resolveDisplayID(qint64 pid)
{
    if (!m_sources.displays)
        return 0;
    // The front window decides, unless its centre lies on no display (parked
    // off-screen, on a monitor just unplugged): then the next window does.
    const QList<QRect> windows = m_sources.displays->windowBounds(pid);
    if (windows.isEmpty())
        return 0;
    const QList<DisplayInfo> displays = m_sources.displays->displays();
    for (const QRect &window : windows) {
        if (const std::optional<qint64> id = displayContaining(displays, QRectF(window).center()))
            return *id;
    }
    return 0;
}

// A domain is credited only while it is known for the front tab now: read
// by a look-up asked less than domainCacheLifetime ago, while its browser
// stayed in front. Otherwise the seconds wait for the next look-up's answer
// and go to the domain it reads, or nowhere when it reads none; a failed
// look-up is not kept, so the next second asks again.
void ScreenTimeTracker::creditWebsite(
    const std::optional<RunningApp> &app, double seconds, const QDateTime &now)
{
    std::optional<Browser> browser;
    if (app && !app->bundleIdentifier.isEmpty() && m_sources.domains) {
        browser = Browser::matching(app->bundleIdentifier);
        if (browser && !Settings::value(browser->settingsKey()))
            browser.reset();
    }
    // Away from the browser its tab may change (a link opened from another
    // app): what was read before is not known for the front tab any more.
    if (!browser || !m_knownDomain || m_knownDomain->browser != *browser
        || m_knownDomain->pid != app->pid)
        m_knownDomain.reset();
    if (!browser)
        return;
    if (m_knownDomain && secondsBetween(m_knownDomain->askedAt, now) < domainCacheLifetime) {
        m_pendingWebsites[m_knownDomain->domain] += seconds;
        return;
    }
    m_knownDomain.reset();
    // Dropped without an answer: no look-up is on its way any more.
    if (m_domainLookup && m_domainLookup->answered.isCanceled())
        m_domainLookup.reset();
    // One look-up at a time: a browser that is slow to answer gets no second
    // one queued behind the first.
    if (!m_domainLookup)
        lookUpDomain(*browser, app->pid, seconds, now);
    else if (m_domainLookup->browser == *browser && m_domainLookup->pid == app->pid)
        m_domainLookup->awaitingSeconds += seconds;
}

void ScreenTimeTracker::lookUpDomain(
    Browser browser, qint64 pid, double awaitingSeconds, const QDateTime &now)
{
    m_domainLookup = DomainLookup {browser, pid, now, awaitingSeconds, {}};
    const QFuture<void> answered
        = continueOn(this, m_sources.domains->frontmostDomain(browser, pid),
            [this](const std::optional<QString> &domain) {
                const DomainLookup lookup = *std::exchange(m_domainLookup, std::nullopt);
                if (!domain)
                    return;
                m_pendingWebsites[*domain] += lookup.awaitingSeconds;
                m_knownDomain = KnownDomain {lookup.browser, lookup.pid, *domain, lookup.askedAt};
            });
    // An answer already there was taken at once.
    if (m_domainLookup)
        m_domainLookup->answered = answered;
}

QFuture<void> ScreenTimeTracker::flush()
{
    if (!m_store)
        return QtFuture::makeReadyFuture();
    if (m_pending.isEmpty() && m_pendingWebsites.isEmpty())
        return QtFuture::makeReadyFuture();
    if (!m_store->acceptsWrites()) {
        m_pending.clear();
        m_pendingWebsites.clear();
        return QtFuture::makeReadyFuture();
    }

    // Snapshot and empty both tables before the first write: seconds credited
    // while this flush writes go to a later flush, never twice.
    const QDateTime day = m_dayStart;
    const QHash<Bucket, double> apps = std::exchange(m_pending, {});
    const QHash<QString, double> websites = std::exchange(m_pendingWebsites, {});

    // Every write is asked for at once: the store carries them out one after
    // another in the order asked, so the last one's end is the flush's end.
    // The future handed back is the store's own, finished on its thread, so a
    // caller without an event loop (the abrupt-exit save) can wait for it.
    QFuture<void> last = QtFuture::makeReadyFuture();
    for (auto it = websites.cbegin(); it != websites.cend(); ++it)
        last = m_store->addWebsiteTime(it.value(), it.key(), day);
    double appSeconds = 0;
    for (auto it = apps.cbegin(); it != apps.cend(); ++it) {
        const Bucket &bucket = it.key();
        appSeconds += it.value();
        const std::optional<QString> bundleIdentifier = bucket.bundleIdentifier.isEmpty()
            ? std::nullopt
            : std::optional<QString>(bucket.bundleIdentifier);
        last = m_store->addActiveTime(
            it.value(), bundleIdentifier, bucket.displayName, bucket.displayID, day);
    }

    const qsizetype bucketCount = apps.size();
    const bool verbose = m_verboseLogging;
    continueOn(this, last, [bucketCount, appSeconds, verbose] {
        if (verbose) {
            std::printf("[Farlook] flushed %lld s across %lld bucket(s)\n",
                static_cast<long long>(std::max(0.0, std::ceil(appSeconds))),
                static_cast<long long>(bucketCount));
            std::fflush(stdout);
        }
        qCInfo(lcScreenTime, "flushed %lld bucket(s)", static_cast<long long>(bucketCount));
    });
    return last;
}

QFuture<void> ScreenTimeTracker::handleRollover(const QDateTime &newDayStart)
{
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    // Everything counted so far, including the seconds between midnight and
    // the moment the engine noticed, is written under the old day.
    continueOn(this, flush(), [this, newDayStart, done] {
        m_dayStart = newDayStart;
        setTodayActiveSeconds(0);
        // Seconds credited while the flush above was writing stay pending, app
        // and website time alike, and go to the new day with the next flush.
        m_lastSampleAt.reset();
        continueOn(this, hydrate(), [done] { done->finish(); });
    });
    return done->future();
}

QFuture<void> ScreenTimeTracker::hydrate()
{
    if (!m_store)
        return QtFuture::makeReadyFuture();
    // Replaced, not added to: seconds credited while waiting are in the store
    // or still pending, never lost.
    return continueOn(this, m_store->activeSeconds(m_dayStart),
        [this](double seconds) { setTodayActiveSeconds(seconds); });
}
