#include "ui/kit/lastinput.h"

#include <QCoreApplication>
#include <QEvent>

LastInput::LastInput(QObject *parent)
    : QObject(parent)
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

bool LastInput::eventFilter(QObject *watched, QEvent *event)
{
    // Presses only: a pointer moving over a window says nothing of how the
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
    if (fromKeyboard != m_fromKeyboard) {
        m_fromKeyboard = fromKeyboard;
        Q_EMIT fromKeyboardChanged();
    }
    return QObject::eventFilter(watched, event);
}
