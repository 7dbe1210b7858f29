#pragma once

#include <QObject>

class ActiveTask;
class AppRouter;
class BreakEngine;
class Clock;
class TaskbarPresence;
class MainWindowModel;
class PopoverModel;
class PopoverController;
class SceneWindows;
class ScreenTimeTracker;
class StatusItem;
class StatusItemClicks;
class WindowFactory;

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
        WindowFactory *windowFactory = nullptr;
        BreakEngine *engine = nullptr;
        AppRouter *router = nullptr;
        ActiveTask *activeTask = nullptr;
        ScreenTimeTracker *tracker = nullptr; // may be absent: no screen time shown
        const Clock *clock = nullptr;
        StatusItem *statusItem = nullptr; // may be absent (no tray support at all)
    };

    explicit AppScenes(const Services &services, QObject *parent = nullptr);
    ~AppScenes() override;

    SceneWindows *windows() const { return m_windows; }
    PopoverController *popover() const { return m_popover; }
    PopoverModel *popoverModel() const { return m_popoverModel; }
    MainWindowModel *mainWindowModel() const { return m_mainWindow; }
    TaskbarPresence *taskbarPresence() const { return m_taskbar; }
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
    PopoverModel *m_popoverModel;
    MainWindowModel *m_mainWindow;
    TaskbarPresence *m_taskbar;
    StatusItemClicks *m_clicks;
};
