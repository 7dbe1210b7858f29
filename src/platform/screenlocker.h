#pragma once

#include <QString>

#include <functional>

// Locks the user's screen on request, without waiting: the system's answer
// comes later through a callback. An accepted request only means the system
// passed it on to the screen locker; whether the screen really locked shows in
// the session's lock state (SessionEvents), not here.
class ScreenLocker
{
public:
    // `accepted`, or false with a human-readable reason in `error`.
    using Answer = std::function<void(bool accepted, const QString &error)>;

    virtual ~ScreenLocker() = default;
    // Returns at once. `answer` is called exactly once on the calling thread,
    // possibly before lock() returns (a request refused outright), and never
    // after the locker is destroyed.
    virtual void lock(Answer answer) = 0;
};
