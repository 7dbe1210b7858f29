/*
 * Stands in for TrackerLink in tests: sample() and handleRollover() append to public lists, and
 * flush() counts calls. flush() and hydrate() return a ready future unless their hold flag is set;
 * a held call starts a promise that the test completes with finishFlush() or finishHydrate().
 */
#pragma once

#include "app/trackerlink.h"

#include <QList>
#include <QPromise>

#include <memory>

// A tracker whose flush and hydrate finish at once, or stay open until the
// test finishes them (holdFlush/holdHydrate), and which records its samples.
class FakeTrackerLink final : public TrackerLink
{
public:
    struct Sample {
        QDateTime at;
        BreakState state;
        double idleThreshold = 0;
    };

    void sample(const QDateTime &at, const BreakState &state, double idleThreshold) override
    {
        samples.append({at, state, idleThreshold});
    }
    QFuture<void> flush() override
    {
        ++flushes;
        return open(holdFlush, m_flushPromise);
    }
    QFuture<void> hydrate() override { return open(holdHydrate, m_hydratePromise); }
    QFuture<void> handleRollover(const QDateTime &dayStart) override
    {
        rollovers.append(dayStart);
        return QtFuture::makeReadyFuture();
    }
    double todayActiveSeconds() const override { return activeSeconds; }

    void finishHydrate() { finish(m_hydratePromise); }
    void finishFlush() { finish(m_flushPromise); }

    // Read on each call, so a test can hold one flush and let the next finish at once.
    bool holdFlush = false;
    bool holdHydrate = false;
    int flushes = 0;
    double activeSeconds = 0;
    QList<Sample> samples;
    QList<QDateTime> rollovers;

private:
    // A held call replaces any earlier promise, so finish() reaches only the future from the
    // latest call.
    static QFuture<void> open(bool hold, std::unique_ptr<QPromise<void>> &promise)
    {
        if (!hold)
            return QtFuture::makeReadyFuture();
        promise = std::make_unique<QPromise<void>>();
        promise->start();
        return promise->future();
    }
    // Does nothing when no call has been held yet.
    static void finish(std::unique_ptr<QPromise<void>> &promise)
    {
        if (promise)
            promise->finish();
    }

    std::unique_ptr<QPromise<void>> m_flushPromise;
    std::unique_ptr<QPromise<void>> m_hydratePromise;
};
