/*
 * Forwards both history actions to the referenced store and returns its futures as they are.
 */
#include "settings/historyarchive.h"

#include "store/farlookstore.h"

QFuture<std::optional<QString>> StoreHistoryArchive::historyCSV(const QDateTime &since)
{
    return m_store.historyCSV(since);
}

QFuture<std::optional<qint64>> StoreHistoryArchive::deleteAllHistory()
{
    return m_store.deleteAllHistory();
}
