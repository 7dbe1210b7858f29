/*
 * Finds a wall-clock step as the wall clock's movement minus the boot clock's movement between the
 * previous reading and this one.
 */
#include "engine/clockstepdetector.h"

#include <cmath>

std::optional<double> ClockStepDetector::check(const QDateTime &wall, double bootSeconds)
{
    const std::optional<Reading> last = m_last;
    // The new reading becomes the baseline before any early return.
    m_last = Reading {wall, bootSeconds};
    if (!last || !last->wall.isValid() || !wall.isValid())
        return std::nullopt;
    const double wallMoved = last->wall.msecsTo(wall) / 1000.0;
    const double timePassed = bootSeconds - last->bootSeconds;
    // E.g. wall moved 65 s, boot 5 s: step 60.
    const double step = wallMoved - timePassed;
    if (!std::isfinite(step) || std::abs(step) <= tolerance)
        return std::nullopt;
    return step;
}
