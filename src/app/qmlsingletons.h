#pragma once

// QML access to the long-lived objects main() builds. Each wrapper registers a
// C++-owned object as a QML singleton whose create() hands out the one
// instance installed by main(); QML never constructs or deletes them. The
// engine's own headers stay free of QtQml.

#include "app/appdelegate.h"
#include "app/approuter.h"
#include "config/settingsproperties.h"
#include "engine/breakengine.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

template<typename T> class SingletonInstance
{
public:
    static void install(T *object) { s_object = object; }
    static T *instance() { return s_object; }

    static T *create(QQmlEngine *, QJSEngine *)
    {
        Q_ASSERT_X(s_object, "SingletonInstance", "main() must install the object first");
        QJSEngine::setObjectOwnership(s_object, QJSEngine::CppOwnership);
        return s_object;
    }

private:
    static inline T *s_object = nullptr;
};

struct AppRouterForeign : SingletonInstance<AppRouter> {
    Q_GADGET
    QML_FOREIGN(AppRouter)
    QML_NAMED_ELEMENT(AppRouter)
    QML_SINGLETON
};

struct BreakEngineForeign : SingletonInstance<BreakEngine> {
    Q_GADGET
    QML_FOREIGN(BreakEngine)
    QML_NAMED_ELEMENT(BreakEngine)
    QML_SINGLETON
};

// The quit path (requestQuit) for the popover's Quit.
struct AppDelegateForeign : SingletonInstance<AppDelegate> {
    Q_GADGET
    QML_FOREIGN(AppDelegate)
    QML_NAMED_ELEMENT(AppDelegate)
    QML_SINGLETON
};

// Settings for views: one typed property per key, notifying whoever wrote it.
struct SettingsForeign : SingletonInstance<SettingsProperties> {
    Q_GADGET
    QML_FOREIGN(SettingsProperties)
    QML_NAMED_ELEMENT(Settings)
    QML_SINGLETON
};

// Installs every singleton above from the delegate; call before any QML loads.
inline void installQmlSingletons(AppDelegate &delegate)
{
    AppRouterForeign::install(delegate.router());
    BreakEngineForeign::install(&delegate.engine());
    AppDelegateForeign::install(&delegate);
    SettingsForeign::install(new SettingsProperties(&delegate));
}
