/*
 * Switches right clicks on once a probe finds a tray host, trying again through a scheduler that
 * can be injected, and otherwise reports that none appeared; togglesPopover then reads the switch
 * for each activation.
 */
#include "app/tray/statusitemclicks.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

namespace
{
Q_LOGGING_CATEGORY(lcStatusItemClicks, "org.farlook.Farlook.StatusItem")
} // namespace

StatusItemClicks::StatusItemClicks(TrayProbe probe, Scheduler schedule, QObject *parent)
    : QObject(parent)
    , m_probe(std::move(probe))
    , m_schedule(std::move(schedule))
{
    if (!m_schedule) {
        // Without an injected scheduler, a single-shot timer owned by this object runs the call,
        // so 2.5 seconds becomes 2500 ms.
        m_schedule = [this](double seconds, std::function<void()> call) {
            QTimer::singleShot(qRound(seconds * 1000.0), this, std::move(call));
        };
    }
}

void StatusItemClicks::enableRightClick(int retries, double delay)
{
    // Once enabled, later calls change nothing and emit no second signal.
    if (m_rightClickEnabled)
        return;
    if (m_probe()) {
        m_rightClickEnabled = true;
        qCInfo(lcStatusItemClicks, "right click enabled on the status item");
        emit rightClickEnabledChanged();
        return;
    }
    // For example, enableRightClick(3, 2.0) probes four times over six seconds before giving up.
    if (retries >= 1) {
        // An injected scheduler may run the call after this object is gone; the guard then skips
        // it.
        QPointer<StatusItemClicks> self(this);
        m_schedule(delay, [self, retries, delay] {
            if (self)
                self->enableRightClick(retries - 1, delay);
        });
        return;
    }
    qCWarning(lcStatusItemClicks, "status bar button never appeared; right click stays inert");
    emit trayNeverAppeared();
}

bool StatusItemClicks::togglesPopover(QSystemTrayIcon::ActivationReason reason) const
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return true;
    // Right clicks toggle the popover only after enableRightClick has found a host.
    case QSystemTrayIcon::Context:
        return m_rightClickEnabled;
    default:
        return false;
    }
}
