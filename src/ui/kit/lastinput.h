#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Whether the person's last press was a key rather than a pointer, in any
// window of the application: a window or page that opens from a key shows
// its first control's focus ring at once, one opened by a click only from
// the first key on. Watches presses through an event filter on the
// application and never takes an event. One for the application, made as
// it starts (so the key that opens the first window counts) and owned by it;
// every QML engine shares it. Main thread.
class LastInput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool fromKeyboard READ fromKeyboard NOTIFY fromKeyboardChanged)
public:
    static LastInput *instance();
    static LastInput *create(QQmlEngine *, QJSEngine *);

    bool fromKeyboard() const { return m_fromKeyboard; }

Q_SIGNALS:
    void fromKeyboardChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit LastInput(QObject *parent);

    bool m_fromKeyboard = false;
};
