/*
 * Shows one QML popover window at the pointer and hides it again, driven by toggle() from tray
 * clicks. The open window is held in m_window, and close() clears it before hiding. The window's
 * closeRequested signal and its loss of focus also lead to close(). A close caused by focus loss
 * stamps the time from the injected clock, and toggle() reads that stamp to tell the click that
 * took focus apart from a click asking to open again.
 */
#include "app/popovercontroller.h"

#include "app/popoverplacement.h"
#include "platform/clock.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

Q_LOGGING_CATEGORY(lcPopover, "org.farlook.Farlook.Popover")

namespace
{
// How long after a focus-loss close a tray click counts as the closing click.
constexpr qint64 secondClickWindowMs = 400;
} // namespace

PopoverController::PopoverController(QQmlEngine *engine, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_clock(clock)
{
}

PopoverController::~PopoverController()
{
    // Only a window that is still open is deleted here; close() has already cleared m_window for a
    // closed one and handed that one to deleteLater.
    delete m_window.data();
}

void PopoverController::toggle()
{
    if (isOpen()) {
        close();
        return;
    }
    // A tray click first takes focus from the popover, which closes it, and only then arrives
    // here. Within 400 ms it is that same click. For example, a close at 1000 ms and a click at
    // 1250 ms gives 250 < 400, so nothing opens, and the stamp is cleared so that the next click
    // opens.
    if (m_focusLossCloseAt.isValid()
        && m_focusLossCloseAt.msecsTo(m_clock.now()) < secondClickWindowMs) {
        m_focusLossCloseAt = {};
        return;
    }
    open();
}

void PopoverController::open()
{
    if (isOpen()) {
        m_window->requestActivate();
        return;
    }
    QQmlComponent component(m_engine);
    component.setData("import Farlook.App\nPopover {}\n", QUrl());
    QObject *object = component.create();
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qCWarning(lcPopover).noquote() << "cannot build the popover" << component.errorString();
        delete object;
        return;
    }
    // C++ ownership keeps the engine's garbage collector from deleting a window that m_window
    // still points at.
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    m_window = window;
    m_focusLossCloseAt = {};

    const QPoint pointer = QCursor::pos();
    QScreen *screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        window->setScreen(screen);
        window->setPosition(
            PopoverPlacement::topLeft(pointer, window->size(), screen->availableGeometry()));
    }

    connect(window, SIGNAL(closeRequested()), this, SLOT(close()));
    connect(window, &QWindow::activeChanged, this, [this, window] {
        // Compared with m_window because close() clears it before hiding, so the deactivation that
        // our own close causes does not stamp a focus-loss time.
        if (!window->isActive() && window == m_window)
            closeOnFocusLoss();
    });
    window->show();
    window->raise();
    window->requestActivate();
    emit openChanged();
}

void PopoverController::close()
{
    if (!isOpen())
        return;
    QQuickWindow *window = m_window;
    m_window.clear();
    window->hide();
    window->deleteLater();
    emit openChanged();
}

void PopoverController::closeOnFocusLoss()
{
    m_focusLossCloseAt = m_clock.now();
    close();
}
