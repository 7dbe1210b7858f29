#pragma once

#include "platform/ticker.h"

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
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    void fire() { Q_EMIT ticked(); }
    int interval() const { return m_interval; }
    int starts() const { return m_starts; }

private:
    bool m_active = false;
    int m_interval = 0;
    int m_starts = 0;
};
