#include "app/overlays/breakkeyboard.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBreakKeyboard, "org.farlook.Farlook.BreakKeyboard")

void BreakKeyboard::take()
{
    if (!m_desktop || m_holding)
        return;
    m_holding = true;
    m_remembered = m_desktop->focusedWindow();
    qCDebug(lcBreakKeyboard) << "keyboard taken from window" << Qt::hex << m_remembered;
}

void BreakKeyboard::holdWith(KeyboardFocus::WindowId overlay)
{
    m_overlay = overlay;
    if (m_desktop && overlay)
        m_desktop->focusWindow(overlay);
}

bool BreakKeyboard::isHeldByOverlay() const
{
    return m_desktop && m_overlay && m_desktop->focusedWindow() == m_overlay;
}

void BreakKeyboard::giveBack()
{
    m_overlay = 0;
    if (!m_holding)
        return;
    m_holding = false;
    const KeyboardFocus::WindowId window = std::exchange(m_remembered, 0);
    if (!m_desktop || !window)
        return;
    if (!m_desktop->isWindowShown(window)) {
        qCInfo(lcBreakKeyboard) << "window" << Qt::hex << window
                                << "that had the keyboard before the break is gone";
        return;
    }
    m_desktop->focusWindow(window);
}
