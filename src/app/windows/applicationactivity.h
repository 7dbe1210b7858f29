#pragma once

#include "platform/keyboardfocus.h"

#include <QList>

class QWindow;

// Whether the person is working in one of our windows right now: the
// desktop's keyboard focus rests on a window of this process. Asked by the
// engine when a break begins, to leave out the notification while the person
// looks at Farlook anyway.
//
// Qt's application state is not enough on X11: once a break overlay has taken
// the keyboard and given it back to another program, Qt can go on reporting
// the application active. It is used only where there is no desktop focus to
// ask (no X11). Owned by main(), with the desktop focus it asks; main thread.
class ApplicationActivity
{
public:
    explicit ApplicationActivity(KeyboardFocus *desktop);

    bool isActive() const;

    // Whether `focused` (an X11 window id; 0 for none) is one of `windows`
    // that has a native window.
    static bool isOwnWindow(KeyboardFocus::WindowId focused, const QList<QWindow *> &windows);

private:
    KeyboardFocus *m_desktop;
};
