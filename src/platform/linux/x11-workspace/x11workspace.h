#pragma once

#include "platform/linux/x11-workspace/procapps.h"
#include "platform/workspace.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>

#include <optional>

#include <xcb/xproto.h>

class DesktopEntryResolver;
class X11Connection;

// Running and frontmost applications on an X11 desktop (also XWayland).
// The frontmost app owns _NET_ACTIVE_WINDOW; running apps are those with a
// window in _NET_CLIENT_LIST (in mapping order), then the user's other
// processes that are installed apps (from /proc, looked at no more than every
// five seconds, and then only at processes started since). Identity comes from
// the desktop-entry resolver; a name is never empty (the entry's Name=, else
// the WM_CLASS class, else the app id). This application's own windows are
// its desktop file name and display name.
//
// Follows the root's lists and the windows' properties through the shared
// X11Connection (which must outlive it): a window is named once, again only
// when the server reports a change of what named it, and asking while nothing
// changed costs no X request. Without an X server the frontmost app is unknown and
// running apps come from /proc alone. Owned by the composition root; GUI thread.
class X11Workspace final : public Workspace
{
    Q_OBJECT
public:
    // `resolver` must outlive this object.
    X11Workspace(
        const DesktopEntryResolver &resolver, X11Connection &connection, QObject *parent = nullptr);

    std::optional<RunningApp> frontmostApplication() const override;
    QList<RunningApp> runningApplications() const override;

private:
    struct Front {
        xcb_window_t window;
        std::optional<RunningApp> app;
    };
    // The last running-apps answer and the client list it was made from.
    struct Running {
        QList<xcb_window_t> clients;
        QList<RunningApp> apps;
    };

    enum Property { Pid, GtkApplicationId, KdeDesktopFile, WmClass };

    // At most one round trip, for every window not named yet.
    void nameWindows(const QList<xcb_window_t> &windows) const;
    QList<RunningApp> procApps(const QHash<qint64, RunningApp> &windowAppsByPid) const;
    bool procLookDue() const;

    const DesktopEntryResolver &m_resolver;
    X11Connection &m_x;
    QList<xcb_atom_t> m_properties; // by Property
    mutable std::optional<Front> m_front;
    mutable QHash<xcb_window_t, std::optional<RunningApp>> m_windowApps;
    mutable ProcApps m_procApps;
    mutable QList<RunningApp> m_procList;
    mutable QElapsedTimer m_procLookedAt; // monotonic: unaffected by wall-clock changes
    mutable std::optional<Running> m_running;
};
