#pragma once

#include <QDateTime>
#include <QFuture>
#include <QString>

#include <optional>

// What the screen-time tracker needs of the history store. Every call returns
// at once; calls are carried out one at a time in the order they were made;
// the future finishes when the write (or read) is done, and never fails: the
// store logs its own failures and delivers a neutral value.
// FarlookScreenTimeStore adapts the real store; tests hold writes with a fake.
class ScreenTimeStore
{
public:
    virtual ~ScreenTimeStore() = default;

    // Adds website seconds to `domain` on the day; never to the day's total.
    virtual QFuture<void> addWebsiteTime(
        double seconds, const QString &domain, const QDateTime &dayStart)
        = 0;
    // Adds seconds to the day's total and, with a bundle identifier, to that
    // app's row for that display.
    virtual QFuture<void> addActiveTime(double seconds,
        const std::optional<QString> &bundleIdentifier, const QString &displayName,
        qint64 displayID, const QDateTime &dayStart)
        = 0;
    // The day's stored active seconds (0 for a day without a record).
    virtual QFuture<double> activeSeconds(const QDateTime &dayStart) = 0;
    // False when the history can only be read: the tracker then drops what it
    // counted instead of asking for writes that are never made.
    virtual bool acceptsWrites() const { return true; }
};
