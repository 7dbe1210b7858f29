#pragma once

#include <QtGlobal>

class SqliteTransient;

#include <deque>
#include <functional>

// Record writes (breaks, pauses, screen time) that found the history busy,
// locked by another program, on a full disk, or not open yet. They wait here
// in the order they were asked for and are written, still in that order, once
// the history frees. Owned by the HistoryDatabase and used on its thread.
//
// Said once when a spell of waiting starts and once when it ends. Bounded:
// past `capacity` a further write is dropped, said once per spell.
class WaitingWrites
{
public:
    // Throws SqliteTransient while the history still cannot take it; any
    // other exception means it can never be written.
    using Write = std::function<void()>;

    // About a week of breaks, pauses and screen time at a few kilobytes.
    static constexpr qsizetype defaultCapacity = 4096;

    explicit WaitingWrites(qsizetype capacity = defaultCapacity);

    bool isEmpty() const { return m_writes.empty(); }
    qsizetype size() const { return qsizetype(m_writes.size()); }
    qsizetype breaks() const { return m_breaks; }
    // The spell waits for room on the disk rather than for a lock.
    bool waitsForRoom() const { return m_waitsForRoom; }

    // Queues `write` behind the others. `cause` is the failure that made the
    // first write of a spell wait; a write queued behind others has none.
    void add(const char *operation, Write write, const SqliteTransient *cause = nullptr);
    void add(const char *operation, Write write, const SqliteTransient &cause)
    {
        add(operation, std::move(write), &cause);
    }
    // Writes them in order until one finds the history still unable to take
    // it. A write that fails for another reason is dropped and said. True
    // when none waits.
    bool writeAll();
    // Drops every waiting write, saying how many were lost and why.
    void abandon(const char *why);

private:
    struct Waiting {
        const char *operation;
        Write write;
    };

    qsizetype m_capacity;
    std::deque<Waiting> m_writes;
    qsizetype m_breaks = 0;
    qint64 m_writtenThisSpell = 0;
    bool m_saidFull = false;
    // The spell waits for room on the disk rather than for a lock.
    bool m_waitsForRoom = false;
};
