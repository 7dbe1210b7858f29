#include "store/historydatabase.h"

#include "store/storelog.h"

#include <QDeadlineTimer>
#include <QFileInfo>

// What waits for the history, the journal that keeps it on disk, and the
// checkpoints that bring the database file up to date.

SaveBacklog HistoryDatabase::backlog() const
{
    SaveBacklog backlog;
    backlog.waitingWrites = m_waiting.size();
    backlog.waitingBreaks = m_waiting.breaks();
    if (m_waiting.isEmpty() && isOpen())
        return backlog;
    backlog.cause = m_waiting.isEmpty() || !isOpen() ? m_notOpenCause : m_waiting.cause();
    if (backlog.cause == SaveBacklog::Cause::None)
        backlog.cause = m_lostPath ? SaveBacklog::Cause::Locked : SaveBacklog::Cause::Other;
    return backlog;
}

bool HistoryDatabase::writeWaiting(QDeadlineTimer bound)
{
    followPath();
    if (!tryOpen())
        return false;
    return m_waiting.writeAll(
        [this](const RecordWrite &write) {
            apply(write);
            landed(write);
        },
        bound);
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

bool HistoryDatabase::takesWritesNow()
{
    if (!isOpen() || !m_waiting.isEmpty())
        return false;
    return m_readOnly || m_connection->writeLockFree();
}

bool HistoryDatabase::keepJournal(bool all)
{
    const WaitingWrites::Change change = m_waiting.takeChanged();
    m_journalEventsBehind = m_journalEventsBehind || change.events;
    m_journalSecondsBehind = m_journalSecondsBehind || (change.any && !change.events);
    if (m_waiting.isEmpty()) {
        if (m_journalPath && !m_keepJournalFile)
            m_journal.remove();
        forgetTakenLines();
        m_journalPath.reset();
        m_journalEventsBehind = m_journalSecondsBehind = false;
        m_saidJournalFailed = false;
        return false;
    }
    if (!m_journalEventsBehind && !(all && m_journalSecondsBehind))
        return m_journalSecondsBehind;
    QString error;
    const std::optional<QString> kept = m_journal.save(m_waiting.all(), &error);
    if (!kept) {
        if (!m_saidJournalFailed) {
            m_saidJournalFailed = true;
            qCCritical(lcStore,
                "cannot keep the %lld waiting write(s) on disk (%s): they are lost if Farlook "
                "stops before the history takes them",
                static_cast<long long>(m_waiting.size()), qUtf8Printable(error));
        }
        return m_journalSecondsBehind;
    }
    if (m_journalEventsBehind || kept != m_journalPath) {
        qCInfo(lcStore, "kept %lld waiting write(s), %lld break(s) among them, in %s",
            static_cast<long long>(m_waiting.size()), static_cast<long long>(m_waiting.breaks()),
            qUtf8Printable(*kept));
    }
    m_journalPath = kept;
    m_saidJournalFailed = false;
    m_journalEventsBehind = m_journalSecondsBehind = false;
    return false;
}

void HistoryDatabase::forgetTakenLines()
{
    // Never waits for another program's lock: tried again after a later job.
    if (!m_journalLinesTaken || m_readOnly || !isOpen() || !m_connection->writeLockFree())
        return;
    // Only once no journal is left that could be read again.
    for (const QString &place : m_journal.places()) {
        if (QFileInfo(place).exists() || QFileInfo(place).isSymLink())
            return;
    }
    try {
        m_connection->execute("DELETE FROM JournalLineTaken");
        m_journalLinesTaken = false;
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
    if (m_waiting.isEmpty()) {
        keepJournal(true);
        return;
    }
    const qsizetype writes = m_waiting.size();
    const qsizetype breaks = m_waiting.breaks();
    keepJournal(true);
    if (m_journalPath && !m_journalSecondsBehind && !m_journalEventsBehind) {
        qCWarning(lcStore,
            "%lld write(s) still wait at quit, %lld break(s) among them: kept in %s, the next "
            "start writes them",
            static_cast<long long>(writes), static_cast<long long>(breaks),
            qUtf8Printable(*m_journalPath));
    } else {
        qCCritical(lcStore,
            "%lld write(s) still wait at quit, %lld break(s) among them, and nothing can be "
            "written: they are lost",
            static_cast<long long>(writes), static_cast<long long>(breaks));
    }
}

void HistoryDatabase::checkpoint(bool due)
{
    if (!isOpen() || m_readOnly || !(m_checkpointWanted || (due && !m_sinceCheckpoint.isEmpty())))
        return;
    m_checkpointWanted = false;
    try {
        if (m_connection->checkpointPassive()) {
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

void HistoryDatabase::landed(const RecordWrite &write)
{
    m_sinceCheckpoint.add(write);
    m_sinceCheckpoint.takeChanged();
    if (std::holds_alternative<BreakWrite>(write) || std::holds_alternative<PauseWrite>(write))
        m_checkpointWanted = true;
}

void HistoryDatabase::apply(const RecordWrite &write)
{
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
