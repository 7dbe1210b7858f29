/*
 * Holds writes the database could not take yet in m_waiting, writes them once it opens, and
 * mirrors them in a journal on disk so they outlast a quit. writeWaiting runs each waiting write
 * through apply and landed in order until done or until its deadline. keepJournal saves the
 * journal when events are behind, or when asked for all, and removes it once nothing waits.
 * forgetTakenLines then clears the claimed journal ids, checkpoint moves committed writes into the
 * database file, and finish does a last bounded drain and reports what is kept or lost at quit.
 */
#include "store/historydatabase.h"

#include "platform/plainfile.h"
#include "store/storelog.h"

#include <QDeadlineTimer>
#include <QFileInfo>

// What waits for the history, the journal that keeps it on disk, and the
// checkpoints that bring the database file up to date.

SaveBacklog HistoryDatabase::backlog() const
{
    // When nothing waits and the database is open, the counts are zero and the cause stays at its
    // default.
    SaveBacklog backlog;
    backlog.waitingWrites = m_waiting.size();
    backlog.waitingBreaks = m_waiting.breaks();
    if (m_waiting.isEmpty() && isOpen())
        return backlog;
    // With nothing waiting or the database closed, the reason it is not open is the cause;
    // otherwise the waiting writes give their own.
    backlog.cause = m_waiting.isEmpty() || !isOpen() ? m_notOpenCause : m_waiting.cause();
    // The cause is never None: a lost path reads as Locked, anything else as Other.
    if (backlog.cause == SaveBacklog::Cause::None)
        backlog.cause = m_lostPath ? SaveBacklog::Cause::Locked : SaveBacklog::Cause::Other;
    return backlog;
}

bool HistoryDatabase::writeWaiting(QDeadlineTimer bound)
{
    // Cleared first, so stepping is set only by this run stopping at its deadline.
    m_state.stepping = false;
    followPath();
    if (!tryOpen())
        return false;
    const WaitingWrites::Outcome outcome = m_waiting.writeAll(
        [this](const RecordWrite &write) {
            // Reset for each write so the callback's answer reflects only this write: false when
            // it was found already recorded.
            m_lastWriteHeld = false;
            apply(write);
            landed(write);
            return !m_lastWriteHeld;
        },
        bound);
    // Stepping lets goesPastBacklog send later writes straight to the database while this backlog
    // is drained.
    m_state.stepping = outcome == WaitingWrites::Outcome::StoppedAtBound;
    return outcome == WaitingWrites::Outcome::AllWritten;
}

void HistoryDatabase::writeWaitingOrThrow()
{
    if (!writeWaiting()) {
        if (!isOpen())
            connection();
        throw SqliteTransient(std::string("the history is ") + causeWord(m_waiting.cause())
                + "; earlier writes still wait",
            m_waiting.cause());
    }
}

bool HistoryDatabase::goesPastBacklog(const RecordWrite &write)
{
    // Events never skip the backlog, and the database lock must be free right now.
    return m_state.stepping && !isEvent(write) && isOpen() && m_connection->writeLockFree();
}

bool HistoryDatabase::takesWritesNow()
{
    if (!isOpen() || !m_waiting.isEmpty())
        return false;
    // A read-only database answers yes without checking the lock.
    return m_readOnly || m_connection->writeLockFree();
}

// Returns true only when seconds are behind and were left unsaved. Events are saved at once;
// seconds only when all is true. For example, new seconds with no lag set the lag to Seconds, and
// keepJournal(false) returns true without writing.
bool HistoryDatabase::keepJournal(bool all)
{
    const WaitingWrites::Change change = m_waiting.takeChanged();
    if (change.events)
        m_state.lag = WaitingState::Lag::Events;
    else if (change.any && m_state.lag == WaitingState::Lag::None)
        m_state.lag = WaitingState::Lag::Seconds;
    m_state.unkeptWrites += change.writes;
    m_state.unkeptBreaks += change.breaks;
    // Nothing waits: the journal goes unless it must stay for a later run, and every counter
    // starts again.
    if (m_waiting.isEmpty()) {
        if (m_state.journal && !m_state.journalStaysForLaterRun)
            m_journal.remove();
        forgetTakenLines();
        m_state.journal.reset();
        m_state.lag = WaitingState::Lag::None;
        m_state.unkeptWrites = m_state.unkeptBreaks = 0;
        m_state.saidCannotKeep = false;
        return false;
    }
    if (m_state.journal
        && (PlainFile::whatElseIsAt(m_state.journal->path)
            || FileIdentity::of(m_state.journal->path) != m_state.journal->file)) {
        // Removed, or replaced (by a link, say) since it was kept: nothing
        // of it is on disk now. (A new folder or link may reuse the inode
        // number of the file removed before it.)
        qCWarning(lcStore,
            "the journal of waiting writes at %s was removed or replaced: kept again",
            qUtf8Printable(m_state.journal->path));
        m_state.journal.reset();
        m_state.lag = WaitingState::Lag::Events;
        // Nothing on disk holds them now, so every waiting write counts as unkept.
        m_state.unkeptWrites = m_waiting.size();
        m_state.unkeptBreaks = m_waiting.breaks();
    }
    const bool secondsBehind = m_state.lag == WaitingState::Lag::Seconds;
    if (m_state.lag == WaitingState::Lag::None || (secondsBehind && !all))
        return secondsBehind;
    QString error;
    const std::optional<QString> kept = m_journal.save(m_waiting.all(), &error);
    if (!kept) {
        // Logged once per run of failures, and again whenever new events arrive.
        if (!m_state.saidCannotKeep || change.events) {
            m_state.saidCannotKeep = true;
            qCCritical(lcStore,
                "cannot keep the %lld waiting write(s), %lld break(s) among them, on disk (%s): "
                "%lld of them, %lld break(s) among them, are lost if Farlook stops before the "
                "history takes them",
                static_cast<long long>(m_waiting.size()),
                static_cast<long long>(m_waiting.breaks()), qUtf8Printable(error),
                static_cast<long long>(unkept().writes), static_cast<long long>(unkept().breaks));
        }
        return secondsBehind;
    }
    // Logged when events were saved, when this is the first journal, or when its path changed.
    if (m_state.lag == WaitingState::Lag::Events || !m_state.journal
        || *kept != m_state.journal->path) {
        qCInfo(lcStore, "kept %lld waiting write(s), %lld break(s) among them, in %s",
            static_cast<long long>(m_waiting.size()), static_cast<long long>(m_waiting.breaks()),
            qUtf8Printable(*kept));
    }
    // The file's identity is kept so the next call can tell whether it was removed or replaced.
    m_state.journal = WaitingState::Kept {*kept, FileIdentity::of(*kept)};
    m_state.lag = WaitingState::Lag::None;
    m_state.unkeptWrites = m_state.unkeptBreaks = 0;
    m_state.saidCannotKeep = false;
    return false;
}

// Clamped because drained writes leave the front; for example, 3 came since the save and only 2
// still wait, so 2 are unkept.
HistoryDatabase::Unkept HistoryDatabase::unkept() const
{
    // Writes leave from the front and come at the back, so those that came
    // since the journal was kept are the last ones.
    if (!m_state.journal)
        return {m_waiting.size(), m_waiting.breaks()};
    return {std::min(m_state.unkeptWrites, m_waiting.size()),
        std::min(m_state.unkeptBreaks, m_waiting.breaks())};
}

void HistoryDatabase::forgetTakenLines()
{
    // Never waits for another program's lock: tried again after a later job.
    if (!m_state.lineNumbersHeld || m_readOnly || !isOpen() || !m_connection->writeLockFree())
        return;
    // Only once no journal is left that could be read again.
    for (const QString &place : m_journal.places()) {
        // isSymLink is checked too because exists() follows the link, and a dangling link reports
        // false.
        if (QFileInfo(place).exists() || QFileInfo(place).isSymLink())
            return;
    }
    try {
        // On failure lineNumbersHeld stays set, so the clear is tried again later.
        m_connection->execute("DELETE FROM JournalLineTaken");
        m_state.lineNumbersHeld = false;
    } catch (const std::exception &error) {
        qCDebug(lcStore, "forgetting the journal's lines put off: %s", error.what());
    }
}

void HistoryDatabase::finish(int boundMs)
{
    // A long backlog (a large journal) or a lock another program holds
    // stays in the journal for the next start rather than hold the quit.
    if (!m_waiting.isEmpty() && tryOpen() && !m_readOnly && m_connection->writeLockFree())
        writeWaiting(QDeadlineTimer(boundMs));
    // With nothing waiting, keepJournal(true) removes the journal and resets the counts.
    if (m_waiting.isEmpty()) {
        keepJournal(true);
        return;
    }
    keepJournal(true);
    const qsizetype writes = m_waiting.size();
    const qsizetype breaks = m_waiting.breaks();
    const Unkept lost = unkept();
    if (m_state.journalHoldsAll()) {
        qCWarning(lcStore,
            "%lld write(s) still wait at quit, %lld break(s) among them: kept in %s, the next "
            "start writes them",
            static_cast<long long>(writes), static_cast<long long>(breaks),
            qUtf8Printable(m_state.journal->path));
    } else if (lost.writes < writes) {
        qCCritical(lcStore,
            "%lld write(s) still wait at quit, %lld break(s) among them, and the journal cannot "
            "be kept: %s holds %lld of them, %lld break(s) among them, as kept earlier, for the "
            "next start; the other %lld, %lld break(s) among them, and any seconds added since "
            "are lost",
            static_cast<long long>(writes), static_cast<long long>(breaks),
            qUtf8Printable(m_state.journal->path), static_cast<long long>(writes - lost.writes),
            static_cast<long long>(breaks - lost.breaks), static_cast<long long>(lost.writes),
            static_cast<long long>(lost.breaks));
    } else {
        qCCritical(lcStore,
            "%lld write(s) still wait at quit, %lld break(s) among them, and nothing can be "
            "written: they are lost",
            static_cast<long long>(writes), static_cast<long long>(breaks));
    }
}

void HistoryDatabase::checkpoint(bool due)
{
    // Runs when a break or pause asked for one, or when due and anything landed since the last
    // checkpoint.
    if (!isOpen() || m_readOnly || !(m_checkpointWanted || (due && !m_sinceCheckpoint.isEmpty())))
        return;
    // Cleared before the attempt, so after a failure the next try waits for another break, pause
    // or due call.
    m_checkpointWanted = false;
    try {
        if (m_connection->checkpointPassive()) {
            // Emptied only when the passive checkpoint reports success; otherwise those writes
            // still count as since the last one.
            m_sinceCheckpoint.takeAll();
            if (m_checkpointWaitsForRoom) {
                m_checkpointWaitsForRoom = false;
                qCInfo(lcStore,
                    "history has room again: the database file holds every committed write");
            }
        }
    } catch (const SqliteFull &error) {
        // The writes are safe in the log, which grows until it cannot:
        // then they wait as well. Tried again after the next break, or
        // within minutes.
        if (!m_checkpointWaitsForRoom) {
            m_checkpointWaitsForRoom = true;
            qCWarning(lcStore,
                "history full (%s): committed writes stay in its log until the database file "
                "has room",
                error.what());
        }
    } catch (const std::exception &error) {
        qCDebug(lcStore, "checkpoint put off: %s", error.what());
    }
}

// Every landed write is counted toward the next due checkpoint; a break or a pause asks for one at
// once.
void HistoryDatabase::landed(const RecordWrite &write)
{
    m_sinceCheckpoint.add(write);
    m_sinceCheckpoint.takeChanged();
    if (std::holds_alternative<BreakWrite>(write) || std::holds_alternative<PauseWrite>(write))
        m_checkpointWanted = true;
}

void HistoryDatabase::apply(const RecordWrite &write)
{
    // The summary writeBreak returns is dropped here; a write of no listed kind does nothing.
    if (const auto *w = std::get_if<BreakWrite>(&write))
        writeBreak(*w);
    else if (const auto *w = std::get_if<PauseWrite>(&write))
        writePause(*w);
    else if (const auto *w = std::get_if<ActiveTimeWrite>(&write))
        writeActiveTime(*w);
    else if (const auto *w = std::get_if<WebsiteTimeWrite>(&write))
        writeWebsiteTime(*w);
    else if (const auto *w = std::get_if<TaskChangeWrite>(&write))
        writeTaskChange(*w);
}
