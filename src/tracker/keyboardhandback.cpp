#include "tracker/keyboardhandback.h"

#include "platform/workspace.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcKeyboardHandBack, "org.farlook.Farlook.KeyboardHandBack")

std::unique_ptr<KeyboardHandBack> KeyboardHandBack::watch(
    KeyboardFocus &keyboard, const Workspace &workspace, Browser browser)
{
    const KeyboardFocus::WindowId held = keyboard.focusedWindow();
    const std::optional<RunningApp> front = workspace.frontmostApplication();
    // Only for a person who was working in our window: a start they made
    // from there, by a click or a key.
    if (held == 0 || !front || front->pid != QCoreApplication::applicationPid()
        || keyboard.lastInputTime() == 0)
        return nullptr;
    return std::unique_ptr<KeyboardHandBack>(
        new KeyboardHandBack(keyboard, workspace, browser, held));
}

KeyboardHandBack::KeyboardHandBack(KeyboardFocus &keyboard, const Workspace &workspace,
    Browser browser, KeyboardFocus::WindowId held)
    : m_keyboard(keyboard)
    , m_workspace(workspace)
    , m_browser(browser)
    , m_held(held)
{
    const QList<KeyboardFocus::WindowId> listed = keyboard.managedWindows();
    m_listedBefore = QSet<KeyboardFocus::WindowId>(listed.cbegin(), listed.cend());
    m_clock.start();
    connect(&keyboard, &KeyboardFocus::windowsChanged, this, &KeyboardHandBack::look);
    QTimer::singleShot(
        limit, this, [this] { finish(QStringLiteral("%1 showed no window in time")); });
}

void KeyboardHandBack::look()
{
    if (m_done)
        return;
    for (const KeyboardFocus::WindowId window : m_keyboard.managedWindows()) {
        if (m_listedBefore.contains(window) || m_listedAt.contains(window))
            continue;
        m_listedAt.insert(window, m_clock.elapsed());
        // A window that showed a moment without taking the keyboard: the
        // window manager left it with the person.
        QTimer::singleShot(appearing, this, [this, window] {
            if (m_keyboard.focusedWindow() != window)
                finish(QStringLiteral("%1's window appeared without the keyboard"));
        });
    }
    if (!m_keyboard.isWindowShown(m_held)) {
        finish(QStringLiteral("%1 started; the window that had the keyboard is gone"));
        return;
    }
    const KeyboardFocus::WindowId now = m_keyboard.focusedWindow();
    // None is the moment between two windows.
    if (now == 0 || now == m_held)
        return;
    const auto listedAt = m_listedAt.constFind(now);
    const bool appeared
        = listedAt != m_listedAt.constEnd() && m_clock.elapsed() - *listedAt <= appearing.count();
    const std::optional<RunningApp> front = m_workspace.frontmostApplication();
    if (!appeared || !front || Browser::matching(front->bundleIdentifier) != m_browser) {
        finish(QStringLiteral("%1 started; the keyboard went elsewhere and stays there"));
        return;
    }
    m_keyboard.focusWindow(m_held);
    finish(QStringLiteral("%1 took the keyboard as its window appeared; handed back"));
}

void KeyboardHandBack::finish(const QString &outcome)
{
    if (m_done)
        return;
    m_done = true;
    disconnect(&m_keyboard, nullptr, this, nullptr);
    qCInfo(lcKeyboardHandBack).noquote() << outcome.arg(m_browser.displayName());
}
