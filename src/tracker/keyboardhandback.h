#pragma once

#include "platform/keyboardfocus.h"
#include "tracker/browser.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>
#include <memory>

class Workspace;

// Keeps the keyboard in our window while a browser started there in the
// background presents its first window. Some window managers weigh the
// startup id's input time and leave the keyboard where it is; others
// (openbox) focus any window mapped more than a moment after the person's
// last input, and a browser maps its first window seconds after the click.
// So when a window of the browser takes the keyboard from our window as it
// appears, the keyboard is handed back there once, through KeyboardFocus (as
// a pager asks, stamped with the person's last input), which also raises
// our window above the browser's.
//
// Follows the window manager's reports (KeyboardFocus::windowsChanged), never
// polls. Ends after the hand-back; when the keyboard goes anywhere else (the
// person's own choice stands); once a new window has been listed for
// `appearing` without taking it; when our window is gone; or after `limit`.
// Main thread.
class KeyboardHandBack : public QObject
{
    Q_OBJECT
public:
    // How long after a window is listed its taking the keyboard counts as
    // coming with its appearing, not from the person.
    static constexpr std::chrono::milliseconds appearing {1000};
    // How long the browser's first window is waited for.
    static constexpr std::chrono::milliseconds limit {30000};

    // Starts following just before `browser` is started, when our window
    // holds the keyboard and the person's input there is known; otherwise
    // none. `keyboard` and `workspace` (which names the front app) must
    // outlive it.
    static std::unique_ptr<KeyboardHandBack> watch(
        KeyboardFocus &keyboard, const Workspace &workspace, Browser browser);

private:
    KeyboardHandBack(KeyboardFocus &keyboard, const Workspace &workspace, Browser browser,
        KeyboardFocus::WindowId held);

    void look();
    // Stops following; `outcome` is logged with the browser's name for %1.
    void finish(const QString &outcome);

    KeyboardFocus &m_keyboard;
    const Workspace &m_workspace;
    Browser m_browser;
    KeyboardFocus::WindowId m_held;
    QSet<KeyboardFocus::WindowId> m_listedBefore;
    QHash<KeyboardFocus::WindowId, qint64> m_listedAt; // ms of m_clock
    QElapsedTimer m_clock;
    bool m_done = false;
};
