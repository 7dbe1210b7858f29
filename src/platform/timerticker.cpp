#include "platform/timerticker.h"

#include <algorithm>

TimerTicker::TimerTicker(QObject *parent)
    : Ticker(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // After an aimed tick the period resumes from it; an aim made while
        // handling this tick replaces it.
        if (m_timer.interval() != m_periodMs)
            m_timer.start(m_periodMs);
        Q_EMIT ticked();
    });
}

void TimerTicker::start(int intervalMs)
{
    m_periodMs = intervalMs;
    m_timer.start(intervalMs);
}

void TimerTicker::aimNextTick(int msFromNow)
{
    if (m_timer.isActive())
        m_timer.start(std::max(0, msFromNow));
}

void TimerTicker::stop()
{
    m_timer.stop();
}

bool TimerTicker::isActive() const
{
    return m_timer.isActive();
}
