#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>

#include <xcb/xproto.h>

class X11Connection;

// Properties of the desktop's top-level windows (an application's id, its
// process, its window type and state), read once and then kept from the
// PropertyNotify events the server sends for them: a window is watched
// (X11Connection::watchProperties()) before its first read. A window that
// leaves the window manager's client list is forgotten and no longer
// watched, so a reused id is read afresh.
//
// Owned by its X11Connection; GUI thread.
class X11WindowProperties final : public QObject
{
    Q_OBJECT
public:
    struct Value {
        xcb_atom_t type = XCB_ATOM_NONE; // XCB_ATOM_NONE: the window has no such property
        quint8 format = 0;
        QByteArray bytes;
    };

    explicit X11WindowProperties(X11Connection &connection);

    // Reads every pair of `windows` and `properties` not known yet, all
    // requests sent before the first reply is read: one round trip, none when
    // every pair is known. A window that is gone reads as having none.
    void fetch(const QList<xcb_window_t> &windows, const QList<xcb_atom_t> &properties);
    // As last read; empty when never fetched.
    Value value(xcb_window_t window, xcb_atom_t property) const;
    // A format-32 value as numbers (CARDINAL, ATOM, WINDOW); empty otherwise.
    QList<quint32> numbers(xcb_window_t window, xcb_atom_t property) const;

    // How many times fetch() had to ask the server.
    quint64 roundTrips() const { return m_roundTrips; }

signals:
    // A property read before changed, or its window is gone; the next
    // fetch() reads it again.
    void changed(quint32 window, quint32 property);

private:
    void onWindowPropertyChanged(quint32 window, quint32 property);
    void forgetWindowsGone();

    X11Connection &m_x;
    QHash<xcb_window_t, QHash<xcb_atom_t, Value>> m_windows;
    bool m_clientListChanged = false;
    quint64 m_roundTrips = 0;
};
