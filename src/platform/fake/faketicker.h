#pragma once

#include "platform/ticker.h"

#include <optional>

// A ticker that fires only when a test calls fire().
class FakeTicker final : public Ticker
{
    Q_OBJECT
public:
    using Ticker::Ticker;

    void start(int intervalMs) override
    {
        m_interval = intervalMs;
        m_active = true;
        ++m_starts;
    }
    void aimNextTick(int msFromNow) override
    {
        if (m_active)
            m_aimedMs = msFromNow;
    }
    void stop() override
    {
        m_active = false;
        m_aimedMs.reset();
    }
    bool isActive() const override { return m_active; }

    // A tick; the aim it was fired for is spent.
    void fire()
    {
        m_aimedMs.reset();
        Q_EMIT ticked();
    }
    int interval() const { return m_interval; }
    int starts() const { return m_starts; }
    // Where the owner aimed the next tick since the last one, if it did.
    std::optional<int> aimedMs() const { return m_aimedMs; }

private:
    bool m_active = false;
    int m_interval = 0;
    int m_starts = 0;
    std::optional<int> m_aimedMs;
};
