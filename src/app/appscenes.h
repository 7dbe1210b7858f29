#pragma once

#include <QObject>

#include <functional>

class AppRouter;
class BreakEngine;
class Clock;
class DockPresence;
class FarlookStore;
class MainWindowModel;
class MenuBarModel;
class PopoverController;
class QQmlEngine;
class QSystemTrayIcon;
class SceneWindows;
class StatusItemClicks;

// The application's scenes and their glue: the main and settings windows, the
// tray icon's popover with its view-model, the main window's view-model, the
// taskbar presence and the tray's right-click enabling. Built once by the
// composition root with the long-lived objects the delegate owns (none of
// which it owns itself), and kept for the whole run; main thread.
class AppScenes : public QObject
{
    Q_OBJECT
public:
    struct Services {
        QQmlEngine *qmlEngine = nullptr;
        BreakEngine *engine = nullptr;
        FarlookStore *store = nullptr; // may be absent
        AppRouter *router = nullptr;
        const Clock *clock = nullptr;
        QSystemTrayIcon *trayIcon = nullptr; // may be absent (no tray support at all)
        std::function<double()> todayActiveSeconds; // seconds
    };

    explicit AppScenes(const Services &services, QObject *parent = nullptr);
    ~AppScenes() override;

    SceneWindows *windows() const { return m_windows; }
    PopoverController *popover() const { return m_popover; }
    MenuBarModel *menuBarModel() const { return m_menuBar; }
    MainWindowModel *mainWindowModel() const { return m_mainWindow; }
    DockPresence *dockPresence() const { return m_dock; }
    StatusItemClicks *statusItemClicks() const { return m_clicks; }

    // Launch step: watch the windows for the taskbar presence and apply it once.
    void observeWindowVisibility();
    // Launch step: let right clicks on the tray open the popover once a tray
    // host shows the icon (12 tries, 0.25 s apart); when none ever does, open
    // the main window so the application is not invisible.
    void enableRightClick();
    // End of launch: a person who has not finished the onboarding finds the
    // main window with it open.
    void openMainWindowUnlessOnboarded();
    // Another launch asked this one to show itself: the popover where a tray
    // host shows the icon, else the main window.
    void showForAnotherLaunch();

signals:
    // The popover's quit button.
    void quitRequested();

private:
    SceneWindows *m_windows;
    PopoverController *m_popover;
    MenuBarModel *m_menuBar;
    MainWindowModel *m_mainWindow;
    DockPresence *m_dock;
    StatusItemClicks *m_clicks;
};
