#pragma once

#include "platform/ticker.h"

#include <QTimer>

// Ticker on a precise QTimer of the calling thread's event loop.
class TimerTicker final : public Ticker
{
    Q_OBJECT
public:
    explicit TimerTicker(QObject *parent = nullptr);

    void start(int intervalMs) override;
    void aimNextTick(int msFromNow) override;
    void stop() override;
    bool isActive() const override;

private:
    QTimer m_timer;
    int m_periodMs = 0;
};
