#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cmath>

// The dashboard's reload key: completed × 10000 + skipped × 100 + whole
// 30-second steps of today's active seconds. Each term only grows during a
// day, so the token changes exactly when a break is completed or skipped,
// when another 30 s of screen time is credited, at the day's rollover and
// when today's figures are restored. Active seconds that are not a positive
// number count no steps.
inline qint64 reloadToken(qint64 breaksCompleted, qint64 breaksSkipped, double activeSeconds)
{
    const double steps = activeSeconds > 0 ? std::trunc(std::min(activeSeconds, 1e15) / 30) : 0;
    return breaksCompleted * 10000 + breaksSkipped * 100 + qint64(steps);
}
