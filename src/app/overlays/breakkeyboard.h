#pragma once

#include "platform/keyboardfocus.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

// Moves the keyboard to a break and back. When a break takes the keyboard it
// remembers the window that had it; when the break is over it hands the
// keyboard back to that window if it is still shown, since an overlay that
// disappears leaves the focus nowhere (the window manager parks it on a
// window of its own, or on the root). Giving it back asks the window manager
// to activate the window, which restacks nothing but that window, already
// the front one of its layer before the break.
//
// A managed overlay is activated through the window manager, which may
// ignore a request that comes before the window has drawn: it is asked again
// every 300 ms until it reports the overlay active, at most ten times.
//
// Rebuilding the windows during a break (a display came or went) takes the
// keyboard again without forgetting the window from before the break.
// Owned by the OverlayWindowController; the KeyboardFocus (may be null: then
// it does nothing) must outlive it. Main thread.
class BreakKeyboard : public QObject
{
    Q_OBJECT
public:
    explicit BreakKeyboard(KeyboardFocus *desktop = nullptr, QObject *parent = nullptr);

    void setDesktop(KeyboardFocus *desktop) { m_desktop = desktop; }
    KeyboardFocus *desktop() const { return m_desktop; }

    // Remembers the focused window, unless the keyboard is taken already.
    // Called before a break window shows, since showing one may move the focus.
    void take();
    // Asks for the keyboard to go to `overlay`, a shown break window that the
    // window manager manages (only the window manager can activate it), and
    // again until the window manager reports it active.
    void holdWith(KeyboardFocus::WindowId overlay);
    // Stops asking for the overlay of holdWith(), which is going away.
    void releaseOverlay();
    // Whether the window manager reports the overlay of the latest holdWith()
    // as the focused window.
    bool isHeldByOverlay() const;
    // Hands the keyboard back to the remembered window when it is still shown,
    // and forgets it.
    void giveBack();

    KeyboardFocus::WindowId remembered() const { return m_remembered; }

private:
    void askAgain();

    QPointer<KeyboardFocus> m_desktop;
    KeyboardFocus::WindowId m_remembered = 0;
    KeyboardFocus::WindowId m_overlay = 0;
    bool m_holding = false;
    QTimer m_retry;
    int m_attempts = 0;
};
