#include "platform/linux/dpms/dpmsdisplayevents.h"

#include "platform/linux/x11/x11connection.h"
#include "platform/ticker.h"

#include <QLoggingCategory>

#include <xcb/dpms.h>

#include <cstdlib>

Q_LOGGING_CATEGORY(lcDpms, "org.farlook.Farlook.DisplayPower")

namespace
{
bool isCapable(xcb_connection_t *c)
{
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &xcb_dpms_id);
    if (!extension || !extension->present)
        return false;
    xcb_dpms_capable_reply_t *reply = xcb_dpms_capable_reply(c, xcb_dpms_capable(c), nullptr);
    const bool capable = reply && reply->capable;
    std::free(reply);
    return capable;
}
} // namespace

DpmsDisplayEvents::DpmsDisplayEvents(X11Connection &x, Ticker &ticker, QObject *parent)
    : SessionEvents(parent)
    , m_x(x)
{
    m_supported = m_x.isConnected() && isCapable(m_x.handle());
    if (!m_supported) {
        qCInfo(lcDpms)
            << "display power state unavailable (no X server or no DPMS); displays count as awake";
        return;
    }
    connect(&ticker, &Ticker::ticked, this, [this] {
        if (++m_ticksSincePoll >= ticksPerPoll)
            poll();
    });
    poll();
}

void DpmsDisplayEvents::start()
{
    m_started = true;
}

void DpmsDisplayEvents::stop()
{
    m_started = false;
}

void DpmsDisplayEvents::poll()
{
    if (!m_supported)
        return;
    m_ticksSincePoll = 0;
    xcb_connection_t *c = m_x.handle();
    xcb_dpms_info_reply_t *reply = xcb_dpms_info_reply(c, xcb_dpms_info(c), nullptr);
    if (!reply)
        return;
    const bool awake = !reply->state || reply->power_level == XCB_DPMS_DPMS_MODE_ON;
    std::free(reply);
    if (awake == m_awake)
        return;
    m_awake = awake;
    if (!m_started)
        return;
    if (awake)
        Q_EMIT displaysDidWake();
    else
        Q_EMIT displaysDidSleep();
}
