#pragma once

#include "platform/displaylayout.h"

#include <QHash>

#include <array>

struct xcb_connection_t;

// DisplayLayout over X11: monitors from RandR 1.5 (so `xrandr --setmonitor`
// splits count), the front window from EWMH (_NET_ACTIVE_WINDOW, then
// _NET_CLIENT_LIST_STACKING top to bottom, matched by _NET_WM_PID).
//
// Owns one XCB connection, opened in the constructor and kept for the object's
// life; queries pipeline their requests so a call costs about two round trips.
// Monitor names and EDIDs are cached until RandR reports a change. Without a
// server every query answers empty (logged once). Use from one thread.
class X11DisplayLayout final : public DisplayLayout
{
    Q_OBJECT
public:
    // `displayName` empty: $DISPLAY.
    explicit X11DisplayLayout(const QByteArray &displayName = {}, QObject *parent = nullptr);
    ~X11DisplayLayout() override;

    bool isConnected() const { return m_connection != nullptr; }

    QList<DisplayInfo> displays() override;
    QList<QRect> windowBounds(qint64 pid) override;

private:
    enum Atom {
        NetActiveWindow,
        NetClientListStacking,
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
    void dropCachesOnRandrChange();
    bool isRejectedWindowType(quint32 type) const;

    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
    bool m_hasMonitors = false;
    quint8 m_randrEventBase = 0;
    std::array<quint32, AtomCount> m_atoms {};
    QList<quint32> m_rejectedTypes;
    QHash<quint32, QString> m_atomNames;
    QHash<quint32, QByteArray> m_edids;
};
