#pragma once

#include "platform/displaylayout.h"

#include <QHash>
#include <QList>

#include <array>
#include <optional>

class X11Connection;

// DisplayLayout over X11: monitors from RandR 1.5 (so `xrandr --setmonitor`
// splits count), the front window from EWMH (_NET_ACTIVE_WINDOW, then
// _NET_CLIENT_LIST_STACKING top to bottom, matched by _NET_WM_PID).
//
// Works over the process's shared X11Connection, which must outlive it.
// The monitors are kept until the server reports a change (a RandR notice,
// or a configure of the root window, which is all `xrandr --setmonitor`
// brings); the root's window lists
// and the windows' process, type and state come from the connection's caches,
// and where a window shows is kept until the server reports it moved, changed
// size, was mapped, unmapped or destroyed. Asking again while nothing changed
// sends no request; what is asked is pipelined. Without a server every query
// answers empty. GUI thread.
class X11DisplayLayout final : public DisplayLayout
{
    Q_OBJECT
public:
    explicit X11DisplayLayout(X11Connection &connection, QObject *parent = nullptr);

    bool isConnected() const;

    QList<DisplayInfo> displays() override;
    QList<QRect> windowBounds(qint64 pid) override;

private:
    enum Atom {
        NetWmPid,
        NetWmWindowType,
        NetWmWindowTypeNormal,
        NetWmWindowTypeDialog,
        NetWmState,
        NetWmStateHidden,
        Edid,
        AtomCount,
    };

    void internAtoms();
    bool isRejectedWindowType(quint32 type) const;

    X11Connection &m_x;
    bool m_hasMonitors = false;
    std::array<quint32, AtomCount> m_atoms {};
    QList<quint32> m_rejectedTypes;
    QHash<quint32, QString> m_monitorNames;
    QHash<quint32, QByteArray> m_edids;
    std::optional<QList<DisplayInfo>> m_displays;
    // Where each candidate window shows on the root; empty: it does not show.
    QHash<quint32, std::optional<QRect>> m_bounds;
};
