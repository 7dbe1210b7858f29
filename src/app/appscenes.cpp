#include "app/appscenes.h"

#include "app/dockpresence.h"
#include "app/mainwindowmodel.h"
#include "app/menubarmodel.h"
#include "app/popovercontroller.h"
#include "app/scenewindows.h"
#include "app/statusitemclicks.h"
#include "engine/settings.h"

#include <QSystemTrayIcon>

AppScenes::AppScenes(const Services &services, QObject *parent)
    : QObject(parent)
    , m_windows(new SceneWindows(services.qmlEngine, this))
    , m_popover(new PopoverController(services.qmlEngine, *services.clock, this))
    , m_menuBar(new MenuBarModel({services.engine, services.store, services.router, m_windows,
                                     services.clock, services.todayActiveSeconds},
          this))
    , m_mainWindow(new MainWindowModel(services.engine, services.router, m_windows, this))
    , m_dock(new DockPresence(this))
    , m_clicks(new StatusItemClicks(
          [tray = services.trayIcon] {
              return tray && tray->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
          },
          {}, this))
{
    if (services.trayIcon) {
        connect(services.trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (m_clicks->togglesPopover(reason))
                    m_popover->toggle();
            });
    }
    connect(m_popover, &PopoverController::openChanged, this,
        [this] { m_menuBar->setShown(m_popover->isOpen()); });
    connect(m_menuBar, &MenuBarModel::navigated, m_popover, &PopoverController::close);
    connect(m_menuBar, &MenuBarModel::quitRequested, this, [this] {
        m_popover->close();
        emit quitRequested();
    });
    connect(m_clicks, &StatusItemClicks::trayNeverAppeared, this,
        [this] { m_windows->focusOrOpen(SceneWindows::mainIdentifier); });
}

AppScenes::~AppScenes() = default;

void AppScenes::observeWindowVisibility()
{
    m_dock->observeWindowVisibility();
}

void AppScenes::enableRightClick()
{
    m_clicks->enableRightClick(12, 0.25);
}

void AppScenes::openMainWindowUnlessOnboarded()
{
    if (!Settings::boolValue(QStringLiteral("hasCompletedOnboarding"), false))
        m_windows->focusOrOpen(SceneWindows::mainIdentifier);
}

void AppScenes::showForAnotherLaunch()
{
    if (m_clicks->rightClickEnabled())
        m_popover->open();
    else
        m_windows->focusOrOpen(SceneWindows::mainIdentifier);
}
