/*
 * Builds QML windows from a module and type name. component() compiles a one-line QML source that
 * imports the module, and caches it under "module/type". create() instantiates it in two phases,
 * so initial properties and the screen are applied before the object completes. The window is then
 * handed to C++ ownership.
 */
#include "shell/windowfactory.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcWindows, "org.farlook.Farlook.Windows")

WindowFactory::WindowFactory(QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
}

WindowFactory::~WindowFactory() = default;

QQmlComponent *WindowFactory::component(const QString &module, const QString &type)
{
    const QString key = module + QLatin1Char('/') + type;
    // A type that failed to build is never inserted, so each later call compiles it again and logs
    // again.
    if (QQmlComponent *cached = m_components.value(key))
        return cached;
    // Module and type come from our own code, never from outside input.
    auto *component = new QQmlComponent(m_engine, this);
    // For "Farlook.App" and "Popover" the source is "import Farlook.App", a newline, then "Popover
    // {}"; the empty URL gives the component no base location.
    component->setData(QStringLiteral("import %1\n%2 {}\n").arg(module, type).toUtf8(), QUrl());
    if (component->isError()) {
        qCWarning(lcWindows).noquote() << "cannot build" << key << component->errorString();
        delete component;
        return nullptr;
    }
    m_components.insert(key, component);
    return component;
}

QQuickWindow *WindowFactory::create(const QString &module, const QString &type,
    const QVariantMap &initialProperties, QScreen *screen)
{
    QQmlComponent *source = component(module, type);
    if (!source)
        return nullptr;
    QObject *object = source->beginCreate(m_engine->rootContext());
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qCWarning(lcWindows).noquote()
            << module + QLatin1Char('/') + type << "is not a window:" << source->errorString();
        // An object that is not a window still gets completeCreate() after beginCreate() before it
        // is deleted.
        if (object)
            source->completeCreate();
        delete object;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    if (!initialProperties.isEmpty())
        source->setInitialProperties(window, initialProperties);
    if (screen)
        window->setScreen(screen);
    source->completeCreate();
    return window;
}

void WindowFactory::present(QQuickWindow *window)
{
    window->show();
    window->raise();
    window->requestActivate();
}
