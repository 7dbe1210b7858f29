#pragma once

#include <QtGlobal>

class IdleSource;

// The one measure of idleness shared by the engine and the screen-time
// tracker: seconds since the last user input, read afresh on every call from
// the platform's IdleSource. A reading that is missing or not a number gives
// 0 (not idle) so a machine without an idle source never pauses for idleness;
// that is logged once per monitor. Readings are capped at the largest finite
// double. Does not own the source. Main thread.
class IdleMonitor
{
public:
    explicit IdleMonitor(IdleSource *source = nullptr);

    double secondsSinceLastInput();

private:
    IdleSource *m_source;
    bool m_loggedUnavailable = false;
};
