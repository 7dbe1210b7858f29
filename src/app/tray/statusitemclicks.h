#pragma once

#include <QObject>
#include <QSystemTrayIcon>

#include <functional>

// Makes the tray icon answer a right click (the host's context request) the
// way it answers a left click: by toggling the popover. Linux tray hosts only
// exist once the panel has started, which may be after us, so the switch is
// made on the first of several tries that finds a tray host. When none ever
// appears it says so, and the delegate opens the main window instead so the
// application is never invisible. Owned by the application delegate; main
// thread.
class StatusItemClicks : public QObject
{
    Q_OBJECT
public:
    // Whether the status item is shown by a tray host now.
    using TrayProbe = std::function<bool()>;
    // Runs the callable `seconds` from now on the main thread.
    using Scheduler = std::function<void(double seconds, std::function<void()>)>;

    explicit StatusItemClicks(TrayProbe probe, Scheduler schedule = {}, QObject *parent = nullptr);

    // Tries now and, while no tray host is found, up to `retries` more times,
    // `delay` seconds apart. Logs "right click enabled on the status item" when
    // found, "status bar button never appeared; right click stays inert" after
    // the last failed try.
    void enableRightClick(int retries, double delay);

    bool rightClickEnabled() const { return m_rightClickEnabled; }

    // Whether an activation of the tray icon should toggle the popover: a left
    // click always, a right click once enabled.
    bool togglesPopover(QSystemTrayIcon::ActivationReason reason) const;

signals:
    void rightClickEnabledChanged();
    // After the last try found no tray host.
    void trayNeverAppeared();

private:
    TrayProbe m_probe;
    Scheduler m_schedule;
    bool m_rightClickEnabled = false;
};
