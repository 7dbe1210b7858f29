#include "store/historydatabase.h"

#include "store/guarded.h"

#include <algorithm>

// The day and range queries.

DaySummary HistoryDatabase::summary(const QDateTime &day)
{
    return guarded("summary", DaySummary::zero(day), [&] {
        const std::optional<qint64> row = fetchDay(day);
        return row ? daySummary(*row) : DaySummary::zero(day);
    });
}

QList<DaySummary> HistoryDatabase::summaries(const QDateTime &since)
{
    return guarded("summaries", QList<DaySummary>(), [&] {
        Query q = connection().query(
            "SELECT startOfDay, breaksCompleted, breaksSkipped, activeSeconds, pausedSeconds,"
            " (SELECT count(*) FROM BreakRecord b WHERE b.day = d.id AND b.isLong"
            "  AND b.outcomeRawValue <> 'skipped')"
            " FROM DayRecord d WHERE d.startOfDay >= ?1 ORDER BY d.startOfDay DESC LIMIT 366");
        q.bind(1, since);
        QList<DaySummary> result;
        while (q.next())
            result.append(
                {q.instant(0), q.integer(1), q.integer(2), q.real(3), q.real(4), q.integer(5)});
        return result;
    });
}

QList<AppUsageSummary> HistoryDatabase::appUsage(const QDateTime &day, qint64 limit)
{
    return guarded("appUsage", QList<AppUsageSummary>(), [&] {
        // Equal seconds keep the order the rows were created in.
        Query q = connection().query(
            "SELECT a.bundleIdentifier, a.displayName, a.displayID, a.activeSeconds"
            " FROM AppUsageRecord a JOIN DayRecord d ON a.day = d.id WHERE d.startOfDay = ?1"
            " ORDER BY a.activeSeconds DESC, a.id LIMIT ?2");
        q.bind(1, day).bind(2, std::max<qint64>(limit, 0));
        QList<AppUsageSummary> result;
        while (q.next())
            result.append({q.text(0), q.text(1), q.integer(2), q.real(3)});
        return result;
    });
}

QList<WebsiteUsageSummary> HistoryDatabase::websiteUsage(const QDateTime &day, qint64 limit)
{
    return guarded("websiteUsage", QList<WebsiteUsageSummary>(), [&] {
        Query q = connection().query(
            "SELECT w.domain, w.activeSeconds"
            " FROM WebsiteUsageRecord w JOIN DayRecord d ON w.day = d.id WHERE d.startOfDay = ?1"
            " ORDER BY w.activeSeconds DESC, w.id LIMIT ?2");
        q.bind(1, day).bind(2, std::max<qint64>(limit, 0));
        QList<WebsiteUsageSummary> result;
        while (q.next())
            result.append({q.text(0), q.real(1)});
        return result;
    });
}

QList<AppTotal> HistoryDatabase::appTotals(const QDateTime &since)
{
    return guarded("appTotals", QList<AppTotal>(), [&] {
        // With max() as the only min/max aggregate, SQLite takes the bare
        // displayName from the row of the newest day: the latest name wins.
        Query q = connection().query(
            "SELECT a.bundleIdentifier, a.displayName, sum(a.activeSeconds) AS seconds,"
            " count(DISTINCT a.displayID), max(d.startOfDay)"
            " FROM DayRecord d CROSS JOIN AppUsageRecord a ON a.day = d.id WHERE d.startOfDay >= ?1"
            " GROUP BY a.bundleIdentifier ORDER BY seconds DESC");
        q.bind(1, since);
        QList<AppTotal> result;
        while (q.next())
            result.append({q.text(0), q.text(1), q.real(2), q.integer(3)});
        return result;
    });
}

QList<WebsiteTotal> HistoryDatabase::websiteTotals(const QDateTime &since)
{
    return guarded("websiteTotals", QList<WebsiteTotal>(), [&] {
        Query q = connection().query(
            "SELECT w.domain, sum(w.activeSeconds) AS seconds, count(DISTINCT w.day)"
            " FROM DayRecord d CROSS JOIN WebsiteUsageRecord w ON w.day = d.id WHERE d.startOfDay "
            ">= ?1"
            " GROUP BY w.domain ORDER BY seconds DESC");
        q.bind(1, since);
        QList<WebsiteTotal> result;
        while (q.next())
            result.append({q.text(0), q.real(1), q.integer(2)});
        return result;
    });
}

double HistoryDatabase::longestStretch(const QDateTime &day, const QDateTime &now)
{
    return guarded("longestStretch", 0.0, [&] {
        // Any outcome text but "skipped" reads as completed.
        Query q = connection().query("SELECT b.startedAt, b.actualSeconds FROM BreakRecord b JOIN "
                                     "DayRecord d ON b.day = d.id"
                                     " WHERE d.startOfDay = ?1 AND b.outcomeRawValue <> 'skipped' "
                                     "ORDER BY b.startedAt, b.id");
        q.bind(1, day);
        if (!q.next())
            return 0.0;
        // Instants stay in milliseconds until the end so whole-second gaps come out exact.
        double endMs = double(q.integer(0)) + q.real(1) * 1000.0;
        double longestMs = 0;
        while (q.next()) {
            const double startMs = double(q.integer(0));
            longestMs = std::max(longestMs, startMs - endMs);
            endMs = startMs + q.real(1) * 1000.0;
        }
        const double tailMs = double(now.toMSecsSinceEpoch()) - endMs;
        return std::max(longestMs, tailMs) / 1000.0;
    });
}
