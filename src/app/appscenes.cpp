/*
 * Builds the tray popover, its model, the main window's model, the taskbar presence and the tray
 * click handling from the delegate's services, then connects them. Tray activations reach the
 * popover through StatusItemClicks. The popover's open state is copied into its model and into the
 * tray tooltip's popover cover. The model's navigation, close and quit requests go back to the
 * popover and, for quit, on to the delegate.
 */
#include "app/appscenes.h"

#include "app/tray/popovercontroller.h"
#include "app/tray/popovermodel.h"
#include "app/tray/statusitem.h"
#include "app/tray/statusitemclicks.h"
#include "app/windows/mainwindowmodel.h"
#include "app/windows/scenewindows.h"
#include "app/windows/taskbarpresence.h"
#include "config/settings.h"
#include "config/settingskeys.h"

AppScenes::AppScenes(const Services &services, QObject *parent)
    : QObject(parent)
    , m_windows(new SceneWindows(*services.windowFactory, this))
    , m_popover(new PopoverController(*services.windowFactory, *services.clock, this))
    , m_popoverModel(new PopoverModel({services.engine, services.activeTask, services.tracker,
                                          services.router, m_windows, services.clock},
          this))
    , m_mainWindow(new MainWindowModel(services.engine, services.router, m_windows, this))
    , m_taskbar(new TaskbarPresence(this))
    , m_clicks(new StatusItemClicks(
          [item = services.statusItem] { return item && item->isShownByHost(); }, {}, this))
{
    // Without a tray item nothing can be clicked, so only the popover's own wiring follows; the
    // lambdas below test their captured item for the same reason.
    if (services.statusItem) {
        connect(services.statusItem, &StatusItem::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason, QPoint at) {
                // StatusItemClicks decides which activation reasons toggle the popover; any other
                // reason is ignored here.
                if (m_clicks->togglesPopover(reason))
                    m_popover->toggle(at);
            });
    }
    connect(m_popover, &PopoverController::aboutToOpen, this, [this, item = services.statusItem] {
        // The model is marked shown and the tooltip held back as soon as the popover is about to
        // open, before openChanged reports it.
        m_popoverModel->setShown(true);
        if (item)
            item->setToolTipWithheld(StatusItem::ToolTipCover::popover, true);
    });
    connect(m_popover, &PopoverController::openChanged, this, [this, item = services.statusItem] {
        // This follows the popover's actual state, so a close by any path clears both the model's
        // flag and the tooltip cover.
        m_popoverModel->setShown(m_popover->isOpen());
        if (item)
            item->setToolTipWithheld(StatusItem::ToolTipCover::popover, m_popover->isOpen());
    });
    connect(m_popoverModel, &PopoverModel::navigated, m_popover, &PopoverController::close);
    connect(m_popoverModel, &PopoverModel::closeRequested, m_popover, &PopoverController::dismiss);
    connect(m_popoverModel, &PopoverModel::quitRequested, this, [this] {
        // The popover is closed before the delegate's quit path runs.
        m_popover->close();
        emit quitRequested();
    });
    connect(m_clicks, &StatusItemClicks::trayNeverAppeared, this,
        [this] { m_windows->focusOrOpen(SceneWindows::mainIdentifier); });
}

AppScenes::~AppScenes() = default;

void AppScenes::observeWindowVisibility()
{
    m_taskbar->observeWindowVisibility();
}

void AppScenes::enableRightClick()
{
    m_clicks->enableRightClick(12, 0.25);
}

void AppScenes::openMainWindowUnlessOnboarded()
{
    if (!Settings::value(SettingsKeys::hasCompletedOnboarding))
        m_windows->focusOrOpen(SceneWindows::mainIdentifier);
}

void AppScenes::showForAnotherLaunch()
{
    if (m_clicks->rightClickEnabled())
        m_popover->open();
    else
        m_windows->focusOrOpen(SceneWindows::mainIdentifier);
}
