#pragma once

#include "platform/keyboardfocus.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>

class Clock;
class WindowFactory;

// Opens and closes the tray icon's popover (Popover.qml), a frameless window
// placed by the click on the tray icon (PopoverPlacement) inside the work
// area of the screen under it. A click
// on the tray icon toggles it; Escape and losing the focus close it. The
// window is built for each opening and destroyed on closing, so its content
// (and the active-task lookup) starts fresh each time. Owned by the
// application delegate; main thread.
class PopoverController : public QObject
{
    Q_OBJECT
public:
    PopoverController(WindowFactory &factory, const Clock &clock, QObject *parent = nullptr);
    ~PopoverController() override;

    // A tray activation at `hostPoint`, where the tray host says the click
    // was (null when it did not say). The click that lands on the tray icon
    // while the popover is open first takes the focus from it (closing it);
    // that same click must not open it again, so a toggle shortly after a
    // focus-loss close does nothing.
    void toggle(QPoint hostPoint = {});
    void open(QPoint hostPoint = {});
    void close();
    // Escape: closes, then gives the keyboard back to the window that had it
    // when the popover opened, if that window is still shown (a popover that
    // disappears leaves the focus nowhere).
    void dismiss();
    // Where the keyboard is read from and handed back; may be null (then
    // nothing is handed back). Must outlive this controller.
    void setKeyboardFocus(KeyboardFocus *desktop) { m_desktop = desktop; }
    bool isOpen() const { return !m_window.isNull(); }
    QQuickWindow *window() const { return m_window; }

signals:
    // Just before the window is built, so its model can bring its content
    // up to date and the window is sized and placed for it.
    void aboutToOpen();
    void openChanged();
    // Where the open popover is on the desktop, as it opens and whenever it
    // moves or resizes; an empty rectangle once it has closed.
    void frameChanged(const QRect &frame);

private:
    void closeOnFocusLoss();

    WindowFactory &m_factory;
    const Clock &m_clock;
    QPointer<QQuickWindow> m_window;
    QDateTime m_focusLossCloseAt;
    QPointer<KeyboardFocus> m_desktop;
    KeyboardFocus::WindowId m_returnTo = 0;
};
