#pragma once

#include "platform/keyboardfocus.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>

class QWindow;

// The break's rules for the keyboard while a break is on screen: the overlay
// that took it keeps it from an ordinary window that opens during the break
// (the window manager focuses it while the person sees only the overlay, so
// what they type would land in a window they cannot see), and gives way to
// whatever the person or the system put in front of the break.
//
// It holds no grab: a screen locker must grab the keyboard, and one started
// by a shortcut or an idle timer says nothing before it tries. When an
// ordinary window takes the focus, the overlay takes it back at once (through
// `takeBack`). It never takes it from another client's grab (a locker, a
// menu) or from a window that bypasses the window manager (a locker's or a
// menu's window). It takes it back at most kTakeBacks times in a row when
// each loss comes within kFightMs of the take-back before it: a client that
// keeps taking it is left with it for the rest of the break. Once the session
// is asked to lock or the machine to sleep (yieldToLocker()), the focus is
// not taken back for the rest of the break.
//
// Focus losses come from the desktop's KeyboardFocus, as the window system
// reports them; without one, from the overlay's activeChanged. Owned by the
// OverlayWindowController; main thread.
class BreakKeyboardHold : public QObject
{
    Q_OBJECT
public:
    using TakeBack = std::function<void(QWindow *)>;

    static constexpr int kTakeBacks = 5;
    static constexpr qint64 kFightMs = 1000;

    explicit BreakKeyboardHold(QObject *parent = nullptr);
    ~BreakKeyboardHold() override;

    void setDesktop(KeyboardFocus *desktop) { m_desktop = desktop; }

    // Holds the keyboard in `overlay`, a shown or showing break window, until
    // release(); `takeBack` asks for the focus to come back to it.
    void hold(QWindow *overlay, TakeBack takeBack);
    // Stops taking the focus back; before the overlay hides.
    void release();
    // A screen locker is about to take the keyboard (the session was asked
    // to lock, or the machine is going to sleep): the focus goes wherever it
    // goes for the rest of this break.
    void yieldToLocker();
    bool hasYielded() const { return m_yielded; }

private:
    void noteActive();
    void noteFocusLost(KeyboardFocus::WindowId window, KeyboardFocus::Taker taker);
    void takeBackWithinBounds();

    QPointer<KeyboardFocus> m_desktop;
    QPointer<QWindow> m_overlay;
    KeyboardFocus::WindowId m_overlayId = 0;
    TakeBack m_takeBack;
    QMetaObject::Connection m_active;
    QMetaObject::Connection m_lost;
    // Whether the overlay had the focus: only a focus it had and lost is
    // taken back, never one it has not had yet.
    bool m_wasActive = false;
    bool m_yielded = false;
    bool m_gaveUp = false;
    int m_takeBacks = 0; // in a row, each within kFightMs of the one before
    QElapsedTimer m_lastTakeBack;
};
