#pragma once

#include <QObject>

#include <xcb/xcb.h>

class X11RootWindows;

// Qt's own X connection selects every property change on the root window,
// to follow the work area (_NET_WORKAREA, behind QScreen::availableGeometry)
// and the hints the window manager supports (_NET_SUPPORTED). Other programs
// on a desktop change root properties many times a second, and each change
// woke Qt's event thread and then the main thread, while a window-less app
// needs none of them. This takes property changes out of what Qt's
// connection selects on the root window, and relays to Qt only those two
// (and the X resources, RESOURCE_MANAGER, should Qt read them again), as
// X11RootWindows reads its notices (each tick): an event sent to a window
// made on Qt's connection reaches that connection alone.
//
// Does nothing when Qt does not run on X11. GUI thread; created after the
// QGuiApplication, destroyed before it.
class X11QtRootEvents final : public QObject
{
    Q_OBJECT
public:
    explicit X11QtRootEvents(X11RootWindows &roots, QObject *parent = nullptr);
    ~X11QtRootEvents() override;

    bool isActive() const { return m_qt != nullptr; }

private:
    void deselectPropertyChanges();
    void relay(quint32 property, quint32 serverTime);

    xcb_connection_t *m_qt = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_receiver = XCB_WINDOW_NONE;
    xcb_atom_t m_followed[3] {};
};
