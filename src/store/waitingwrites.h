#pragma once

#include "store/recordwrite.h"
#include "store/savebacklog.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QtGlobal>

#include <functional>
#include <list>

class SqliteTransient;

// Record writes (breaks, pauses, task changes, screen and website time) that
// found the history busy, locked by another program, on a full disk, or not
// open yet. They wait here in the order they were asked for and are written,
// still in that order, once the history frees. Owned by the HistoryDatabase
// and used on its thread.
//
// Nothing is dropped: every break, pause and task change waits as its own
// write, and the seconds of the same day and app on the same display (or the
// same day and domain) are added into the one write that already waits for
// them, so a week of full disk holds a few hundred writes, not one per
// switch of app.
//
// Said once when a spell of waiting starts and once when it ends, in words
// that name the cause.
class WaitingWrites
{
public:
    // Writes one; throws SqliteTransient while the history still cannot
    // take it, any other exception when it can never be written. False when
    // the history held it already (a journal read again).
    using Apply = std::function<bool(const RecordWrite &)>;

    // Quiet: no line when a spell starts or ends (a list kept for another
    // purpose than waiting).
    explicit WaitingWrites(bool quiet = false);

    bool isEmpty() const { return m_writes.empty(); }
    qsizetype size() const { return qsizetype(m_writes.size()); }
    qsizetype breaks() const { return m_breaks; }
    // Breaks, pauses and task changes.
    qsizetype events() const { return m_events; }
    // Why the writes wait: the cause of the last failure; None when none waits.
    SaveBacklog::Cause cause() const { return isEmpty() ? SaveBacklog::Cause::None : m_cause; }
    // A change since the last call to takeChanged(): whether any write came
    // or grew, whether an event came, and how many writes (and breaks among
    // them) came. A write that leaves is no change: a journal that still
    // holds it adds nothing when read again, since the history keeps the
    // journalID of every write it took.
    struct Change {
        bool any = false;
        bool events = false;
        qsizetype writes = 0;
        qsizetype breaks = 0;
    };
    Change takeChanged();

    // Queues `write` behind the others, or adds its seconds to the one that
    // waits for the same key. `cause` is the failure that made it wait; a
    // write queued behind others has none. A write without a journalID gets
    // one.
    void add(const RecordWrite &write, const SqliteTransient *cause = nullptr);
    void add(const RecordWrite &write, const SqliteTransient &cause) { add(write, &cause); }
    // Puts `earlier` (older writes: a journal's, or those a lost file took)
    // ahead of those waiting, each as it is: a history may hold some of them
    // already, so no later seconds are added into them.
    void prepend(const QList<RecordWrite> &earlier);
    // Writes them in order until one finds the history still unable to take
    // it, or `bound` has passed (at least one is tried). A write that fails
    // for another reason is dropped and said.
    enum class Outcome {
        AllWritten,
        // The history cannot take the next one now.
        Blocked,
        // The history takes them, there are just many.
        StoppedAtBound,
    };
    Outcome writeAll(
        const Apply &apply, QDeadlineTimer bound = QDeadlineTimer(QDeadlineTimer::Forever));
    // Every waiting write, in order.
    QList<RecordWrite> all() const;
    // Empties it and returns what waited, in order, without a word.
    QList<RecordWrite> takeAll();

private:
    void append(RecordWrite write, bool mergeable = true);
    // The write later seconds of its key are added into.
    bool isSumOf(std::list<RecordWrite>::iterator write) const;
    void countIn(const RecordWrite &write, int sign);
    void startSpell(const RecordWrite &write, const SqliteTransient *cause);
    void sayAllWritten();

    bool m_quiet;
    std::list<RecordWrite> m_writes;
    // The waiting sum of each key, within m_writes.
    QHash<QString, std::list<RecordWrite>::iterator> m_sums;
    qsizetype m_breaks = 0;
    qsizetype m_events = 0;
    Change m_changed;
    qint64 m_writtenThisSpell = 0;
    // Found in the history already (a journal read again) this spell.
    qint64 m_heldThisSpell = 0;
    SaveBacklog::Cause m_cause = SaveBacklog::Cause::None;
};

// The words a log line uses for a cause: "full", "locked", "missing",
// "read-only" or "unavailable".
const char *causeWord(SaveBacklog::Cause cause);
