#pragma once

// Seconds since the last input, from a notification that says when input
// stopped and when it came back: a compositor's idle notification armed with
// a short timeout reports "idled" once no input came for that long, and
// "resumed" at the next input. Idle, the last input was a timeout before the
// "idled"; active, it is taken as now, so a reading is at most one timeout
// short. Times are seconds of a monotonic clock. Pure logic; any thread.
class IdleNotificationTracker
{
public:
    explicit IdleNotificationTracker(double timeoutSeconds)
        : m_timeout(timeoutSeconds)
    {
    }

    // A repeated "idled" keeps the first: input has not come back since.
    void idled(double atSeconds)
    {
        if (m_idle)
            return;
        m_idle = true;
        m_idledAt = atSeconds;
    }
    void resumed(double) { m_idle = false; }

    double secondsSinceLastInput(double nowSeconds) const
    {
        if (!m_idle)
            return 0.0;
        // A clock read before the event arrived is no earlier than the event.
        const double sinceIdled = nowSeconds > m_idledAt ? nowSeconds - m_idledAt : 0.0;
        return m_timeout + sinceIdled;
    }
    double timeoutSeconds() const { return m_timeout; }

private:
    double m_timeout;
    bool m_idle = false;
    double m_idledAt = 0.0;
};
