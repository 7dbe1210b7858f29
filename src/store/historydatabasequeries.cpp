/*
 * Answers the day and range reads. Each public query runs inside guarded(), so a failure is logged
 * and gives its neutral value: a zero summary, an empty list or 0. The rows() helper binds its
 * values to ?1, ?2, … in order and collects every row through a reader. daySummarySql builds the
 * one select whose column order readDaySummary depends on. Days are matched by their exact
 * startOfDay: = for one day, >= for a range from that day on.
 */
#include "store/historydatabase.h"

#include "store/guarded.h"

#include <algorithm>
#include <string>
#include <type_traits>

// The day and range queries.

namespace
{

// The rows `sql` gives with `values` bound to ?1, ?2, …, each read by `read`.
template<typename Read, typename... Values>
auto rows(SqliteConnection &connection, const char *sql, Read read, const Values &...values)
{
    Query q = connection.query(sql);
    int index = 0;
    (q.bind(++index, values), ...);
    // The element type is whatever `read` returns for a row.
    QList<std::invoke_result_t<Read, const Query &>> result;
    while (q.next())
        result.append(read(q));
    return result;
}

// A day's record and its long breaks taken, read by readDaySummary; the
// callers add which days.
std::string daySummarySql(const char *which)
{
    // The sixth column counts the day's long breaks that were not skipped. The trailing space lets
    // the caller's clause follow directly.
    return std::string("SELECT startOfDay, breaksCompleted, breaksSkipped, activeSeconds,"
                       " pausedSeconds, (SELECT count(*) FROM BreakRecord b WHERE b.day = d.id"
                       " AND b.isLong AND b.outcomeRawValue <> 'skipped')"
                       " FROM DayRecord d ")
        + which;
}

DaySummary readDaySummary(const Query &q)
{
    // Positions follow the select in daySummarySql one for one.
    return {q.instant(0), q.integer(1), q.integer(2), q.real(3), q.real(4), q.integer(5)};
}

} // namespace

DaySummary HistoryDatabase::daySummary(qint64 dayRow)
{
    // Built once and kept for every later call.
    static const std::string sql = daySummarySql("WHERE d.id = ?1");
    const QList<DaySummary> found = rows(connection(), sql.c_str(), readDaySummary, dayRow);
    // The row id came from a lookup made just before, so no row here is an error. Throwing makes
    // guarded() log it and give the zero summary.
    if (found.isEmpty())
        throw SqliteError("day record vanished");
    return found.first();
}

DaySummary HistoryDatabase::summary(const QDateTime &day)
{
    return guarded("summary", DaySummary::zero(day), [&] {
        const std::optional<qint64> row = fetchDay(day);
        // A day with no record gives a zero summary without creating one.
        return row ? daySummary(*row) : DaySummary::zero(day);
    });
}

QList<DaySummary> HistoryDatabase::summaries(const QDateTime &since)
{
    return guarded("summaries", QList<DaySummary>(), [&] {
        // At most 366 days come back, newest first, however early `since` is.
        static const std::string sql
            = daySummarySql("WHERE d.startOfDay >= ?1 ORDER BY d.startOfDay DESC LIMIT 366");
        return rows(connection(), sql.c_str(), readDaySummary, since);
    });
}

QList<AppUsageSummary> HistoryDatabase::appUsage(const QDateTime &day, qint64 limit)
{
    return guarded("appUsage", QList<AppUsageSummary>(), [&] {
        // Equal seconds keep the order the rows were created in.
        return rows(
            connection(),
            "SELECT a.bundleIdentifier, a.displayName, a.displayID, a.activeSeconds"
            " FROM AppUsageRecord a JOIN DayRecord d ON a.day = d.id WHERE d.startOfDay = ?1"
            " ORDER BY a.activeSeconds DESC, a.id LIMIT ?2",
            [](const Query &q) {
                return AppUsageSummary {q.text(0), q.text(1), q.integer(2), q.real(3)};
            },
            day, std::max<qint64>(limit, 0));
    });
}

QList<WebsiteUsageSummary> HistoryDatabase::websiteUsage(const QDateTime &day, qint64 limit)
{
    return guarded("websiteUsage", QList<WebsiteUsageSummary>(), [&] {
        return rows(
            connection(),
            "SELECT w.domain, w.activeSeconds"
            " FROM WebsiteUsageRecord w JOIN DayRecord d ON w.day = d.id WHERE d.startOfDay = ?1"
            " ORDER BY w.activeSeconds DESC, w.id LIMIT ?2",
            [](const Query &q) {
                return WebsiteUsageSummary {q.text(0), q.real(1)};
            },
            day, std::max<qint64>(limit, 0));
    });
}

QList<AppTotal> HistoryDatabase::appTotals(const QDateTime &since)
{
    return guarded("appTotals", QList<AppTotal>(), [&] {
        // With max() as the only min/max aggregate, SQLite takes the bare
        // displayName from the row of the newest day: the latest name wins.
        return rows(
            connection(),
            "SELECT a.bundleIdentifier, a.displayName, sum(a.activeSeconds) AS seconds,"
            " count(DISTINCT a.displayID), max(d.startOfDay)"
            " FROM DayRecord d CROSS JOIN AppUsageRecord a ON a.day = d.id WHERE d.startOfDay >= ?1"
            " GROUP BY a.bundleIdentifier ORDER BY seconds DESC",
            [](const Query &q) {
                // Column 4 is not read. It is in the select only to steer which row's displayName
                // SQLite takes.
                return AppTotal {q.text(0), q.text(1), q.real(2), q.integer(3)};
            },
            since);
    });
}

QList<WebsiteTotal> HistoryDatabase::websiteTotals(const QDateTime &since)
{
    return guarded("websiteTotals", QList<WebsiteTotal>(), [&] {
        return rows(
            connection(),
            "SELECT w.domain, sum(w.activeSeconds) AS seconds, count(DISTINCT w.day)"
            " FROM DayRecord d CROSS JOIN WebsiteUsageRecord w ON w.day = d.id"
            " WHERE d.startOfDay >= ?1 GROUP BY w.domain ORDER BY seconds DESC",
            [](const Query &q) {
                return WebsiteTotal {q.text(0), q.real(1), q.integer(2)};
            },
            since);
    });
}

// Gives in seconds the longest gap in `day` between the end of one break that was not skipped and
// the start of the next, or from the last break's end to `now`. For example, a 300 s break at
// 10:00 and a 600 s break at 11:00, with now at 12:00, give gaps of 3300 s and 3000 s, so the
// result is 3300.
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
            // Overlapping breaks give a negative gap, which the 0 start value absorbs. So the
            // result is never below 0.
            longestMs = std::max(longestMs, startMs - endMs);
            endMs = startMs + q.real(1) * 1000.0;
        }
        const double tailMs = double(now.toMSecsSinceEpoch()) - endMs;
        return std::max(longestMs, tailMs) / 1000.0;
    });
}
