#include "platform/timerticker.h"

TimerTicker::TimerTicker(QObject *parent)
    : Ticker(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Ticker::ticked);
}

void TimerTicker::start(int intervalMs)
{
    m_timer.start(intervalMs);
}

void TimerTicker::stop()
{
    m_timer.stop();
}

bool TimerTicker::isActive() const
{
    return m_timer.isActive();
}
