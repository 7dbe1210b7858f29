#pragma once

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Keeps a session bus that stops answering during the start from holding the
// start up. The probe before the start only sees the daemon as it was then;
// one that stops right after it makes the first blocking call (Qt connecting,
// the single-instance name, a service's first question) wait its full 25 s,
// and every later one too. If the start has not finished within the bound
// and the daemon is silent to a fresh probe, this cuts this process's
// connections to it: the waiting calls fail at once and the app runs on
// without the bus, as when the probe found it silent. Owned by main() for the
// start only; finish() is called once the timer runs.
class StartupBusWatchdog
{
public:
    explicit StartupBusWatchdog(QByteArray address,
        std::chrono::milliseconds bound = std::chrono::milliseconds(1000),
        std::chrono::milliseconds probeBound = std::chrono::milliseconds(500));
    ~StartupBusWatchdog();
    StartupBusWatchdog(const StartupBusWatchdog &) = delete;
    StartupBusWatchdog &operator=(const StartupBusWatchdog &) = delete;

    // The start is over: the watchdog stands down (and its thread ends).
    void finish();

    // Shuts down every socket of this process connected to `socketName` (as
    // SessionBusProbe::socketName gives it); returns how many.
    static int cutConnectionsTo(const QByteArray &socketName);

private:
    void watch();

    const QByteArray m_address;
    const std::chrono::milliseconds m_bound;
    const std::chrono::milliseconds m_probeBound;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    std::thread m_thread;
};
