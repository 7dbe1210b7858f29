/*
 * Reads idle seconds from the source and keeps the last good reading together with the boot time
 * it stands for. hasBeenIdleLongerThan() asks upperBound() first and reads the source only when
 * that bound no longer rules the answer out. secondsSinceLastInput() is the only place a reading
 * is taken and the bound refreshed.
 */
#include "engine/idlemonitor.h"

#include "platform/clock.h"
#include "platform/idlesource.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcIdle, "org.farlook.Farlook.IdleMonitor")

IdleMonitor::IdleMonitor(IdleSource *source, const Clock *clock)
    : m_source(source)
    , m_clock(clock)
{
}

double IdleMonitor::secondsSinceLastInput()
{
    // Cleared first, so a failed or unstamped reading leaves no stale bound behind.
    m_lastReading.reset();
    std::optional<double> reading;
    if (m_source)
        reading = m_source->secondsSinceLastInput();
    if (!reading || std::isnan(*reading)) {
        if (!m_loggedUnavailable) {
            m_loggedUnavailable = true;
            qCInfo(lcIdle, "no idle input source could be read (%s); treating the user as active",
                m_source ? qPrintable(m_source->name()) : "none");
        }
        return 0.0;
    }
    // A negative reading becomes 0 and infinity becomes the largest finite double.
    const double seconds = std::clamp(*reading, 0.0, std::numeric_limits<double>::max());
    // A reading answered from an earlier request bounds from the moment that
    // request was sent: the answer was taken then or later.
    const double age = m_source->readingAgeSeconds();
    // Stamped at the boot time minus its age, e.g. boot 500 s with age 2 s gives 498 s. Without a
    // clock, or with a negative or non-finite age, no bound is kept.
    if (m_clock && std::isfinite(age) && age >= 0.0)
        m_lastReading = Reading {seconds, m_clock->bootSeconds() - age};
    return seconds;
}

bool IdleMonitor::hasBeenIdleLongerThan(double seconds)
{
    // E.g. a reading of 10 s stamped at boot 100, asked at boot 150: the bound is 60, so a 300 s
    // threshold answers no without a reading.
    if (const std::optional<double> bound = upperBound(); bound && *bound <= seconds)
        return false;
    return secondsSinceLastInput() > seconds;
}

std::optional<double> IdleMonitor::upperBound() const
{
    if (!m_lastReading)
        return std::nullopt;
    // m_clock is set here, since a reading is stored only when there is a clock.
    const double passed = m_clock->bootSeconds() - m_lastReading->atBootSeconds;
    // A clock that went back proves nothing.
    if (passed < 0.0)
        return std::nullopt;
    return m_lastReading->seconds + passed;
}
