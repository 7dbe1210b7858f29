#pragma once

#include "platform/keyboardfocus.h"

#include <QList>
#include <QSet>

// A desktop whose focused window and shown windows a test sets by hand; a
// focus request moves the focus there and is recorded. Each change a test
// makes is reported (windowsChanged) as a window manager would.
class FakeKeyboardFocus final : public KeyboardFocus
{
    Q_OBJECT
public:
    using KeyboardFocus::KeyboardFocus;

    WindowId focusedWindow() override { return m_focused; }
    bool isWindowShown(WindowId window) override { return m_shown.contains(window); }
    void focusWindow(WindowId window) override
    {
        m_requests.append(window);
        m_focused = window;
    }
    void focusUnmanagedWindow(WindowId window) override { focusWindow(window); }
    QList<WindowId> managedWindows() override { return m_managed; }
    quint32 lastInputTime() override { return m_lastInputTime; }

    void setFocused(WindowId window)
    {
        m_focused = window;
        Q_EMIT windowsChanged();
    }
    void setShown(WindowId window, bool shown)
    {
        if (shown)
            m_shown.insert(window);
        else
            m_shown.remove(window);
    }
    void setManaged(const QList<WindowId> &windows)
    {
        m_managed = windows;
        Q_EMIT windowsChanged();
    }
    void setLastInputTime(quint32 time) { m_lastInputTime = time; }
    // Another client takes the keyboard from our `window`.
    void takeFocusFrom(WindowId window, Taker taker, WindowId to = 0)
    {
        m_focused = to;
        Q_EMIT focusLost(window, taker);
    }
    const QList<WindowId> &requests() const { return m_requests; }

private:
    WindowId m_focused = 0;
    QSet<WindowId> m_shown;
    QList<WindowId> m_managed;
    QList<WindowId> m_requests;
    quint32 m_lastInputTime = 0;
};
