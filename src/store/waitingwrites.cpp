/*
 * Keeps, in order, the record writes the history could not take yet, and writes them through an
 * apply function the caller gives. add() starts a spell of waiting with its first write and logs
 * the cause. append() merges seconds of the same sum key into the one waiting write of that key,
 * found through m_sums as list iterators, and counts breaks and events. writeAll() tries writes
 * from the front until one is blocked or the bound passes. m_changed gathers what changed until
 * takeChanged() hands it out and clears it.
 */
#include "store/waitingwrites.h"

#include "store/sqliteconnection.h"
#include "store/storelog.h"

namespace
{

void addSeconds(RecordWrite &into, const RecordWrite &from)
{
    // Called only for two writes of the same sum key, and each key kind belongs to one
    // alternative, so both writes hold the same type.
    if (auto *time = std::get_if<ActiveTimeWrite>(&into))
        time->seconds += std::get<ActiveTimeWrite>(from).seconds;
    else if (auto *time = std::get_if<WebsiteTimeWrite>(&into))
        time->seconds += std::get<WebsiteTimeWrite>(from).seconds;
}

} // namespace

const char *causeWord(SaveBacklog::Cause cause)
{
    switch (cause) {
    case SaveBacklog::Cause::DiskFull:
        return "full";
    case SaveBacklog::Cause::Locked:
        return "locked";
    case SaveBacklog::Cause::FolderMissing:
        return "missing";
    case SaveBacklog::Cause::ReadOnly:
        return "read-only";
    case SaveBacklog::Cause::None:
    case SaveBacklog::Cause::Other:
        break;
    }
    // None and Other share the generic word.
    return "unavailable";
}

WaitingWrites::WaitingWrites(bool quiet)
    : m_quiet(quiet)
{
}

WaitingWrites::Change WaitingWrites::takeChanged()
{
    // Hands out the gathered change and starts an empty one in the same step.
    return std::exchange(m_changed, Change());
}

void WaitingWrites::countIn(const RecordWrite &write, int sign)
{
    // sign is +1 on adding and -1 on removing; only additions are reported as changes.
    if (std::holds_alternative<BreakWrite>(write))
        m_breaks += sign;
    if (isEvent(write))
        m_events += sign;
    if (sign > 0) {
        m_changed.any = true;
        m_changed.events = m_changed.events || isEvent(write);
        ++m_changed.writes;
        m_changed.breaks += std::holds_alternative<BreakWrite>(write) ? 1 : 0;
    }
}

void WaitingWrites::startSpell(const RecordWrite &write, const SqliteTransient *cause)
{
    // A spell runs from the first waiting write until none waits; these counters feed the line
    // sayAllWritten() logs.
    m_writtenThisSpell = 0;
    m_heldThisSpell = 0;
    // With no transient cause given, the cause counts as Other.
    m_cause = cause ? cause->cause() : SaveBacklog::Cause::Other;
    if (m_quiet)
        return;
    const char *reason = cause ? cause->what() : "";
    const char *operation = operationName(write);
    switch (m_cause) {
    case SaveBacklog::Cause::DiskFull:
        qCWarning(lcStore, "history full (%s): %s and every later write wait until there is room",
            reason, operation);
        break;
    case SaveBacklog::Cause::Locked:
        qCWarning(lcStore, "history locked (%s): %s and every later write wait until it frees",
            reason, operation);
        break;
    case SaveBacklog::Cause::FolderMissing:
        qCWarning(lcStore,
            "history folder missing (%s): %s and every later write wait until it is back", reason,
            operation);
        break;
    default:
        qCWarning(lcStore, "history %s (%s): %s and every later write wait until it can be written",
            causeWord(m_cause), reason, operation);
        break;
    }
}

void WaitingWrites::add(const RecordWrite &write, const SqliteTransient *cause)
{
    // Only the first write of a spell logs its cause; later ones join without a line.
    if (m_writes.empty())
        startSpell(write, cause);
    append(write);
}

void WaitingWrites::append(RecordWrite write, bool mergeable)
{
    // A write keeps a number it already carries, such as one read back from the journal, and gets
    // a new one otherwise.
    if (journalID(write) == 0)
        setJournalID(write, newJournalID());
    const QString key = mergeable ? sumKey(write) : QString();
    if (!key.isEmpty()) {
        if (const auto found = m_sums.constFind(key); found != m_sums.cend()) {
            // Merging grows the earlier write's seconds in place and adds no write or count,
            // though it still marks a change. For example, 30 s and then 12 s for the same app,
            // display and day wait as one write of 42 s.
            addSeconds(**found, write);
            m_changed.any = true;
            return;
        }
    }
    m_writes.push_back(write);
    if (!key.isEmpty())
        m_sums.insert(key, std::prev(m_writes.end()));
    countIn(write, 1);
}

bool WaitingWrites::isSumOf(std::list<RecordWrite>::iterator write) const
{
    // A write is the sum of its key only when the map points at this very element; an unmerged
    // write of the same key is not.
    const auto found = m_sums.constFind(sumKey(*write));
    return found != m_sums.cend() && *found == write;
}

void WaitingWrites::prepend(const QList<RecordWrite> &earlier)
{
    if (earlier.isEmpty())
        return;
    struct Later {
        RecordWrite write;
        bool mergeable;
    };
    QList<Later> later;
    // Which later writes were merge targets is noted before the list is rebuilt, so they can
    // become targets again.
    for (auto it = m_writes.begin(); it != m_writes.end(); ++it)
        later.append({*it, isSumOf(it)});
    m_writes.clear();
    m_sums.clear();
    m_breaks = 0;
    m_events = 0;
    // Earlier writes are appended without merging, so each stays its own write.
    for (const RecordWrite &write : earlier)
        append(write, false);
    // The later ones came before: only the earlier ones are a change.
    const Change added = m_changed;
    for (const Later &write : later)
        append(write.write, write.mergeable);
    // Keeps the change as it stood after the earlier writes, dropping what re-adding the later
    // ones counted.
    m_changed = added;
}

WaitingWrites::Outcome WaitingWrites::writeAll(const Apply &apply, QDeadlineTimer bound)
{
    for (qint64 tried = 0; !m_writes.empty(); ++tried) {
        // Each call tries at least one write, even when the bound has already passed.
        if (tried > 0 && bound.hasExpired())
            return Outcome::StoppedAtBound;
        const RecordWrite &next = m_writes.front();
        try {
            // apply() returns false when the history held the write already; either way the write
            // is done and leaves the list.
            if (apply(next))
                ++m_writtenThisSpell;
            else
                ++m_heldThisSpell;
        } catch (const SqliteTransient &error) {
            // Only a change of cause is logged and marked; the blocked write stays at the front
            // for the next call.
            if (error.cause() != m_cause && !m_quiet) {
                qCWarning(lcStore, "history now %s (%s): %lld write(s) wait",
                    causeWord(error.cause()), error.what(), static_cast<long long>(size()));
            }
            if (error.cause() != m_cause)
                m_changed.any = true;
            m_cause = error.cause();
            return Outcome::Blocked;
        } catch (const std::exception &error) {
            qCCritical(lcStore, "%s failed: %s", operationName(next), error.what());
        }
        // The key's entry is removed only when it points at this element, so no entry is left
        // pointing into the popped node.
        if (isSumOf(m_writes.begin()))
            m_sums.remove(sumKey(next));
        countIn(next, -1);
        m_writes.pop_front();
        if (m_writes.empty() && !m_quiet)
            sayAllWritten();
    }
    return Outcome::AllWritten;
}

void WaitingWrites::sayAllWritten()
{
    // With cause None, the line needs no lead-in.
    const char *spell = m_cause == SaveBacklog::Cause::DiskFull ? "history has room again: "
        : m_cause == SaveBacklog::Cause::None                   ? ""
                                                                : "history free again: ";
    if (m_heldThisSpell == 0) {
        qCInfo(lcStore, "%swrote %lld waiting write(s)", spell,
            static_cast<long long>(m_writtenThisSpell));
    } else {
        qCInfo(lcStore,
            "%swrote %lld waiting write(s); %lld more the history held already (a journal read "
            "again)",
            spell, static_cast<long long>(m_writtenThisSpell),
            static_cast<long long>(m_heldThisSpell));
    }
    m_writtenThisSpell = 0;
    m_heldThisSpell = 0;
    m_cause = SaveBacklog::Cause::None;
}

QList<RecordWrite> WaitingWrites::all() const
{
    return QList<RecordWrite>(m_writes.begin(), m_writes.end());
}

QList<RecordWrite> WaitingWrites::takeAll()
{
    QList<RecordWrite> taken = all();
    m_writes.clear();
    m_sums.clear();
    m_breaks = 0;
    m_events = 0;
    // Taking everything empties every counter and marks a change.
    m_changed = {true, !taken.isEmpty()};
    return taken;
}
