#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>

class QQmlComponent;
class QQmlEngine;
class QQuickWindow;
class QScreen;

// The one way the application builds its QML windows: a window type named by
// its module and type name ("Farlook.App", "Popover"), created with its
// initial properties set before its bindings first run, on a chosen screen.
// Each type is compiled once and kept. The created window is owned by C++
// (the JavaScript collector never deletes it): the caller owns it and deletes
// it, usually with deleteLater() once it has closed. Main thread.
class WindowFactory : public QObject
{
    Q_OBJECT
public:
    explicit WindowFactory(QQmlEngine *engine, QObject *parent = nullptr);
    ~WindowFactory() override;

    // Returns nullptr, logged, when the type fails to build or is no window.
    // `screen` may be null: the platform's choice.
    QQuickWindow *create(const QString &module, const QString &type,
        const QVariantMap &initialProperties = {}, QScreen *screen = nullptr);

    // Shows the window in front, with the keyboard focus.
    static void present(QQuickWindow *window);

private:
    QQmlComponent *component(const QString &module, const QString &type);

    QQmlEngine *m_engine;
    QHash<QString, QQmlComponent *> m_components;
};
