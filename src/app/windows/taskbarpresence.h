#pragma once

#include <QList>
#include <QObject>

class QWindow;
class TaskbarHint;

// What the taskbar should make of the application, the Linux stand-in for a
// dock policy: `regular` while one of its ordinary windows (titled, not a
// panel) is visible, `accessory` (tray only) otherwise.
enum class ActivationPolicy { regular, accessory };

// The three facts about a window that decide whether it counts.
struct WindowTraits {
    bool visible = false;
    bool titled = false; // has a title bar: decorated, managed by the window manager
    bool panel = false; // a tool window, popup, tooltip or splash
};

// Keeps the application's taskbar presence in step with its windows. Owned by
// the application delegate for the whole run; main thread.
//
// Linux has no dock icon to add or remove, so the policy is applied per
// window: ordinary windows show in the taskbar as usual, and every window that
// does not count (break overlays, the warning panel, the popover) is marked to
// skip the taskbar and pager through the TaskbarHint once it is shown. When the policy turns
// `regular` the first ordinary window is activated.
class TaskbarPresence : public QObject
{
    Q_OBJECT
public:
    explicit TaskbarPresence(QObject *parent = nullptr);
    ~TaskbarPresence() override;

    static bool countsForTaskbar(const WindowTraits &window);
    // `regular` at the first window that counts, `accessory` when none does.
    static ActivationPolicy desiredPolicy(const QList<WindowTraits> &windows);
    static WindowTraits traitsOf(const QWindow &window);

    // Computes the policy over the application's windows; when it differs from
    // the current one, adopts it and, when it became `regular`, activates the
    // first counting window. Returns the desired policy either way.
    ActivationPolicy apply();
    ActivationPolicy policy() const { return m_policy; }

    // Watches every window's close, hide, show and activation; each one queues
    // a later apply(), so a closing window is gone by the time it runs. Applies
    // once now.
    void observeWindowVisibility();
    void scheduleTaskbarPresenceUpdate();
    // Where windows that do not count are kept out of the taskbar (not
    // owned; null: nowhere).
    void setHint(TaskbarHint *hint) { m_hint = hint; }

signals:
    void policyChanged(ActivationPolicy policy);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ActivationPolicy m_policy = ActivationPolicy::accessory;
    bool m_observing = false;
    bool m_updateQueued = false;
    TaskbarHint *m_hint = nullptr;
};
