#pragma once

#include <QList>
#include <QObject>

// Which top-level window has the keyboard on the desktop, and a way to hand
// it to a window. Lets a window of ours that takes the keyboard for a while
// give it back afterwards. Windows are named by the platform's id (an X11
// window id); 0 is none. Main thread.
class KeyboardFocus : public QObject
{
    Q_OBJECT
public:
    using WindowId = quint64;
    // What took the keyboard from one of our windows.
    enum class Taker {
        window, // an ordinary window, which the window manager (or its client) focused
        unmanagedWindow, // a window that bypasses the window manager: a menu, a locker
        grab, // another client's keyboard grab: a screen locker, a menu, a shortcut
    };
    Q_ENUM(Taker)

    using QObject::QObject;
    ~KeyboardFocus() override = default;

    // The window the window manager reports active, or, without one, the
    // window holding the input focus; 0 when none or unknown.
    virtual WindowId focusedWindow() = 0;
    // Whether `window` still exists and is shown.
    virtual bool isWindowShown(WindowId window) = 0;
    // Asks for the keyboard to go to `window`, as a pager or taskbar would on
    // the person's behalf, so the window manager does not refuse it.
    virtual void focusWindow(WindowId window) = 0;
    // Gives the keyboard to `window`, one of ours that no window manager
    // manages (and so none activates), at once, also after another client
    // focused a window since our last event.
    virtual void focusUnmanagedWindow(WindowId window) = 0;
    // The top-level windows the window manager lists; empty when unknown.
    virtual QList<WindowId> managedWindows() = 0;
    // The window system's time of the person's last key or button press in
    // one of our windows, for a request made on their behalf (such as
    // starting a program that must not take the keyboard from them); 0 when
    // none is known.
    virtual quint32 lastInputTime() = 0;

Q_SIGNALS:
    // The window manager reported a change of its active window or of the
    // windows it lists (a window appeared or went). Not emitted without a
    // window manager that publishes them.
    void windowsChanged();
    // `window`, one of ours, lost the keyboard to `taker`; reported as soon as
    // the window system says so.
    void focusLost(KeyboardFocus::WindowId window, KeyboardFocus::Taker taker);
};
