/*
 * Keeps a break overlay's focus against ordinary windows. hold() wires one of two loss sources:
 * the desktop's focusLost, matched against the overlay's native id, when a KeyboardFocus is set,
 * or else the window's own activeChanged. Both lead to takeBackWithinBounds(), which limits how
 * often the takeBack callback runs. release() disconnects and clears all per-break state; hold()
 * calls it first, so each overlay starts with zero take-backs and no yield.
 */
#include "app/overlays/breakkeyboardhold.h"

#include <QLoggingCategory>
#include <QWindow>

Q_LOGGING_CATEGORY(lcBreakKeyboardHold, "org.farlook.Farlook.BreakKeyboardHold")

BreakKeyboardHold::BreakKeyboardHold(QObject *parent)
    : QObject(parent)
{
}

BreakKeyboardHold::~BreakKeyboardHold()
{
    // Drops the connections and the callback, which may capture the controller.
    release();
}

void BreakKeyboardHold::hold(QWindow *overlay, TakeBack takeBack)
{
    release();
    if (!overlay)
        return;
    m_overlay = overlay;
    m_takeBack = std::move(takeBack);
    if (m_desktop) {
        m_overlayId = overlay->winId();
        m_lost = connect(
            m_desktop, &KeyboardFocus::focusLost, this, &BreakKeyboardHold::noteFocusLost);
    } else {
        // Snapshot taken at hold time: an overlay already active counts as having had the focus.
        m_wasActive = overlay->isActive();
        m_active = connect(overlay, &QWindow::activeChanged, this, &BreakKeyboardHold::noteActive);
    }
}

void BreakKeyboardHold::noteActive()
{
    if (!m_overlay)
        return;
    if (m_overlay->isActive()) {
        m_wasActive = true;
        return;
    }
    // A deactivation before the first activation is ignored.
    if (m_wasActive)
        takeBackWithinBounds();
}

void BreakKeyboardHold::noteFocusLost(KeyboardFocus::WindowId window, KeyboardFocus::Taker taker)
{
    // Losses reported for any other window are ignored.
    if (!m_overlay || window != m_overlayId)
        return;
    switch (taker) {
    case KeyboardFocus::Taker::grab:
        qCInfo(lcBreakKeyboardHold) << "another client grabbed the keyboard; the break leaves it";
        return;
    case KeyboardFocus::Taker::unmanagedWindow:
        qCInfo(lcBreakKeyboardHold)
            << "a window that bypasses the window manager took the keyboard; the break leaves it";
        return;
    case KeyboardFocus::Taker::window:
        takeBackWithinBounds();
        return;
    }
}

void BreakKeyboardHold::takeBackWithinBounds()
{
    if (m_yielded || m_gaveUp || !m_takeBack)
        return;
    // A loss more than kFightMs after the last take-back starts the count afresh. For example, six
    // losses 200 ms apart bring the count to 6, which is over 5, so the hold gives up until
    // release(). If the sixth loss comes 1500 ms after the fifth, the count resets and then
    // becomes 1.
    if (m_takeBacks > 0 && m_lastTakeBack.hasExpired(kFightMs))
        m_takeBacks = 0;
    if (++m_takeBacks > kTakeBacks) {
        m_gaveUp = true;
        qCInfo(lcBreakKeyboardHold)
            << "another window keeps taking the keyboard; the break leaves it to it";
        return;
    }
    qCDebug(lcBreakKeyboardHold)
        << "another window took the focus during the break; taking it back";
    // Restarted at every take-back, so the window is measured from the latest one.
    m_lastTakeBack.start();
    m_takeBack(m_overlay);
}

void BreakKeyboardHold::yieldToLocker()
{
    if (!m_overlay || m_yielded)
        return;
    m_yielded = true;
    qCInfo(lcBreakKeyboardHold) << "the screen is about to lock; the break leaves the keyboard";
}

void BreakKeyboardHold::release()
{
    disconnect(m_active);
    disconnect(m_lost);
    m_wasActive = false;
    m_yielded = false;
    m_gaveUp = false;
    m_takeBacks = 0;
    m_overlay = nullptr;
    m_overlayId = 0;
    m_takeBack = nullptr;
}
