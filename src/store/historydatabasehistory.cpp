// HistoryDatabase: the history list, its export, pruning and the wipe.
#include "store/historydatabase.h"

#include "store/guarded.h"
#include "store/historycsv.h"
#include "store/sqliteconnection.h"

#include <limits>

namespace
{

// The platform's default description of an instant, e.g. "2025-01-31 23:00:00 +0000".
QString logInstant(const QDateTime &instant)
{
    // Converts to UTC before formatting, so the appended " +0000" always tells the truth. For
    // example, a local midnight one hour east of UTC logs as 23:00:00 of the day before.
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        + QStringLiteral(" +0000");
}

} // namespace

// Reading below goes by column position. So the pause half pads the columns a break has and a
// pause lacks (isLong 0, title NULL, displayCount 0) to keep both halves the same width. Column 0
// tells the halves apart: 0 for a break, 1 for a pause.
QList<HistoryEntry> HistoryDatabase::fetchHistory(const QDateTime &since, qint64 limit)
{
    // Newest first; equal starts keep the order of the day's rows, its breaks
    // before its pauses, each in the order they were recorded.
    Query q = connection().query(
        "SELECT 0 AS source, b.id, b.startedAt, b.actualSeconds, b.isLong, b.outcomeRawValue,"
        "  b.creditedTaskTitle, b.displayCount, b.day"
        " FROM BreakRecord b JOIN DayRecord d ON b.day = d.id WHERE d.startOfDay >= ?1"
        " UNION ALL"
        " SELECT 1, p.id, p.startedAt, p.seconds, 0, p.kindRawValue, NULL, 0, p.day"
        " FROM PauseRecord p JOIN DayRecord d ON p.day = d.id WHERE d.startOfDay >= ?1"
        " ORDER BY 3 DESC, 9, 1, 2 LIMIT ?2");
    // SQLite reads a negative LIMIT as no limit at all, so a negative `limit` is raised to 0 and
    // gives no rows.
    q.bind(1, since).bind(2, std::max<qint64>(limit, 0));
    QList<HistoryEntry> entries;
    // Capped so the export's unbounded limit does not reserve a huge list up front.
    entries.reserve(std::min<qint64>(limit, 4096));
    while (q.next()) {
        HistoryEntry entry;
        const bool isBreak = q.integer(0) == 0;
        // Breaks and pauses come from separate tables whose ids can coincide, so the prefix keeps
        // entry ids distinct. For example, break 7 becomes "b-7" and pause 7 becomes "p-7".
        entry.id = (isBreak ? QStringLiteral("b-") : QStringLiteral("p-"))
            + QString::number(q.integer(1));
        entry.startedAt = q.instant(2);
        const QString raw = q.text(5);
        if (isBreak) {
            // Any outcome text but "skipped" reads as completed.
            if (breakOutcomeFromRawValue(raw) == BreakOutcome::skipped) {
                // A skipped break carries no seconds and no long flag.
                entry.kind = HistoryEntry::Skipped {};
            } else {
                entry.kind = HistoryEntry::Completed {q.integer(4) != 0};
                entry.seconds = q.real(3);
            }
            // A NULL title stays none rather than becoming an empty string.
            entry.taskTitle = q.optionalText(6);
            entry.displayCount = q.integer(7);
        } else {
            // A kind text naming no case reads as manual.
            entry.kind
                = HistoryEntry::Paused {pauseReasonFromRawValue(raw).value_or(PauseReason::manual)};
            entry.seconds = q.real(3);
        }
        entries.append(std::move(entry));
    }
    return entries;
}

// A failed read is logged and gives an empty list.
QList<HistoryEntry> HistoryDatabase::history(const QDateTime &since, qint64 limit)
{
    return guarded("history", QList<HistoryEntry>(), [&] { return fetchHistory(since, limit); });
}

// Logs under the same operation name as history(). A failure gives none rather than an empty
// export.
std::optional<QString> HistoryDatabase::historyCSV(const QDateTime &since)
{
    return guarded("history", std::optional<QString>(), [&] {
        return std::optional<QString>(
            HistoryCSV::text(fetchHistory(since, std::numeric_limits<qint64>::max())));
    });
}

std::optional<QDateTime> HistoryDatabase::newestDayBefore(const QDateTime &day)
{
    return guarded("newestDayBefore", std::optional<QDateTime>(), [&] {
        Query q = connection().query("SELECT max(startOfDay) FROM DayRecord WHERE startOfDay < ?1");
        q.bind(1, day);
        // max() over no rows still yields one row holding NULL, which optionalInstant turns into
        // none.
        return q.next() ? q.optionalInstant(0) : std::nullopt;
    });
}

qint64 HistoryDatabase::pruneHistory(const QDateTime &before)
{
    // Being a guarded write, this first writes what waits. On a read-only history it gives 0
    // without trying.
    return guardedWrite("pruneHistory", qint64(0), [&] {
        Transaction transaction(connection());
        connection().query("DELETE FROM DayRecord WHERE startOfDay < ?1").bind(1, before).run();
        // Read inside the transaction, straight after the DELETE, so it counts only the day
        // records that statement removed.
        const qint64 deleted = connection().changes();
        transaction.commit();
        if (deleted > 0) {
            qCInfo(lcStore, "pruned %lld day record(s) before %s", deleted,
                qUtf8Printable(logInstant(before)));
        }
        return deleted;
    });
}

std::optional<qint64> HistoryDatabase::deleteAllHistory()
{
    // Logs the count even when it is zero. A failure gives none, so the caller can tell it from an
    // empty history.
    return guardedWrite("deleteAllHistory", std::optional<qint64>(), [&] {
        Transaction transaction(connection());
        connection().query("DELETE FROM DayRecord").run();
        const qint64 deleted = connection().changes();
        transaction.commit();
        qCInfo(lcStore, "deleted all history: %lld day record(s)", deleted);
        return std::optional<qint64>(deleted);
    });
}

qint64 HistoryDatabase::deleteEmptyDaysAfter(const QDateTime &day)
{
    return guardedWrite("deleteEmptyDaysAfter", qint64(0), [&] {
        Transaction transaction(connection());
        // The comparison is strict, so `day` itself is never removed. A day goes only when all
        // four counters are zero and no break, pause, app or website row points at it.
        connection()
            .query("DELETE FROM DayRecord AS d WHERE d.startOfDay > ?1"
                   " AND d.breaksCompleted = 0 AND d.breaksSkipped = 0"
                   " AND d.activeSeconds = 0 AND d.pausedSeconds = 0"
                   " AND NOT EXISTS (SELECT 1 FROM BreakRecord WHERE day = d.id)"
                   " AND NOT EXISTS (SELECT 1 FROM PauseRecord WHERE day = d.id)"
                   " AND NOT EXISTS (SELECT 1 FROM AppUsageRecord WHERE day = d.id)"
                   " AND NOT EXISTS (SELECT 1 FROM WebsiteUsageRecord WHERE day = d.id)")
            .bind(1, day)
            .run();
        const qint64 deleted = connection().changes();
        transaction.commit();
        if (deleted > 0)
            qCInfo(lcStore, "removed %lld empty day record(s) dated after %s", deleted,
                qUtf8Printable(logInstant(day)));
        return deleted;
    });
}
