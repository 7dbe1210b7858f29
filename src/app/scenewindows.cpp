/*
 * Builds the app's top-level QML windows from a scene identifier and deletes each one once it has
 * closed. The main scene gets a new window on every call. The settings scene is brought to the
 * front when one is already open. Every built window is named after its identifier, watched by
 * this object's event filter, then shown and activated, and windowOpened announces it.
 */
#include "app/scenewindows.h"

#include "app/windowfocus.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcScenes, "org.farlook.Farlook.Scenes")

SceneWindows::SceneWindows(QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
}

QQuickWindow *SceneWindows::openWindow(const QString &identifier)
{
    QByteArray type;
    if (identifier == mainIdentifier) {
        type = "MainWindow";
    } else if (identifier == settingsIdentifier) {
        // A settings window that is already open is focused and no second one is built; the caller
        // gets null, just as it does when building fails.
        if (WindowFocus::focusExistingWindow(settingsIdentifier))
            return nullptr;
        type = "SettingsWindow";
    } else {
        qCWarning(lcScenes) << "no scene named" << identifier;
        return nullptr;
    }

    QQmlComponent component(m_engine);
    component.setData("import Farlook.App\n" + type + " {}\n", QUrl());
    QObject *object = component.create();
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qCWarning(lcScenes).noquote() << "cannot build" << identifier << component.errorString();
        delete object;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    window->setObjectName(identifier);
    window->installEventFilter(this);
    window->show();
    window->raise();
    window->requestActivate();
    emit windowOpened(window);
    return window;
}

void SceneWindows::focusOrOpen(const QString &identifier)
{
    if (!WindowFocus::focusExistingWindow(identifier))
        openWindow(identifier);
}

bool SceneWindows::eventFilter(QObject *watched, QEvent *event)
{
    // Close events can be refused by a handler; the window is destroyed only
    // once the close went through.
    if (event->type() == QEvent::Close) {
        auto *window = static_cast<QQuickWindow *>(watched);
        // Queued because the close has not been handled yet while the filter runs. On the next
        // pass of the event loop, a window that is still visible shows that the close was refused,
        // and it is kept.
        QMetaObject::invokeMethod(
            window,
            [window] {
                if (!window->isVisible())
                    window->deleteLater();
            },
            Qt::QueuedConnection);
    }
    // Returning false passes every event, Close included, on to the window.
    return false;
}
