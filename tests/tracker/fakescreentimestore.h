#pragma once

#include "tracker/screentimestore.h"

#include <QHash>
#include <QList>
#include <QPromise>

#include <memory>

// A screen-time store whose writes a test may hold: while held, each write is
// recorded as started and finishes only when the test releases it, so tests
// can see what the tracker does while the store is busy.
class FakeScreenTimeStore final : public ScreenTimeStore
{
public:
    struct Write {
        QString domain; // website writes
        std::optional<QString> bundleIdentifier; // app writes
        QString displayName;
        qint64 displayID = 0;
        double seconds = 0;
        QDateTime day;
        bool isWebsite = false;
    };

    QFuture<void> addWebsiteTime(
        double seconds, const QString &domain, const QDateTime &dayStart) override
    {
        return start({domain, std::nullopt, {}, 0, seconds, dayStart, true});
    }
    QFuture<void> addActiveTime(double seconds, const std::optional<QString> &bundleIdentifier,
        const QString &displayName, qint64 displayID, const QDateTime &dayStart) override
    {
        return start({{}, bundleIdentifier, displayName, displayID, seconds, dayStart, false});
    }
    QFuture<double> activeSeconds(const QDateTime &dayStart) override
    {
        auto promise = std::make_shared<QPromise<double>>();
        promise->start();
        if (holdReads) {
            m_heldReads.append({promise, dayStart});
        } else {
            promise->addResult(dayTotals.value(dayStart));
            promise->finish();
        }
        return promise->future();
    }

    bool acceptsWrites() const override { return writable; }

    // Finishes the oldest held write; false when none is held.
    bool releaseOne()
    {
        if (m_held.isEmpty())
            return false;
        auto [promise, write] = m_held.takeFirst();
        apply(write);
        promise->finish();
        return true;
    }
    void releaseReads()
    {
        for (auto &[promise, day] : m_heldReads) {
            promise->addResult(dayTotals.value(day));
            promise->finish();
        }
        m_heldReads.clear();
    }
    qsizetype heldCount() const { return m_held.size(); }

    bool holdWrites = false;
    bool holdReads = false;
    bool writable = true; // false: a history that can only be read
    QList<Write> started; // every write, in the order it was started
    QHash<QDateTime, double> dayTotals;
    QHash<QString, double> websiteSeconds; // domain → seconds, all days

private:
    QFuture<void> start(const Write &write)
    {
        started.append(write);
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        if (holdWrites) {
            m_held.append({promise, write});
        } else {
            apply(write);
            promise->finish();
        }
        return promise->future();
    }
    void apply(const Write &write)
    {
        if (write.isWebsite)
            websiteSeconds[write.domain] += write.seconds;
        else
            dayTotals[write.day] += write.seconds;
    }

    QList<std::pair<std::shared_ptr<QPromise<void>>, Write>> m_held;
    QList<std::pair<std::shared_ptr<QPromise<double>>, QDateTime>> m_heldReads;
};
