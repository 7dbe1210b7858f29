#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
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
// On X11 both kinds of window bypass the window manager (override-redirect),
// which keeps them above full-screen windows and panels, on every desktop, and
// out of the taskbar. The warning panel never takes keyboard focus; during a
// break exactly one overlay (on the display under the pointer) takes it so the
// double-Escape action can arrive.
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
    // One break window per screen, primary screen first. Only from an empty
    // list: a non-empty list is left as it is.
    void buildBreakWindows();
    void tearDownBreakWindows();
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

    // The centre of the focused window in desktop pixels, or none when
    // unknown. Without one the warning opens on the primary screen.
    using FocusLocator = std::function<std::optional<QPoint>()>;
    void setFocusLocator(FocusLocator locator) { m_focusLocator = std::move(locator); }
    // The screen holding the focused window's centre, else the primary one;
    // null without any screen.
    QScreen *warningScreen() const;

    const QList<QQuickWindow *> &breakWindows() const { return m_breakWindows; }
    QQuickWindow *warningWindow() const { return m_warningWindow; }

    // Screens in presentation order: the primary first, then the others in
    // the platform's order.
    static QList<QScreen *> orderedScreens();

Q_SIGNALS:
    // Every break window of the current set has drawn its first frame.
    void breakWindowsExposed();
    void warningWindowExposed();

private:
    QQuickWindow *createWindow(const QString &type, const ModelFactory &makeModel, QScreen *screen);
    void scheduleScreenRebuild();
    void rebuildForScreens();
    void watchScreen(QScreen *screen);
    void noteBreakWindowExposed(QQuickWindow *window);

    WindowFactory &m_windowFactory;
    ModelFactory m_breakModel;
    ModelFactory m_warningModel;
    FocusLocator m_focusLocator;
    QList<QQuickWindow *> m_breakWindows;
    QList<QQuickWindow *> m_unexposedBreakWindows;
    QPointer<QQuickWindow> m_warningWindow;
    bool m_observingScreens = false;
    // Coalesces a burst of screen notifications (one hot-plug sends several)
    // into one rebuild.
    QTimer m_screenChangeDelay;
};
