#pragma once

#include "platform/sessionevents.h"

// Session events a test emits by hand (the signals are public); counts starts
// and stops so tests can check the listener's lifecycle.
class FakeSessionEvents final : public SessionEvents
{
    Q_OBJECT
public:
    using SessionEvents::SessionEvents;

    void start() override
    {
        ++m_starts;
        m_running = true;
    }
    void stop() override
    {
        ++m_stops;
        m_running = false;
    }

    int starts() const { return m_starts; }
    int stops() const { return m_stops; }
    bool isRunning() const { return m_running; }

private:
    int m_starts = 0;
    int m_stops = 0;
    bool m_running = false;
};
