#include "engine/idlemonitor.h"

#include "platform/idlesource.h"

#include <QLoggingCategory>

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcIdle, "org.farlook.Farlook.IdleMonitor")

IdleMonitor::IdleMonitor(IdleSource *source)
    : m_source(source)
{
}

double IdleMonitor::secondsSinceLastInput()
{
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
    if (*reading < 0.0)
        return 0.0;
    return std::min(*reading, std::numeric_limits<double>::max());
}
