#pragma once

#include "tracker/screentimestore.h"

class FarlookStore;

// The screen-time tracker's view of the history store. Does not own the
// store, which must outlive it.
class FarlookScreenTimeStore final : public ScreenTimeStore
{
public:
    explicit FarlookScreenTimeStore(FarlookStore &store);

    QFuture<void> addWebsiteTime(
        double seconds, const QString &domain, const QDateTime &dayStart) override;
    QFuture<void> addActiveTime(double seconds, const std::optional<QString> &bundleIdentifier,
        const QString &displayName, qint64 displayID, const QDateTime &dayStart) override;
    QFuture<double> activeSeconds(const QDateTime &dayStart) override;
    bool acceptsWrites() const override;

private:
    FarlookStore &m_store;
};
