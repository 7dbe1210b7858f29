#pragma once

#include <QString>

// Locks the user's screen on request. Synchronous with a short bound: the
// answer says whether the system accepted the request.
class ScreenLocker
{
public:
    virtual ~ScreenLocker() = default;
    // True when the lock request was accepted; otherwise false with a
    // human-readable reason in *error (when given).
    virtual bool lock(QString *error = nullptr) = 0;
};
