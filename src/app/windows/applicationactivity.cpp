/*
 * Decides whether keyboard focus rests on one of this process's windows by comparing the desktop's
 * focused window id with the native ids of Qt's windows. Qt's application state is used only when
 * no desktop focus object was given.
 */
#include "app/windows/applicationactivity.h"

#include <QGuiApplication>
#include <QWindow>

ApplicationActivity::ApplicationActivity(KeyboardFocus *desktop)
    : m_desktop(desktop)
{
}

bool ApplicationActivity::isActive() const
{
    if (!m_desktop)
        return QGuiApplication::applicationState() == Qt::ApplicationActive;
    return isOwnWindow(m_desktop->focusedWindow(), QGuiApplication::allWindows());
}

bool ApplicationActivity::isOwnWindow(
    KeyboardFocus::WindowId focused, const QList<QWindow *> &windows)
{
    // Id 0 means no window has focus, so nothing can match.
    if (focused == 0)
        return false;
    for (const QWindow *window : windows) {
        // winId() would create a native window for one that has none yet.
        if (window->handle() && KeyboardFocus::WindowId(window->winId()) == focused)
            return true;
    }
    return false;
}
