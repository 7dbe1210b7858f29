#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <xcb/xproto.h>

#include <functional>
#include <memory>
#include <optional>

class X11RootWindows;
class X11WindowProperties;

// Qt's own connection to the X server, as every X11 backend of the process
// reaches it (QNativeInterface::QX11Application): the root window of its
// default screen, atoms interned once, and the events Qt reads, seen through
// a native event filter that lets every one of them on to Qt.
//
// Nothing here changes what Qt selects. Qt already selects property changes
// and RandR notices on the root window, so those arrive by themselves; on
// another client's window this connection selects property changes only for
// windows whose properties a backend reads (watchProperties()), as a window
// manager's pager does. The root's lists and the windows' properties are
// cached (rootWindows(), windowProperties()) and updated from those events,
// so asking again while nothing changed makes no request.
//
// Requests with a reply block the main thread for one round trip, as Qt's own
// do; a backend batches them and asks only what its cache lacks.
//
// Created after the QGuiApplication, destroyed before it; GUI thread. Without
// Qt on X11 it stays disconnected and every query answers empty.
class X11Connection final : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit X11Connection(QObject *parent = nullptr);
    ~X11Connection() override;

    bool isConnected() const { return m_connection != nullptr; }
    xcb_connection_t *handle() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

    // Interns on first use and remembers the answer; XCB_ATOM_NONE when disconnected.
    xcb_atom_t atom(const QByteArray &name);
    // Interns every name not known yet in one round trip.
    void preloadAtoms(const QByteArrayList &names);

    // Whether `window` was made on this connection: one of Qt's own, whose
    // event mask is Qt's and already includes property changes.
    bool ownsWindow(xcb_window_t window) const;
    // Has the server report property changes of another client's `window` to
    // this connection, and its structure changes (moved, resized, mapped,
    // unmapped, destroyed; a window manager reports a move of the frame
    // around it too): our selection on that window; Qt's windows are left
    // alone. Sent before the first read of its properties, so no change falls
    // in between. A window that is gone is ignored without an error.
    void watchProperties(xcb_window_t window);
    void unwatchProperties(xcb_window_t window);

    // Whether the server has RandR 1.5 (monitors); Qt selects its notices.
    bool followMonitors();

    // The time to stamp a request made for the person, such as asking the
    // window manager to activate a window: the time of the last key or button
    // press in one of our windows; XCB_CURRENT_TIME before any. (Only input
    // counts: a window manager's focus-stealing prevention compares it with
    // other windows' input times.)
    xcb_timestamp_t userTime() const { return m_lastInputTime; }
    // Calls `done` with the server's time now, from the notice of a change to
    // a root property of ours (as Qt does for its own requests): once the
    // event loop has read it, never before returning. Without a connection,
    // or after `context` is gone, `done` is not called.
    void fetchServerTime(QObject *context, std::function<void(xcb_timestamp_t)> done);

    // Created on first use; they live as long as this connection.
    X11RootWindows &rootWindows();
    X11WindowProperties &windowProperties();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void rootPropertyChanged(quint32 property);
    void windowPropertyChanged(quint32 window, quint32 property);
    // Where or whether `window` shows changed, or it is gone.
    void windowStructureChanged(quint32 window);
    // `window` was destroyed (after windowStructureChanged for it).
    void windowDestroyed(quint32 window);
    // `window`, one of ours, lost the input focus (the server's FocusOut, as
    // it arrives; Qt reports a window inactive only a while later).
    // `grabbed`: another client grabbed the keyboard, or holds a grab.
    void ownWindowFocusLost(quint32 window, bool grabbed);
    // RandR reported a change, or the root window was configured (which is
    // how the server reports a monitor set or deleted).
    void monitorsChanged();

private:
    void setWatched(xcb_window_t window, uint32_t mask);
    void noteServerTime(xcb_timestamp_t time);

    struct TimeRequest {
        QPointer<QObject> context;
        std::function<void(xcb_timestamp_t)> done;
    };

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    uint32_t m_idBase = 0;
    uint32_t m_idMask = 0;
    std::optional<bool> m_hasMonitors;
    quint8 m_randrEventBase = 0;
    quint8 m_xinputOpcode = 0;
    xcb_timestamp_t m_lastInputTime = XCB_CURRENT_TIME;
    QHash<QByteArray, xcb_atom_t> m_atoms;
    xcb_atom_t m_timeProbe = XCB_ATOM_NONE;
    QList<TimeRequest> m_timeRequests;
    std::unique_ptr<X11RootWindows> m_rootWindows;
    std::unique_ptr<X11WindowProperties> m_windowProperties;
};
