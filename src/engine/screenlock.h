#pragma once

class ScreenLocker;

// Locks the screen at the start of a break when the user asked for it.
// Owned by BreakEngine; the locker is owned by the composition root (none
// when the system offers no way to lock). GUI thread.
class ScreenLock final
{
public:
    explicit ScreenLock(ScreenLocker *locker = nullptr)
        : m_locker(locker)
    {
    }

    // Sends the lock request and returns at once; the system's answer is
    // logged when it arrives: "screen locked at break start" when it accepted
    // the request, else the reason. The break goes on either way: a lock that
    // takes effect pauses it through the session's lock state.
    void lock();

private:
    ScreenLocker *m_locker;
};
