#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

class FarlookStore;

// Ends the process when a termination signal has not ended it within
// `bound`: something outside us can hold the main thread (Qt's accessibility
// bridge asking a session bus that stopped answering for its connection),
// and a session that logs out must not wait on us. The store's thread still
// runs then: it is asked, bounded, to keep what waits in the journal, a line
// says what was kept, and the process ends with _exit(), the one way out that
// does not return from main().
//
// One per process, built by main() before the signal handlers and destroyed
// last, which ends its thread; until a signal comes, the thread sleeps on a
// semaphore the signal handler posts.
class QuitDeadline
{
public:
    static constexpr std::chrono::milliseconds bound {3000};
    // For the store to keep what waits, or to finish closing: its thread may
    // be inside a write that waits out a lock another program holds (2 s).
    static constexpr std::chrono::milliseconds storeBound {2000};

    QuitDeadline();
    ~QuitDeadline();
    QuitDeadline(const QuitDeadline &) = delete;
    QuitDeadline &operator=(const QuitDeadline &) = delete;

    // Async-signal-safe: the first termination signal starts the bound.
    static void signalReceived();

    // The open history, asked to keep what waits when the bound passes; null
    // when there is none.
    void watchStore(FarlookStore *store);
    // Before the store is destroyed: its own close keeps what waits, and is
    // given storeBound more when the bound passes meanwhile.
    void storeClosing();

private:
    enum class Store { none, open, closing };

    void watch();
    // At the bound, with the lock held: the exit status and what was kept.
    std::pair<int, QString> keepWhatWaits();

    std::mutex m_mutex;
    std::condition_variable m_returned;
    bool m_stopping = false;
    Store m_storeState = Store::none;
    FarlookStore *m_store = nullptr;
    std::thread m_thread;
};
