#pragma once

#include "app/overlays/breakkeyboard.h"
#include "app/overlays/breakkeyboardhold.h"
#include "app/overlays/warningstepaside.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>
#include <QTimer>

#include <functional>
#include <optional>

class QScreen;
class WindowFactory;

// Owns the windows that put a break and its warning on screen: one frameless
// break window per QScreen hosting the BreakOverlay view, and one small
// warning panel hosting the PreBreakWarning card. It never decides when: the
// AppDelegate calls it on every change of the engine's state, so every call is
// safe to repeat. The views read the engine themselves through its QML
// singleton. Owned by the AppDelegate for the whole run; main thread only.
//
// Building a window (QML objects, bindings, the native window) takes long
// enough to show as a late break, so the delegate asks for the windows a few
// seconds ahead: they are made hidden, with their models bound, and at the
// deadline only shown. A prepared break window is used only when its display
// is still there with the same geometry; anything else is built anew. Between
// breaks nothing is kept: the windows are destroyed and the heap memory their
// scene graphs freed is handed back to the system.
//
// On X11 both kinds of window bypass the window manager (override-redirect),
// which keeps them above full-screen windows and panels, on every desktop, and
// out of the taskbar. The warning panel never takes keyboard focus; during a
// break exactly one overlay (on the display under the pointer) takes it so the
// double-Escape action can arrive, and when the break is over the window that
// had the keyboard before gets it back (BreakKeyboard). That overlay keeps
// the keyboard for the whole break from a window that opens during it, and
// leaves it to a screen locker (BreakKeyboardHold). Where the compositor
// gives the keyboard only to windows its window manager activated (X11
// clients of a Wayland compositor), that one overlay is instead a managed
// full-screen window, activated through the window manager, which gives the
// keyboard back itself when the window goes.
class OverlayWindowController : public QObject
{
    Q_OBJECT

public:
    // Makes the view model of one window, parented to that window.
    using ModelFactory = std::function<QObject *(QObject *window)>;

    OverlayWindowController(WindowFactory &windowFactory, ModelFactory breakModel,
        ModelFactory warningModel, QObject *parent = nullptr);
    ~OverlayWindowController() override;

    // Shows the warning panel, placed by positionWarningWindow(); a shown
    // panel is left where it is (the person may have dragged it).
    void showWarning();
    void hideWarning();
    // One break window per screen, primary screen first, shown. Only from an
    // empty list: a non-empty list is left as it is. Uses the prepared windows
    // that still fit the screens, and drops the others.
    void buildBreakWindows();
    void tearDownBreakWindows();

    // Makes the break windows for the current screens, or the warning panel,
    // hidden and ready to show; repeated calls keep what is prepared.
    void prepareBreakWindows();
    void prepareWarning();
    // Drops whatever is prepared and not shown.
    void discardPreparedWindows();
    QList<QQuickWindow *> preparedBreakWindows() const;
    QQuickWindow *preparedWarning() const { return m_preparedWarning; }
    // While observed, any burst of screen changes (added, removed, moved,
    // resized, primary changed) rebuilds the break windows once, including
    // from an empty list (a display attached to a break that began without one).
    void observeScreenChanges();
    void stopObservingScreenChanges();
    bool isObservingScreenChanges() const { return m_observingScreens; }
    // Top-right corner of the work area of the screen where the person works
    // (warningScreen()), 10 px in from both edges. Does nothing without a
    // panel or without a screen.
    void positionWarningWindow();
    // An area the warning panel must leave uncovered (the open tray popover),
    // in desktop coordinates, or an empty one once it is gone. The panel
    // steps aside from it, now and whenever it is shown or placed, and goes
    // back when it clears (WarningStepAside).
    void keepWarningClearOf(const QRect &area);

    // The centre of the focused window in desktop pixels, or none when
    // unknown. Without one the warning opens on the primary screen.
    using FocusLocator = std::function<std::optional<QPoint>()>;
    void setFocusLocator(FocusLocator locator) { m_focusLocator = std::move(locator); }
    // The screen holding the focused window's centre, else the primary one;
    // null without any screen.
    QScreen *warningScreen() const;

    // Where the keyboard is taken from during a break and given back after it;
    // without one, focus is left to the toolkit. Must outlive this controller.
    void setKeyboardFocus(KeyboardFocus *focus)
    {
        m_keyboard.setDesktop(focus);
        m_keyboardHold.setDesktop(focus);
    }
    // Whether the overlay that takes the keyboard is a window the window
    // manager manages (full screen, kept above, activated through it).
    void setKeyboardOverlayManaged(bool managed) { m_keyboardOverlayManaged = managed; }
    bool isKeyboardOverlayManaged() const { return m_keyboardOverlayManaged; }
    // The session was asked to lock, or the machine to sleep: the break's
    // overlay stops holding the keyboard, which a screen locker must grab,
    // for the rest of the break.
    void yieldKeyboardToLocker();
    bool hasYieldedKeyboard() const { return m_keyboardHold.hasYielded(); }

    const QList<QQuickWindow *> &breakWindows() const { return m_breakWindows; }
    QQuickWindow *warningWindow() const { return m_warningWindow; }

    // Screens in presentation order: the primary first, then the others in
    // the platform's order.
    static QList<QScreen *> orderedScreens();
    // Where the break windows go (default: orderedScreens()); tests change
    // the layout through it.
    using ScreenSource = std::function<QList<QScreen *>()>;
    void setScreenSource(ScreenSource source) { m_screens = std::move(source); }

Q_SIGNALS:
    // Every break window of the current set has drawn its first frame.
    void breakWindowsExposed();
    void warningWindowExposed();

private:
    // A hidden break window made for one screen as it was then.
    struct PreparedWindow {
        QPointer<QScreen> screen;
        QRect geometry;
        QPointer<QQuickWindow> window;
    };

    QQuickWindow *createWindow(const QString &type, const ModelFactory &makeModel, QScreen *screen);
    QQuickWindow *createBreakWindow(QScreen *screen);
    QQuickWindow *createWarningPanel();
    QQuickWindow *takePreparedBreakWindow(QScreen *screen);
    static void destroyWindow(QQuickWindow *window);
    void scheduleMemoryRelease();
    void scheduleScreenRebuild();
    void rebuildForScreens();
    void watchScreen(QScreen *screen);
    void noteBreakWindowExposed(QQuickWindow *window);
    void removeBreakWindows();

    WindowFactory &m_windowFactory;
    ModelFactory m_breakModel;
    ModelFactory m_warningModel;
    FocusLocator m_focusLocator;
    ScreenSource m_screens = &OverlayWindowController::orderedScreens;
    QList<PreparedWindow> m_prepared;
    QPointer<QQuickWindow> m_preparedWarning;
    QList<QQuickWindow *> m_breakWindows;
    QList<QQuickWindow *> m_unexposedBreakWindows;
    QPointer<QQuickWindow> m_warningWindow;
    QPoint m_warningPlacement; // where positionWarningWindow() last put it
    bool m_observingScreens = false;
    bool m_keyboardOverlayManaged = false;
    BreakKeyboard m_keyboard;
    BreakKeyboardHold m_keyboardHold;
    WarningStepAside m_stepAside;
    // Coalesces a burst of screen notifications (one hot-plug sends several)
    // into one rebuild.
    QTimer m_screenChangeDelay;
    // Hands freed heap back to the system once torn-down windows are gone.
    QTimer m_memoryRelease;
};
