#include "tracker/farlookscreentimestore.h"

#include "store/farlookstore.h"

FarlookScreenTimeStore::FarlookScreenTimeStore(FarlookStore &store)
    : m_store(store)
{
}

QFuture<void> FarlookScreenTimeStore::addWebsiteTime(
    double seconds, const QString &domain, const QDateTime &dayStart)
{
    return m_store.addWebsiteTime(seconds, domain, dayStart);
}

QFuture<void> FarlookScreenTimeStore::addActiveTime(double seconds,
    const std::optional<QString> &bundleIdentifier, const QString &displayName, qint64 displayID,
    const QDateTime &dayStart)
{
    return m_store.addActiveTime(seconds, bundleIdentifier, displayName, displayID, dayStart);
}

QFuture<double> FarlookScreenTimeStore::activeSeconds(const QDateTime &dayStart)
{
    return m_store.activeSeconds(dayStart);
}

bool FarlookScreenTimeStore::acceptsWrites() const
{
    return !m_store.isReadOnly();
}
