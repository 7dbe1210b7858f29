#include "app/overlays/breakkeyboardhold.h"

#include <QLoggingCategory>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcBreakKeyboardHold, "org.farlook.Farlook.BreakKeyboardHold")

BreakKeyboardHold::BreakKeyboardHold(QObject *parent)
    : QObject(parent)
{
}

BreakKeyboardHold::~BreakKeyboardHold()
{
    release();
}

void BreakKeyboardHold::hold(QQuickWindow *overlay, bool grab, TakeBack takeBack)
{
    release();
    if (!overlay)
        return;
    m_overlay = overlay;
    m_takeBack = std::move(takeBack);
    m_wasActive = overlay->isActive();
    m_active = connect(overlay, &QWindow::activeChanged, this, &BreakKeyboardHold::noteActive);
    if (!grab)
        return;
    // A grab needs the window on screen (the server refuses one before): at
    // its first frame, or once it has the focus, whichever comes first.
    if (overlay->isExposed())
        this->grab();
    else
        m_exposed = connect(overlay, &QQuickWindow::frameSwapped, this, &BreakKeyboardHold::grab);
}

void BreakKeyboardHold::grab()
{
    disconnect(m_exposed);
    if (!m_overlay || m_grabbed)
        return;
    m_grabbed = m_overlay->setKeyboardGrabEnabled(true);
    if (m_grabbed)
        qCDebug(lcBreakKeyboardHold) << "the break holds the keyboard";
    else
        qCInfo(lcBreakKeyboardHold)
            << "keyboard grab refused; the break takes the focus back when it loses it";
}

void BreakKeyboardHold::noteActive()
{
    if (!m_overlay)
        return;
    const bool active = m_overlay->isActive();
    if (active) {
        m_wasActive = true;
        if (m_exposed)
            grab();
        return;
    }
    if (!m_wasActive || !m_takeBack)
        return;
    qCDebug(lcBreakKeyboardHold)
        << "another window took the focus during the break; taking it back";
    m_takeBack(m_overlay);
}

void BreakKeyboardHold::release()
{
    disconnect(m_exposed);
    disconnect(m_active);
    if (m_overlay && m_grabbed)
        m_overlay->setKeyboardGrabEnabled(false);
    m_grabbed = false;
    m_wasActive = false;
    m_overlay = nullptr;
    m_takeBack = nullptr;
}
