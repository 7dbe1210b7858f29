/*
 * Decides whether the application should have taskbar entries and keeps windows that do not count
 * out of the taskbar. An application-wide event filter sees every window's Show, Hide and Close,
 * and focus-window changes are also watched; each one schedules a single queued apply(). apply()
 * recomputes the traits of all windows. Only when the policy changes does it log, activate the
 * first counting window when turning regular, and emit policyChanged. Showing a window that does
 * not count also queues a call to m_hint.
 */
#include "app/windows/taskbarpresence.h"

#include "platform/taskbarhint.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QWindow>

Q_LOGGING_CATEGORY(lcTaskbar, "org.farlook.Farlook.Taskbar")

TaskbarPresence::TaskbarPresence(QObject *parent)
    : QObject(parent)
{
}

TaskbarPresence::~TaskbarPresence()
{
    // qApp may already be gone at teardown; the filter is removed only if it was installed.
    if (m_observing && qApp)
        qApp->removeEventFilter(this);
}

bool TaskbarPresence::countsForTaskbar(const WindowTraits &window)
{
    // A window counts only when all three hold: visible, titled and not a panel.
    return window.visible && window.titled && !window.panel;
}

ActivationPolicy TaskbarPresence::desiredPolicy(const QList<WindowTraits> &windows)
{
    // The first match ends the scan; an empty list gives accessory.
    for (const WindowTraits &window : windows) {
        if (countsForTaskbar(window))
            return ActivationPolicy::regular;
    }
    return ActivationPolicy::accessory;
}

WindowTraits TaskbarPresence::traitsOf(const QWindow &window)
{
    const Qt::WindowFlags flags = window.flags();
    const Qt::WindowType type = window.type();
    WindowTraits traits;
    traits.visible = window.isVisible();
    // These types count as untitled whatever their flags say.
    const bool undecoratedType = type == Qt::Popup || type == Qt::ToolTip
        || type == Qt::SplashScreen || type == Qt::Desktop;
    traits.titled = !undecoratedType && !(flags & Qt::FramelessWindowHint)
        && !(flags & Qt::X11BypassWindowManagerHint);
    // Popup, ToolTip and SplashScreen are both untitled and panels; Tool and Drawer are only
    // panels, so a titled tool window still does not count.
    traits.panel = type == Qt::Tool || type == Qt::Popup || type == Qt::ToolTip
        || type == Qt::SplashScreen || type == Qt::Drawer;
    return traits;
}

ActivationPolicy TaskbarPresence::apply()
{
    const QWindowList windows = QGuiApplication::allWindows();
    QList<WindowTraits> traits;
    traits.reserve(windows.size());
    for (const QWindow *window : windows)
        traits.append(traitsOf(*window));

    const ActivationPolicy desired = desiredPolicy(traits);
    // m_policy starts as accessory, so a first apply with no counting window neither activates nor
    // emits anything.
    if (desired == m_policy)
        return desired;

    m_policy = desired;
    qCDebug(lcTaskbar) << "taskbar policy"
                       << (desired == ActivationPolicy::regular ? "regular" : "accessory");
    if (desired == ActivationPolicy::regular) {
        // The indexes of traits and windows line up because both lists were filled in the same
        // order.
        for (qsizetype i = 0; i < windows.size(); ++i) {
            if (countsForTaskbar(traits.at(i))) {
                windows.at(i)->requestActivate();
                break;
            }
        }
    }
    emit policyChanged(desired);
    return desired;
}

void TaskbarPresence::observeWindowVisibility()
{
    // The guard keeps repeated calls from installing the filter and the connection twice; apply
    // still runs each time.
    if (!m_observing) {
        qApp->installEventFilter(this);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &TaskbarPresence::scheduleTaskbarPresenceUpdate);
        m_observing = true;
    }
    apply();
}

void TaskbarPresence::scheduleTaskbarPresenceUpdate()
{
    // Any number of events before the queued call runs lead to a single apply.
    if (m_updateQueued)
        return;
    m_updateQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before apply, so events raised during apply can queue another run.
            m_updateQueued = false;
            apply();
        },
        Qt::QueuedConnection);
}

bool TaskbarPresence::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees every object's events; only windows matter.
    if (!watched->isWindowType())
        return false;
    auto *window = static_cast<QWindow *>(watched);
    switch (event->type()) {
    case QEvent::Show: {
        WindowTraits traits = traitsOf(*window);
        // isVisible() is still false during Show, so visible is forced to true before the window
        // is judged.
        traits.visible = true;
        // Sent before the window is mapped: the window manager is asked once
        // it is, after Qt has shown it.
        if (m_hint && !countsForTaskbar(traits)) {
            QMetaObject::invokeMethod(
                this,
                [this, shown = QPointer<QWindow>(window)] {
                    // Checked again on the queued run, because the window may have been destroyed,
                    // hidden again or the hint cleared in between.
                    if (m_hint && shown && shown->isVisible() && shown->handle())
                        m_hint->skipTaskbar(shown->winId());
                },
                Qt::QueuedConnection);
        }
        scheduleTaskbarPresenceUpdate();
        break;
    }
    case QEvent::Close:
    case QEvent::Hide:
        scheduleTaskbarPresenceUpdate();
        break;
    default:
        break;
    }
    // Never consumes an event.
    return false;
}
