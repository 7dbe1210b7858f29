/*
 * Moves the keyboard into a break overlay and back again. take() records the focused window once
 * per break. holdWith() asks for the overlay and starts a retry timer whose askAgain() asks again
 * until the overlay is focused or the attempts run out. giveBack() stops the retries and refocuses
 * the recorded window if it is still shown.
 */
#include "app/overlays/breakkeyboard.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBreakKeyboard, "org.farlook.Farlook.BreakKeyboard")

namespace
{

// With 300 ms and 10 attempts there are ten requests in all, the last at 2.7 s; askAgain() gives
// up at 3 s.
constexpr int kRetryMs = 300;
constexpr int kAttempts = 10;

} // namespace

BreakKeyboard::BreakKeyboard(KeyboardFocus *desktop, QObject *parent)
    : QObject(parent)
    , m_desktop(desktop)
{
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &BreakKeyboard::askAgain);
}

void BreakKeyboard::take()
{
    if (!m_desktop || m_holding)
        return;
    // Set before reading the focus: a second take() during a rebuild returns early and keeps the
    // first window.
    m_holding = true;
    m_remembered = m_desktop->focusedWindow();
    qCDebug(lcBreakKeyboard) << "keyboard taken from window" << Qt::hex << m_remembered;
}

void BreakKeyboard::holdWith(KeyboardFocus::WindowId overlay)
{
    m_overlay = overlay;
    if (!m_desktop || !overlay)
        return;
    // The request on the next line counts as the first attempt.
    m_attempts = 1;
    m_desktop->focusWindow(overlay);
    m_retry.start();
}

void BreakKeyboard::askAgain()
{
    // Also ends the retries once releaseOverlay() has zeroed the overlay.
    if (!m_desktop || !m_overlay || isHeldByOverlay()) {
        m_retry.stop();
        return;
    }
    if (m_attempts >= kAttempts) {
        qCInfo(lcBreakKeyboard) << "the window manager did not activate the break window";
        m_retry.stop();
        return;
    }
    ++m_attempts;
    m_desktop->focusWindow(m_overlay);
}

void BreakKeyboard::releaseOverlay()
{
    m_overlay = 0;
    m_retry.stop();
}

bool BreakKeyboard::isHeldByOverlay() const
{
    return m_desktop && m_overlay && m_desktop->focusedWindow() == m_overlay;
}

void BreakKeyboard::giveBack()
{
    releaseOverlay();
    if (!m_holding)
        return;
    m_holding = false;
    const KeyboardFocus::WindowId window = std::exchange(m_remembered, 0);
    if (!m_desktop || !window)
        return;
    // A window closed during the break is only logged, not focused.
    if (!m_desktop->isWindowShown(window)) {
        qCInfo(lcBreakKeyboard) << "window" << Qt::hex << window
                                << "that had the keyboard before the break is gone";
        return;
    }
    m_desktop->focusWindow(window);
}
