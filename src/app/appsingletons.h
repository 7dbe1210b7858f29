#pragma once

// QML access to the app's own C++-owned objects: the delegate's quit path
// and the view-models of the popover and the main window. Installed by the
// composition root next to the shell's singletons.

#include "app/appdelegate.h"
#include "app/appscenes.h"
#include "app/tray/popovermodel.h"
#include "app/windows/mainwindowmodel.h"
#include "shell/shellsingletons.h"

// The quit path (requestQuit) for the popover's Quit.
struct AppDelegateForeign : SingletonInstance<AppDelegate> {
    Q_GADGET
    QML_FOREIGN(AppDelegate)
    QML_NAMED_ELEMENT(AppDelegate)
    QML_SINGLETON
};

struct PopoverModelForeign : SingletonInstance<PopoverModel> {
    Q_GADGET
    QML_FOREIGN(PopoverModel)
    QML_NAMED_ELEMENT(PopoverModel)
    QML_SINGLETON
};

struct MainWindowModelForeign : SingletonInstance<MainWindowModel> {
    Q_GADGET
    QML_FOREIGN(MainWindowModel)
    QML_NAMED_ELEMENT(MainWindowModel)
    QML_SINGLETON
};

// The popover's and main window's models.
inline void installSceneSingletons(AppScenes &scenes)
{
    PopoverModelForeign::install(scenes.popoverModel());
    MainWindowModelForeign::install(scenes.mainWindowModel());
}

// Every singleton QML may use, shell and app alike, from the delegate.
inline void installQmlSingletons(AppDelegate &delegate)
{
    installShellSingletons({&delegate.engine(), delegate.router(), &delegate.screenTime(),
        delegate.activeTask(), delegate.store(), &delegate.clock(), delegate.saveBacklog()});
    AppDelegateForeign::install(&delegate);
    installSceneSingletons(delegate.scenes());
}
