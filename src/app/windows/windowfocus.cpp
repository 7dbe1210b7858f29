/*
 * Restores, shows, raises and activates the first application window whose objectName starts with
 * the given prefix.
 */
#include "app/windows/windowfocus.h"

#include <QGuiApplication>
#include <QWindow>

bool WindowFocus::focusExistingWindow(const QString &identifier)
{
    const auto windows = QGuiApplication::allWindows();
    for (QWindow *window : windows) {
        if (!window->objectName().startsWith(identifier))
            continue;
        // Only the minimized flag is cleared, so a maximized or full-screen state survives the
        // restore.
        if (window->windowStates() & Qt::WindowMinimized)
            window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->requestActivate();
        return true;
    }
    return false;
}
