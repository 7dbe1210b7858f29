#pragma once

// QML access to the long-lived objects the composition root builds. Each
// wrapper registers a C++-owned object as a QML singleton whose create() hands
// out the one instance installed before any QML loads; QML never constructs or
// deletes them. The engine's, store's and tracker's own headers stay free of
// QtQml. Main thread.

#include "config/settings.h"
#include "config/settingsproperties.h"
#include "engine/breakengine.h"
#include "shell/activetask.h"
#include "shell/approuter.h"
#include "shell/savebacklognotice.h"
#include "shell/viewservices.h"
#include "tracker/screentimetracker.h"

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
        Q_ASSERT_X(s_object, "SingletonInstance", "install the object before QML loads");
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

// Settings for views: one typed property per key, notifying whoever wrote it.
struct SettingsForeign : SingletonInstance<SettingsProperties> {
    Q_GADGET
    QML_FOREIGN(SettingsProperties)
    QML_NAMED_ELEMENT(Settings)
    QML_SINGLETON
};

// Today's screen time (todayActiveSeconds), live.
struct ScreenTimeTrackerForeign : SingletonInstance<ScreenTimeTracker> {
    Q_GADGET
    QML_FOREIGN(ScreenTimeTracker)
    QML_NAMED_ELEMENT(ScreenTimeTracker)
    QML_SINGLETON
};

struct ActiveTaskForeign : SingletonInstance<ActiveTask> {
    Q_GADGET
    QML_FOREIGN(ActiveTask)
    QML_NAMED_ELEMENT(ActiveTask)
    QML_SINGLETON
};

// The line shown while writes wait for the history.
struct SaveBacklogNoticeForeign : SingletonInstance<SaveBacklogNotice> {
    Q_GADGET
    QML_FOREIGN(SaveBacklogNotice)
    QML_NAMED_ELEMENT(SaveBacklogNotice)
    QML_SINGLETON
};

struct ShellSingletons {
    BreakEngine *engine = nullptr;
    AppRouter *router = nullptr;
    ScreenTimeTracker *tracker = nullptr;
    ActiveTask *activeTask = nullptr;
    FarlookStore *store = nullptr; // none when the history failed to open
    const Clock *clock = nullptr;
    // None: a line that never shows (views under test without a history).
    SaveBacklogNotice *saveBacklog = nullptr;
};

// Installs every singleton above; call before any QML loads. The settings'
// properties object lives as long as the process-wide Settings facade.
inline void installShellSingletons(const ShellSingletons &objects)
{
    AppRouterForeign::install(objects.router);
    BreakEngineForeign::install(objects.engine);
    SettingsForeign::install(new SettingsProperties(Settings::instance()));
    ScreenTimeTrackerForeign::install(objects.tracker);
    ActiveTaskForeign::install(objects.activeTask);
    static SaveBacklogNotice neverShown(nullptr);
    SaveBacklogNoticeForeign::install(objects.saveBacklog ? objects.saveBacklog : &neverShown);
    ViewServices::install({objects.engine, objects.store, objects.tracker, objects.clock,
        objects.router, objects.activeTask});
}
