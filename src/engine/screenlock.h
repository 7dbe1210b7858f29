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

    // True when the system accepted the lock request. Logs the outcome:
    // "screen locked at break start" only when the lock was accepted.
    bool lock();

private:
    ScreenLocker *m_locker;
};
