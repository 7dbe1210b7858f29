#include "app/tray/popovercontroller.h"

#include "app/tray/popoverplacement.h"
#include "platform/clock.h"
#include "shell/windowfactory.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

#include <utility>

namespace
{
// How long after a focus-loss close a tray click counts as the closing click.
constexpr qint64 secondClickWindowMs = 400;
} // namespace

PopoverController::PopoverController(WindowFactory &factory, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_factory(factory)
    , m_clock(clock)
{
}

PopoverController::~PopoverController()
{
    delete m_window.data();
}

void PopoverController::toggle(QPoint hostPoint)
{
    if (isOpen()) {
        close();
        return;
    }
    if (m_focusLossCloseAt.isValid()
        && m_focusLossCloseAt.msecsTo(m_clock.now()) < secondClickWindowMs) {
        m_focusLossCloseAt = {};
        return;
    }
    open(hostPoint);
}

void PopoverController::open(QPoint hostPoint)
{
    if (isOpen()) {
        m_window->requestActivate();
        return;
    }
    emit aboutToOpen();
    QQuickWindow *window
        = m_factory.create(QStringLiteral("Farlook.App"), QStringLiteral("Popover"));
    if (!window) {
        emit openChanged(); // still closed: whoever prepared for it stands down
        return;
    }
    m_window = window;
    m_focusLossCloseAt = {};
    // Read before the popover shows, since showing it moves the keyboard.
    m_returnTo = m_desktop ? m_desktop->focusedWindow() : 0;

    const QPoint anchor = PopoverPlacement::anchor(hostPoint, QCursor::pos());
    QScreen *screen = QGuiApplication::screenAt(anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        window->setScreen(screen);
        const QRect workArea = screen->availableGeometry();
        window->setPosition(PopoverPlacement::topLeft(anchor, window->size(), workArea));
        // Content that changes height while open (the active-task row)
        // grows away from the panel and stays inside the work area, instead
        // of spilling over the anchor and the panel.
        connect(window, &QWindow::heightChanged, this, [window, anchor, workArea] {
            window->setPosition(PopoverPlacement::topLeft(anchor, window->size(), workArea));
        });
    }

    connect(window, &QWindow::activeChanged, this, [this, window] {
        if (!window->isActive() && window == m_window)
            closeOnFocusLoss();
    });
    // Told before it shows, so what must not cover it has moved by then; and
    // again where the window manager puts it.
    const auto reportFrame = [this, window] {
        if (window == m_window)
            emit frameChanged(window->frameGeometry());
    };
    for (const auto changed :
        {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(window, changed, this, reportFrame);
    reportFrame();
    WindowFactory::present(window);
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
    emit frameChanged(QRect());
    emit openChanged();
}

void PopoverController::dismiss()
{
    if (!isOpen())
        return;
    const KeyboardFocus::WindowId returnTo = std::exchange(m_returnTo, 0);
    close();
    if (m_desktop && returnTo != 0 && m_desktop->isWindowShown(returnTo))
        m_desktop->focusWindow(returnTo);
}

void PopoverController::closeOnFocusLoss()
{
    m_focusLossCloseAt = m_clock.now();
    close();
}
