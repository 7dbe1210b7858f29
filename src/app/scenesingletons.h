#pragma once

// QML access to the scenes' view-models, installed by the composition root
// like the other C++-owned singletons.

#include "app/appscenes.h"
#include "app/mainwindowmodel.h"
#include "app/menubarmodel.h"
#include "app/qmlsingletons.h"

struct MenuBarModelForeign : SingletonInstance<MenuBarModel> {
    Q_GADGET
    QML_FOREIGN(MenuBarModel)
    QML_NAMED_ELEMENT(MenuBarModel)
    QML_SINGLETON
};

struct MainWindowModelForeign : SingletonInstance<MainWindowModel> {
    Q_GADGET
    QML_FOREIGN(MainWindowModel)
    QML_NAMED_ELEMENT(MainWindowModel)
    QML_SINGLETON
};

inline void installSceneSingletons(AppScenes &scenes)
{
    MenuBarModelForeign::install(scenes.menuBarModel());
    MainWindowModelForeign::install(scenes.mainWindowModel());
}
