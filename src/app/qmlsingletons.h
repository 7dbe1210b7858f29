#pragma once

// QML access to the objects the AppDelegate owns. Each wrapper registers a
// C++-owned object as a QML singleton whose create() hands out the one instance
// main() installed; QML never constructs or deletes them.

#include "app/approuter.h"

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
