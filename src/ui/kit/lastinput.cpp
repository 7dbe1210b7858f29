/*
 * Keeps one LastInput for the application and updates fromKeyboard from the presses its filter on
 * the application sees. Every QML engine gets that same object, marked as owned by C++ so that no
 * engine deletes it.
 */
#include "ui/kit/lastinput.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJSEngine>
#include <QPointer>

namespace
{
// The pointer goes null if the application deletes the instance, and instance() would then make a
// new one.
QPointer<LastInput> s_instance;

void watchFromStart()
{
    LastInput::instance();
}
} // namespace

// Runs once the QCoreApplication exists, so it can be the parent.
Q_COREAPP_STARTUP_FUNCTION(watchFromStart)

LastInput::LastInput(QObject *parent)
    : QObject(parent)
{
    parent->installEventFilter(this);
}

LastInput *LastInput::instance()
{
    if (!s_instance)
        s_instance = new LastInput(QCoreApplication::instance());
    return s_instance;
}

LastInput *LastInput::create(QQmlEngine *, QJSEngine *)
{
    LastInput *shared = instance();
    QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
    return shared;
}

bool LastInput::eventFilter(QObject *watched, QEvent *event)
{
    // Presses only: a pointer passing over a window says nothing of how the
    // person is working, and a key's release follows its press.
    bool fromKeyboard = m_fromKeyboard;
    switch (event->type()) {
    case QEvent::KeyPress:
        fromKeyboard = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        fromKeyboard = false;
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    // The signal fires only on a change: ten key presses in a row emit once.
    if (fromKeyboard != m_fromKeyboard) {
        m_fromKeyboard = fromKeyboard;
        Q_EMIT fromKeyboardChanged();
    }
    // The base filter returns false, so every event still reaches its target.
    return QObject::eventFilter(watched, event);
}
