#pragma once

#include "platform/workspace.h"

#include <QElapsedTimer>
#include <QHash>

#include <xcb/xproto.h>

class DesktopEntryResolver;
struct xcb_connection_t;

// Running and frontmost applications on an X11 desktop (also XWayland).
// The frontmost app owns _NET_ACTIVE_WINDOW; running apps are those with a
// window in _NET_CLIENT_LIST (in mapping order), then the user's other
// processes that are installed apps (from /proc, rescanned at most every five
// seconds). Identity comes from the desktop-entry resolver; a name is never
// empty (the entry's Name=, else the WM_CLASS class, else the app id).
//
// Keeps one X connection for its lifetime; without an X server the
// frontmost app is unknown and running apps come from /proc alone (logged
// once). Owned by the composition root; GUI thread.
class X11Workspace final : public Workspace
{
    Q_OBJECT
public:
    // `resolver` must outlive this object. `displayName` empty: $DISPLAY.
    explicit X11Workspace(const DesktopEntryResolver &resolver,
        const QString &displayName = QString(), QObject *parent = nullptr);
    ~X11Workspace() override;

    std::optional<RunningApp> frontmostApplication() const override;
    QList<RunningApp> runningApplications() const override;

private:
    QList<RunningApp> appsForWindows(const QList<xcb_window_t> &windows) const;
    QList<xcb_window_t> rootWindows(xcb_atom_t property) const;
    QList<RunningApp> procApps() const;

    const DesktopEntryResolver &m_resolver;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    QHash<QByteArray, xcb_atom_t> m_atoms;
    mutable QList<RunningApp> m_procApps;
    mutable QElapsedTimer m_procScannedAt; // monotonic: unaffected by wall-clock changes
};
