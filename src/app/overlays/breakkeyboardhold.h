#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>

class QQuickWindow;
class QWindow;

// Keeps the keyboard in the break overlay that took it, for the rest of the
// break. A window that opens during a break is given the focus by the window
// manager while the person sees only the overlay, so what they type would land
// in a window they cannot see.
//
// Where asked to grab (X11, where the overlay is not managed), the overlay
// grabs the keyboard once it is on screen: every key then reaches it whatever
// the window manager focuses. Whether or not the grab holds, when another
// window takes the focus the overlay takes it back (through `takeBack`), so
// its Escape keeps working; without a grab (refused because another client
// holds one, or not offered on a Wayland compositor's X server, whose grab
// covers only X clients) that is all that keeps the keys. Owned by the
// OverlayWindowController; main thread.
class BreakKeyboardHold : public QObject
{
    Q_OBJECT
public:
    using TakeBack = std::function<void(QWindow *)>;

    explicit BreakKeyboardHold(QObject *parent = nullptr);
    ~BreakKeyboardHold() override;

    // Holds the keyboard in `overlay`, a shown or showing break window, until
    // release(); `takeBack` asks for the focus to come back to it.
    void hold(QQuickWindow *overlay, bool grab, TakeBack takeBack);
    // Ungrabs and stops taking the focus back; before the overlay hides.
    void release();
    bool isGrabbed() const { return m_grabbed; }

private:
    void grab();
    void noteActive();

    QPointer<QQuickWindow> m_overlay;
    TakeBack m_takeBack;
    QMetaObject::Connection m_exposed;
    QMetaObject::Connection m_active;
    bool m_grabbed = false;
    // Whether the overlay had the focus: only a focus it had and lost is
    // taken back, never one it has not had yet.
    bool m_wasActive = false;
};
