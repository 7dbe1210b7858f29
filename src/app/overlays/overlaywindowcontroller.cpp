#include "app/overlays/overlaywindowcontroller.h"

#include "app/overlays/breakoverlaymodel.h"
#include "app/overlays/prebreakwarningmodel.h"
#include "shell/windowfactory.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

Q_LOGGING_CATEGORY(lcOverlay, "org.farlook.Farlook.Overlay")

namespace
{

constexpr int kWarningInset = 10;
constexpr int kScreenChangeDelayMs = 250;
// Long enough for the windows' deferred deletion and their render threads to
// finish.
constexpr int kMemoryReleaseDelayMs = 1000;

// Qt Quick layouts are polished only in a window on screen. While a prepared
// window waits hidden, its model keeps changing (the snooze offers' Repeater
// makes its buttons anew on every change), and a layout left unpolished keeps
// pointers to the removed buttons until it is shown, which then crashes once
// they are deleted. Polishing after each change keeps the layouts current.
void polishHiddenItems(QQuickWindow *window)
{
    if (window->isVisible())
        return;
    QList<QQuickItem *> pending {window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeLast();
        item->ensurePolished();
        pending.append(item->childItems());
    }
}

const QString kModule = QStringLiteral("Farlook.App");
const QString kBreakWindowType = QStringLiteral("BreakOverlayWindow");
const QString kWarningWindowType = QStringLiteral("PreBreakWarningWindow");

// Frameless, above everything and, on X11, unmanaged by the window manager.
constexpr Qt::WindowFlags kOverlayFlags = Qt::Window | Qt::FramelessWindowHint
    | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint;

// The overlay that takes the keyboard where only the window manager can give
// it: a managed window, which the window manager keeps above everything while
// it is full screen and active.
constexpr Qt::WindowFlags kManagedOverlayFlags
    = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;

} // namespace

OverlayWindowController::OverlayWindowController(WindowFactory &windowFactory,
    ModelFactory breakModel, ModelFactory warningModel, QObject *parent)
    : QObject(parent)
    , m_windowFactory(windowFactory)
    , m_breakModel(std::move(breakModel))
    , m_warningModel(std::move(warningModel))
{
    m_screenChangeDelay.setSingleShot(true);
    m_screenChangeDelay.setInterval(kScreenChangeDelayMs);
    connect(
        &m_screenChangeDelay, &QTimer::timeout, this, &OverlayWindowController::rebuildForScreens);
    m_memoryRelease.setSingleShot(true);
    m_memoryRelease.setInterval(kMemoryReleaseDelayMs);
    connect(&m_memoryRelease, &QTimer::timeout, this, [] {
#if defined(__GLIBC__)
        // A scene graph frees tens of megabytes (frame buffers, glyph caches,
        // the rasteriser's per-thread heaps); glibc keeps freed heap pages
        // mapped unless asked, so without this every break ratchets the
        // footprint up.
        malloc_trim(0);
#endif
    });
}

OverlayWindowController::~OverlayWindowController()
{
    stopObservingScreenChanges();
    tearDownBreakWindows();
    hideWarning();
    discardPreparedWindows();
}

QList<QScreen *> OverlayWindowController::orderedScreens()
{
    QList<QScreen *> screens = QGuiApplication::screens();
    // Qt's offscreen/xcb platforms report a placeholder screen with no
    // geometry when no display is attached; it covers nothing.
    screens.removeIf([](QScreen *screen) { return screen->geometry().isEmpty(); });
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary && screens.removeOne(primary))
        screens.prepend(primary);
    return screens;
}

QQuickWindow *OverlayWindowController::createWindow(
    const QString &type, const ModelFactory &makeModel, QScreen *screen)
{
    // The model lives as long as its window: parented to it once created.
    QObject *model = makeModel(nullptr);
    QQuickWindow *window = m_windowFactory.create(
        kModule, type, {{QStringLiteral("model"), QVariant::fromValue(model)}}, screen);
    if (!window) {
        delete model;
        return nullptr;
    }
    model->setParent(window);
    return window;
}

QQuickWindow *OverlayWindowController::createBreakWindow(QScreen *screen)
{
    QQuickWindow *window = createWindow(kBreakWindowType, m_breakModel, screen);
    if (!window)
        return nullptr;
    // Passive until shown: buildBreakWindows() picks the one for the keyboard.
    window->setFlags(kOverlayFlags | Qt::WindowDoesNotAcceptFocus);
    window->setGeometry(screen->geometry());
    // Connected after the window's bindings, so it runs after they update.
    if (auto *model
        = qobject_cast<BreakOverlayModel *>(window->property("model").value<QObject *>()))
        connect(
            model, &BreakOverlayModel::changed, window, [window] { polishHiddenItems(window); });
    return window;
}

QQuickWindow *OverlayWindowController::createWarningPanel()
{
    QQuickWindow *panel = createWindow(kWarningWindowType, m_warningModel, warningScreen());
    if (!panel)
        return nullptr;
    // Not a tool window: Qt makes one without a parent transient for a window
    // that is never mapped, and Mutter logs it as invalid at every warning.
    panel->setFlags(kOverlayFlags | Qt::WindowDoesNotAcceptFocus);
    panel->setColor(Qt::transparent);
    // As for the break windows: it may wait hidden for a few seconds.
    if (auto *model
        = qobject_cast<PreBreakWarningModel *>(panel->property("model").value<QObject *>()))
        connect(
            model, &PreBreakWarningModel::changed, panel, [panel] { polishHiddenItems(panel); });
    return panel;
}

void OverlayWindowController::destroyWindow(QQuickWindow *window)
{
    window->hide();
    window->close();
    // Deferred: a button of the window may be the caller, inside its event.
    window->deleteLater();
}

void OverlayWindowController::scheduleMemoryRelease()
{
    m_memoryRelease.start();
}

void OverlayWindowController::prepareBreakWindows()
{
    if (!m_breakWindows.isEmpty() || !m_prepared.isEmpty())
        return;
    const QList<QScreen *> screens = m_screens();
    for (QScreen *screen : screens) {
        if (QQuickWindow *window = createBreakWindow(screen))
            m_prepared.append({screen, screen->geometry(), window});
    }
}

void OverlayWindowController::prepareWarning()
{
    if (m_warningWindow || m_preparedWarning)
        return;
    m_preparedWarning = createWarningPanel();
}

void OverlayWindowController::discardPreparedWindows()
{
    const QList<PreparedWindow> prepared = std::exchange(m_prepared, {});
    for (const PreparedWindow &entry : prepared) {
        if (entry.window)
            destroyWindow(entry.window);
    }
    if (QQuickWindow *panel = m_preparedWarning) {
        m_preparedWarning = nullptr;
        destroyWindow(panel);
    }
    if (!prepared.isEmpty())
        scheduleMemoryRelease();
}

QList<QQuickWindow *> OverlayWindowController::preparedBreakWindows() const
{
    QList<QQuickWindow *> windows;
    for (const PreparedWindow &entry : m_prepared) {
        if (entry.window)
            windows.append(entry.window);
    }
    return windows;
}

QQuickWindow *OverlayWindowController::takePreparedBreakWindow(QScreen *screen)
{
    for (qsizetype i = 0; i < m_prepared.size(); ++i) {
        const PreparedWindow &entry = m_prepared.at(i);
        // A display moved, resized or replaced since gets a new window: the
        // overlay per display follows the layout at the deadline.
        if (entry.window && entry.screen == screen && entry.geometry == screen->geometry()
            && entry.window->screen() == screen) {
            QQuickWindow *window = entry.window;
            m_prepared.removeAt(i);
            return window;
        }
    }
    return nullptr;
}

void OverlayWindowController::showWarning()
{
    if (m_warningWindow)
        return;
    QQuickWindow *panel = m_preparedWarning ? m_preparedWarning.data() : createWarningPanel();
    m_preparedWarning = nullptr;
    if (!panel)
        return;
    connect(panel, &QQuickWindow::frameSwapped, this,
        &OverlayWindowController::warningWindowExposed, Qt::SingleShotConnection);
    m_warningWindow = panel;
    positionWarningWindow();
    // A panel of the desktop added or moved while the warning shows: it moves
    // with the work area, unless the person has dragged it elsewhere.
    if (QScreen *screen = panel->screen()) {
        connect(screen, &QScreen::availableGeometryChanged, panel, [this, panel] {
            if (panel == m_warningWindow && panel->position() == m_warningPlacement)
                positionWarningWindow();
        });
    }
    panel->show();
}

void OverlayWindowController::hideWarning()
{
    if (!m_warningWindow)
        return;
    QQuickWindow *panel = m_warningWindow;
    m_warningWindow = nullptr;
    m_stepAside.forget();
    destroyWindow(panel);
    scheduleMemoryRelease();
}

void OverlayWindowController::positionWarningWindow()
{
    if (!m_warningWindow)
        return;
    QScreen *screen = warningScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QQuickWindow *panel = m_warningWindow;
    if (panel->screen() != screen)
        panel->setScreen(screen);
    m_warningPlacement
        = QPoint(area.right() + 1 - panel->width() - kWarningInset, area.top() + kWarningInset);
    panel->setPosition(m_warningPlacement);
    m_stepAside.placed(panel);
}

void OverlayWindowController::keepWarningClearOf(const QRect &area)
{
    m_stepAside.setAvoided(m_warningWindow, area);
}

QScreen *OverlayWindowController::warningScreen() const
{
    const QList<QScreen *> screens = orderedScreens();
    if (screens.isEmpty())
        return nullptr;
    const std::optional<QPoint> focus = m_focusLocator ? m_focusLocator() : std::nullopt;
    if (focus) {
        for (QScreen *screen : screens) {
            // The locator speaks the server's pixels; a screen's logical size
            // times its ratio is its extent in them, from its native origin.
            const QRect native(
                screen->geometry().topLeft(), screen->size() * screen->devicePixelRatio());
            if (native.contains(*focus))
                return screen;
        }
        qCDebug(lcOverlay) << "focused window centre" << *focus << "lies on no screen";
    }
    return screens.first();
}

void OverlayWindowController::buildBreakWindows()
{
    if (!m_breakWindows.isEmpty())
        return;

    const QList<QScreen *> screens = m_screens();
    if (screens.isEmpty()) {
        qCInfo(lcOverlay) << "no display to cover";
        discardPreparedWindows();
        return;
    }
    // The display under the pointer takes the keyboard so Escape reaches its
    // overlay; the others stay passive.
    QScreen *focusScreen = QGuiApplication::screenAt(QCursor::pos());
    if (!focusScreen || !screens.contains(focusScreen))
        focusScreen = screens.first();

    QQuickWindow *focusWindow = nullptr;
    for (QScreen *screen : screens) {
        QQuickWindow *window = takePreparedBreakWindow(screen);
        if (!window)
            window = createBreakWindow(screen);
        if (!window)
            continue;
        if (screen == focusScreen) {
            focusWindow = window;
            if (m_keyboardOverlayManaged) {
                window->setFlags(kManagedOverlayFlags);
                window->setWindowStates(Qt::WindowFullScreen);
            } else {
                window->setFlags(kOverlayFlags);
            }
        }
        m_unexposedBreakWindows.append(window);
        connect(window, &QQuickWindow::frameSwapped, this,
            [this, window] { noteBreakWindowExposed(window); });
        m_breakWindows.append(window);
    }
    // Prepared for a display that is gone or changed.
    discardPreparedWindows();
    // Before showing: a window manager may move the focus to a new window.
    // A managed overlay needs nothing remembered: when it goes, the window
    // manager activates the window before it in its own focus order, which
    // also knows the compositor's native windows (the X root's active window
    // does not change while one of them is active).
    if (!m_keyboardOverlayManaged)
        m_keyboard.take();
    for (QQuickWindow *window : std::as_const(m_breakWindows)) {
        if (window == focusWindow && m_keyboardOverlayManaged)
            window->showFullScreen();
        else
            window->show();
    }
    if (!focusWindow)
        return;
    const bool managed = m_keyboardOverlayManaged && m_keyboard.desktop();
    if (managed)
        m_keyboard.holdWith(focusWindow->winId());
    else
        focusWindow->requestActivate();
    m_keyboardHold.hold(focusWindow, [this, managed](QWindow *window) {
        if (managed)
            m_keyboard.holdWith(window->winId());
        else if (KeyboardFocus *desktop = m_keyboard.desktop())
            desktop->focusUnmanagedWindow(window->winId());
        else
            window->requestActivate();
    });
}

void OverlayWindowController::yieldKeyboardToLocker()
{
    if (m_breakWindows.isEmpty())
        return;
    m_keyboardHold.yieldToLocker();
    // Nor is the window manager asked again to activate the overlay.
    m_keyboard.releaseOverlay();
}

void OverlayWindowController::noteBreakWindowExposed(QQuickWindow *window)
{
    disconnect(window, &QQuickWindow::frameSwapped, this, nullptr);
    if (m_unexposedBreakWindows.removeOne(window) && m_unexposedBreakWindows.isEmpty())
        Q_EMIT breakWindowsExposed();
}

void OverlayWindowController::tearDownBreakWindows()
{
    removeBreakWindows();
    // After the windows are hidden: a request on the same connection as their
    // unmapping reaches the window manager after it.
    m_keyboard.giveBack();
}

void OverlayWindowController::removeBreakWindows()
{
    m_keyboardHold.release();
    m_keyboard.releaseOverlay();
    m_unexposedBreakWindows.clear();
    const QList<QQuickWindow *> windows = std::exchange(m_breakWindows, {});
    for (QQuickWindow *window : windows) {
        disconnect(window, nullptr, this, nullptr);
        destroyWindow(window);
    }
    if (!windows.isEmpty())
        scheduleMemoryRelease();
}

void OverlayWindowController::observeScreenChanges()
{
    if (m_observingScreens)
        return;
    m_observingScreens = true;
    auto *app = qGuiApp;
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        watchScreen(screen);
        scheduleScreenRebuild();
    });
    connect(app, &QGuiApplication::screenRemoved, this,
        &OverlayWindowController::scheduleScreenRebuild);
    connect(app, &QGuiApplication::primaryScreenChanged, this,
        &OverlayWindowController::scheduleScreenRebuild);
    const auto screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        watchScreen(screen);
}

void OverlayWindowController::watchScreen(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this,
        &OverlayWindowController::scheduleScreenRebuild, Qt::UniqueConnection);
}

void OverlayWindowController::stopObservingScreenChanges()
{
    if (!m_observingScreens)
        return;
    m_observingScreens = false;
    m_screenChangeDelay.stop();
    disconnect(qGuiApp, nullptr, this, nullptr);
    const auto screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        disconnect(screen, nullptr, this, nullptr);
}

void OverlayWindowController::scheduleScreenRebuild()
{
    if (m_observingScreens)
        m_screenChangeDelay.start();
}

void OverlayWindowController::rebuildForScreens()
{
    if (!m_observingScreens)
        return;
    qCInfo(lcOverlay) << "displays changed during a break; covering" << m_screens().size();
    // The keyboard stays taken: the new windows take it over.
    removeBreakWindows();
    buildBreakWindows();
    positionWarningWindow();
}
