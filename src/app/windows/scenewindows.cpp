/*
 * Creates main and settings windows from QML by identifier and tracks them through QPointer, so
 * destroyed windows read as null. Each window is destroyed once its close goes through. An event
 * filter on each window watches for Close, and visibility changes are forwarded as shownChanged so
 * that isShown's callers can decide whether to update. The destructor deletes whatever is still
 * open.
 */
#include "app/windows/scenewindows.h"

#include "app/windows/windowfocus.h"
#include "shell/windowfactory.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QQuickWindow>

#include <algorithm>

Q_LOGGING_CATEGORY(lcScenes, "org.farlook.Farlook.Scenes")

SceneWindows::SceneWindows(WindowFactory &factory, QObject *parent)
    : QObject(parent)
    , m_factory(factory)
{
}

SceneWindows::~SceneWindows()
{
    // QPointer reads null for windows already destroyed, and deleting null does nothing.
    for (const QPointer<QQuickWindow> &window : std::as_const(m_opened))
        delete window.data();
}

QQuickWindow *SceneWindows::openWindow(const QString &identifier)
{
    QString type;
    if (identifier == mainIdentifier) {
        type = QStringLiteral("MainWindow");
    } else if (identifier == settingsIdentifier) {
        // Checked before building, so a second settings window is never made; the existing one is
        // focused and nullptr is returned.
        if (WindowFocus::focusExistingWindow(settingsIdentifier))
            return nullptr;
        type = QStringLiteral("SettingsWindow");
    } else {
        qCWarning(lcScenes) << "no scene named" << identifier;
        return nullptr;
    }

    QQuickWindow *window = m_factory.create(QStringLiteral("Farlook.App"), type);
    if (!window)
        return nullptr;
    // The identifier is carried in objectName, which isShown matches on.
    window->setObjectName(identifier);
    window->installEventFilter(this);
    connect(window, &QWindow::visibilityChanged, this, &SceneWindows::shownChanged);
    // Drops pointers to destroyed windows, so the list does not grow with each open and close.
    m_opened.removeAll(nullptr);
    m_opened.append(window);
    WindowFactory::present(window);
    emit windowOpened(window);
    return window;
}

void SceneWindows::focusOrOpen(const QString &identifier)
{
    if (!WindowFocus::focusExistingWindow(identifier))
        openWindow(identifier);
}

bool SceneWindows::isShown(const QString &identifier) const
{
    return std::any_of(m_opened.cbegin(), m_opened.cend(), [&identifier](const auto &window) {
        return window && window->objectName() == identifier
            && window->visibility() != QWindow::Hidden
            && window->visibility() != QWindow::Minimized;
    });
}

bool SceneWindows::eventFilter(QObject *watched, QEvent *event)
{
    // Close events can be refused by a handler; the window is destroyed only
    // once the close went through.
    if (event->type() == QEvent::Close) {
        auto *window = static_cast<QQuickWindow *>(watched);
        // Queued, so the check runs after the close has been handled; a refused close leaves the
        // window visible, and it survives.
        QMetaObject::invokeMethod(
            window,
            [window] {
                if (!window->isVisible())
                    window->deleteLater();
            },
            Qt::QueuedConnection);
    }
    // Returning false lets the close event still reach the window and its handlers.
    return false;
}
