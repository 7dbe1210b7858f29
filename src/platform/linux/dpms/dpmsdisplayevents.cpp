#include "platform/linux/dpms/dpmsdisplayevents.h"

#include <QLoggingCategory>

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

Q_LOGGING_CATEGORY(lcDpms, "org.farlook.Farlook.DisplayPower")

DpmsDisplayEvents::DpmsDisplayEvents(const QString &displayName, QObject *parent)
    : SessionEvents(parent)
{
    const QByteArray name = displayName.toLocal8Bit();
    m_display = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
    int eventBase = 0;
    int errorBase = 0;
    m_supported = m_display && DPMSQueryExtension(m_display, &eventBase, &errorBase)
        && DPMSCapable(m_display);
    if (!m_supported)
        qCInfo(lcDpms)
            << "display power state unavailable (no X server or no DPMS); displays count as awake";
    m_timer.setInterval(pollIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &DpmsDisplayEvents::poll);
    poll();
    if (m_supported)
        m_timer.start();
}

DpmsDisplayEvents::~DpmsDisplayEvents()
{
    if (m_display)
        XCloseDisplay(m_display);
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
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
    if (!DPMSInfo(m_display, &level, &enabled))
        return;
    const bool awake = !enabled || level == DPMSModeOn;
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
