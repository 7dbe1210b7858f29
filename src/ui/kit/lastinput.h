#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Whether the person's last press was a key rather than a pointer, in any
// window of the application: a window or page that opens from a key shows
// its first control's focus ring at once, one opened by a click only from
// the first key on. Watches presses through an event filter on the
// application; it never takes an event. One per QML engine; main thread.
class LastInput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool fromKeyboard READ fromKeyboard NOTIFY fromKeyboardChanged)
public:
    explicit LastInput(QObject *parent = nullptr);

    bool fromKeyboard() const { return m_fromKeyboard; }

Q_SIGNALS:
    void fromKeyboardChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_fromKeyboard = false;
};
