#pragma once

#include <QtGlobal>

#include <deque>
#include <functional>

// Record writes (breaks, pauses, screen time) that found the history busy or
// locked by another program. They wait here in the order they were asked for
// and are written, still in that order, once the history frees. Owned by the
// HistoryDatabase and used on its thread.
//
// Said once when a spell of waiting starts and once when it ends. Bounded:
// past `capacity` a further write is dropped, said once per spell.
class WaitingWrites
{
public:
    // Throws SqliteBusy while the history is still busy; any other exception
    // means it can never be written.
    using Write = std::function<void()>;

    // About a week of breaks, pauses and screen time at a few kilobytes.
    static constexpr qsizetype defaultCapacity = 4096;

    explicit WaitingWrites(qsizetype capacity = defaultCapacity);

    bool isEmpty() const { return m_writes.empty(); }
    qsizetype size() const { return qsizetype(m_writes.size()); }

    // Queues `write` behind the others. `reason` is SQLite's message that made
    // the first write of a spell wait.
    void add(const char *operation, Write write, const char *reason);
    // Writes them in order until one finds the history still busy. A write
    // that fails for another reason is dropped and said. True when none waits.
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
    qint64 m_writtenThisSpell = 0;
    bool m_saidFull = false;
};
