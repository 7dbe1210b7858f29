/*
 * Records breaks, pauses, app time and website time against per-day rows, each write in its own
 * transaction. The public record and add methods drop empty input, build a write struct and hand
 * it to recordWrite. The write methods find or create the day row, ask alreadyRecorded whether the
 * write is already in, and only then insert the detail row and raise the day's totals.
 * alreadyRecorded also sets m_lastWriteHeld when it finds a write already in, so whoever runs a
 * write can tell it was skipped.
 */
#include "store/historydatabase.h"

// The record writes and the day records they share.

namespace
{

// A break or a pause of a journal line without a journalID is taken as
// written when one of the same start is held on its day.
constexpr const char *heldBreak
    = "SELECT count(*) FROM BreakRecord WHERE day = ?1 AND startedAt = ?2";
constexpr const char *heldPause
    = "SELECT count(*) FROM PauseRecord WHERE day = ?1 AND startedAt = ?2";

} // namespace

// A non-zero journalID is checked by claiming it in JournalLineTaken. A zero journalID skips that
// claim and relies only on heldQuery. Returns true when the write must be skipped.
bool HistoryDatabase::alreadyRecorded(
    qint64 journalID, const char *heldQuery, qint64 day, const QDateTime &startedAt)
{
    if (journalID != 0) {
        connection()
            .query("INSERT OR IGNORE INTO JournalLineTaken (id) VALUES (?1)")
            .bind(1, journalID)
            .run();
        // No row changed means the id was already claimed, so this journal line was written before
        // and is skipped.
        if (connection().changes() == 0) {
            m_lastWriteHeld = true;
            return true;
        }
        // Marks JournalLineTaken as holding ids, so forgetTakenLines knows there is something to
        // clear later.
        m_state.lineNumbersHeld = true;
    }
    // With a null query and a zero journalID nothing is checked at all, and the write always goes
    // ahead.
    if (!heldQuery)
        return false;
    Query held = connection().query(heldQuery);
    held.bind(1, day).bind(2, startedAt);
    // The count covers rows with the same day and start; for example, one earlier break at 10:00
    // on that day gives 1, so the write is held.
    const bool isHeld = held.next() && held.integer(0) > 0;
    // ORed in so a true set earlier for this write is not turned back to false.
    m_lastWriteHeld = m_lastWriteHeld || isHeld;
    return isHeld;
}

// Matches startOfDay exactly; none when that day has no row yet.
std::optional<qint64> HistoryDatabase::fetchDay(const QDateTime &day)
{
    Query q = connection().query("SELECT id FROM DayRecord WHERE startOfDay = ?1");
    q.bind(1, day);
    if (!q.next())
        return std::nullopt;
    return q.integer(0);
}

// The callers here run this inside their open transaction, so the lookup and the insert are not
// split by another write; lastInsertRowId is the new row's id.
qint64 HistoryDatabase::fetchOrCreateDay(const QDateTime &day)
{
    if (const std::optional<qint64> existing = fetchDay(day))
        return *existing;
    connection().query("INSERT INTO DayRecord (startOfDay) VALUES (?1)").bind(1, day).run();
    return connection().lastInsertRowId();
}

DaySummary HistoryDatabase::recordBreak(const QDateTime &startedAt, double plannedSeconds,
    double actualSeconds, bool isLong, BreakOutcome outcome, qint64 displayCount,
    const std::optional<QString> &creditedTaskTitle, const QDateTime &dayStart)
{
    const BreakWrite write {startedAt, plannedSeconds, actualSeconds, isLong, outcome, displayCount,
        creditedTaskTitle, dayStart};
    // recordWrite gets a zero summary of the day and a callback that writes the break at once and
    // returns the day's summary from the database.
    return recordWrite(write, DaySummary::zero(dayStart), [&] { return writeBreak(write); });
}

void HistoryDatabase::recordPause(
    const QDateTime &startedAt, double seconds, PauseReason kind, const QDateTime &dayStart)
{
    // Written as !(seconds > 0) so NaN is dropped along with zero and negative values.
    if (!(seconds > 0))
        return;
    recordWrite(PauseWrite {startedAt, seconds, kind, dayStart});
}

void HistoryDatabase::addActiveTime(double seconds, const std::optional<QString> &bundleIdentifier,
    const std::optional<QString> &displayName, qint64 displayID, const QDateTime &dayStart)
{
    if (!(seconds > 0))
        return;
    recordWrite(ActiveTimeWrite {seconds, bundleIdentifier, displayName, displayID, dayStart});
}

void HistoryDatabase::addWebsiteTime(
    double seconds, const QString &domain, const QDateTime &dayStart)
{
    // An empty domain is dropped as well as zero, negative or NaN seconds.
    if (!(seconds > 0) || domain.isEmpty())
        return;
    recordWrite(WebsiteTimeWrite {seconds, domain, dayStart});
}

DaySummary HistoryDatabase::writeBreak(const BreakWrite &write)
{
    Transaction transaction(connection());
    const qint64 day = fetchOrCreateDay(write.dayStart);
    // The day is found before the check because the held query is per day; only replayed writes
    // use the start-time fallback.
    if (alreadyRecorded(
            write.journalID, write.replayed ? heldBreak : nullptr, day, write.startedAt))
        return daySummary(day);
    connection()
        .query("INSERT INTO BreakRecord (startedAt, plannedSeconds, actualSeconds, isLong,"
               " outcomeRawValue, displayCount, creditedTaskTitle, day)"
               " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
        .bind(1, write.startedAt)
        .bind(2, write.plannedSeconds)
        .bind(3, write.actualSeconds)
        .bind(4, write.isLong)
        .bind(5, rawValue(write.outcome))
        .bind(6, write.displayCount)
        .bind(7, write.creditedTaskTitle)
        .bind(8, day)
        .run();
    // Only a skipped outcome raises breaksSkipped; every other outcome counts as completed.
    const char *raiseCounter = write.outcome == BreakOutcome::skipped
        ? "UPDATE DayRecord SET breaksSkipped = breaksSkipped + 1 WHERE id = ?1"
        : "UPDATE DayRecord SET breaksCompleted = breaksCompleted + 1 WHERE id = ?1";
    connection().query(raiseCounter).bind(1, day).run();
    // Read before commit but inside the transaction, so the summary already counts this break.
    const DaySummary result = daySummary(day);
    transaction.commit();
    return result;
}

void HistoryDatabase::writePause(const PauseWrite &write)
{
    Transaction transaction(connection());
    const qint64 day = fetchOrCreateDay(write.dayStart);
    if (alreadyRecorded(
            write.journalID, write.replayed ? heldPause : nullptr, day, write.startedAt))
        return;
    connection()
        .query("INSERT INTO PauseRecord (startedAt, seconds, kindRawValue, day)"
               " VALUES (?1, ?2, ?3, ?4)")
        .bind(1, write.startedAt)
        .bind(2, write.seconds)
        .bind(3, rawValue(write.kind))
        .bind(4, day)
        .run();
    // pausedSeconds accumulates, e.g. 120 then 60 seconds gives 180 on the day.
    connection()
        .query("UPDATE DayRecord SET pausedSeconds = pausedSeconds + ?2 WHERE id = ?1")
        .bind(1, day)
        .bind(2, write.seconds)
        .run();
    transaction.commit();
}

void HistoryDatabase::writeActiveTime(const ActiveTimeWrite &write)
{
    Transaction transaction(connection());
    // Only the journalID is checked here; it comes before the day lookup, so a skipped write
    // creates no day row.
    if (alreadyRecorded(write.journalID))
        return;
    const qint64 day = fetchOrCreateDay(write.dayStart);
    connection()
        .query("UPDATE DayRecord SET activeSeconds = activeSeconds + ?2 WHERE id = ?1")
        .bind(1, day)
        .bind(2, write.seconds)
        .run();
    // Without a bundle identifier only the day total grows. With one, the upsert adds seconds,
    // e.g. 30 then 45 for the same day, app and display gives 75.
    if (write.bundleIdentifier) {
        // A row keeps the name it was created with; without one, the
        // identifier stands in so the row is never nameless.
        connection()
            .query("INSERT INTO AppUsageRecord (bundleIdentifier, displayName, displayID,"
                   " activeSeconds, day) VALUES (?1, ?2, ?3, ?4, ?5)"
                   " ON CONFLICT (day, bundleIdentifier, displayID)"
                   " DO UPDATE SET activeSeconds = activeSeconds + excluded.activeSeconds")
            .bind(1, *write.bundleIdentifier)
            .bind(2, write.displayName.value_or(*write.bundleIdentifier))
            .bind(3, write.displayID)
            .bind(4, write.seconds)
            .bind(5, day)
            .run();
    }
    transaction.commit();
}

void HistoryDatabase::writeWebsiteTime(const WebsiteTimeWrite &write)
{
    Transaction transaction(connection());
    if (alreadyRecorded(write.journalID))
        return;
    const qint64 day = fetchOrCreateDay(write.dayStart);
    // One row per day and domain; a second write for the same pair adds its seconds to the row.
    connection()
        .query("INSERT INTO WebsiteUsageRecord (domain, activeSeconds, day) VALUES (?1, ?2, ?3)"
               " ON CONFLICT (day, domain)"
               " DO UPDATE SET activeSeconds = activeSeconds + excluded.activeSeconds")
        .bind(1, write.domain)
        .bind(2, write.seconds)
        .bind(3, day)
        .run();
    transaction.commit();
}
