#pragma once

#include <QDateTime>
#include <QFuture>
#include <QString>

#include <optional>

class FarlookStore;

// The two actions the Notifications & Data pane takes on the whole history.
// Each answer is none when the store failed, so the pane can say so instead
// of reporting an empty export or "0 days" as if they had worked.
class HistoryArchive
{
public:
    virtual ~HistoryArchive() = default;
    // The CSV text of every entry on a day starting at or after `since`.
    virtual QFuture<std::optional<QString>> historyCSV(const QDateTime &since) = 0;
    // The number of day records removed.
    virtual QFuture<std::optional<qint64>> deleteAllHistory() = 0;
};

// The archive over the application's history store (not owned).
class StoreHistoryArchive final : public HistoryArchive
{
public:
    explicit StoreHistoryArchive(FarlookStore &store)
        : m_store(store)
    {
    }
    QFuture<std::optional<QString>> historyCSV(const QDateTime &since) override;
    QFuture<std::optional<qint64>> deleteAllHistory() override;

private:
    FarlookStore &m_store;
};
