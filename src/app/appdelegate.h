#pragma once

#include "app/dailyhousekeeping.h"
#include "app/tray/statusitem.h"
#include "app/tray/statusitemtooltip.h"
#include "engine/breakengine.h"
#include "store/farlookstore.h"
#include "tracker/screentimetracker.h"

#include <QDateTime>
#include <QObject>

#include <memory>
#include <optional>

class ActiveTask;
class AppRouter;
class AppScenes;
class SaveBacklogNotice;
class Clock;
class Notifier;
class OverlayWindowController;
class QQmlEngine;
class WindowFactory;

// The root of ownership of the running program: main() builds the history
// store, the break engine and the tracker once and hands them over; the
// delegate owns them with the router, the active task, the line about writes
// waiting for the history, the overlay windows and the tray icon for the whole
// run, wires them together, presents the windows that follow the engine's
// state, and drives start-up and the bounded quit. Main thread.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    struct Parts {
        std::unique_ptr<FarlookStore> store; // none when the history failed to open
        std::unique_ptr<BreakEngine> engine;
        std::unique_ptr<ScreenTimeTracker> tracker;
        // Where the tray item looks for a watcher: not connected where there
        // is no session bus; see StatusItem.
        QDBusConnection sessionBus {QString()};
    };

    AppDelegate(Parts parts, const Clock &clock, Notifier &notifier, QQmlEngine *qmlEngine,
        QObject *parent = nullptr);
    ~AppDelegate() override;

    FarlookStore *store() const { return m_store.get(); }
    const Clock &clock() const { return m_clock; }
    BreakEngine &engine() const { return *m_engine; }
    ScreenTimeTracker &screenTime() const { return *m_tracker; }
    ActiveTask *activeTask() const { return m_activeTask; }
    AppRouter *router() const { return m_router; }
    SaveBacklogNotice *saveBacklog() const { return m_saveBacklog; }
    OverlayWindowController &overlays() const { return *m_overlays; }
    StatusItem &statusItem() const { return *m_statusItem; }
    AppScenes &scenes() const { return *m_scenes; }
    QQmlEngine *qmlEngine() const { return m_qmlEngine; }
    DailyHousekeeping &housekeeping() { return m_housekeeping; }

    // Start-up, once the event loop runs, in this order: appearance, window
    // visibility, notification permission, state presentation, engine hooks,
    // tray right click, the queued launch task (today's counts, today's screen
    // time, pruning), and the engine's start when onboarding is complete.
    void applicationDidFinishLaunching();

    // The one quit path (tray Quit, Qt.quit(), SIGTERM/SIGINT/SIGHUP): asks
    // for the tracker's buffered seconds, then terminates without waiting
    // for them: the store writes every write asked for before it closes
    // (store/quitbounds.h). Further requests while quitting do nothing.
    Q_INVOKABLE void requestQuit();
    bool isQuitting() const { return m_terminated; }

Q_SIGNALS:
    // The launch task has loaded today's counts and screen time and pruned.
    void launchTaskFinished();
    // Teardown is done; main() stops the event loop on it.
    void terminated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void observeEngineState();
    void syncOverlayPresentation();
    void wireScreenTime();
    void runLaunchTask();
    // Reads today's counts and screen time, then prunes the history.
    void loadToday();
    void updateStatusItem();
    void applicationWillTerminate();
    void removeBreakWindows();
    // On every tick: builds the break windows and the warning panel hidden
    // shortly before they are due, and drops them when the deadline moved.
    void prepareOverlaysAhead(const QDateTime &at);

    const Clock &m_clock;
    std::unique_ptr<FarlookStore> m_store;
    std::unique_ptr<BreakEngine> m_engine;
    std::unique_ptr<ScreenTimeTracker> m_tracker;
    QQmlEngine *m_qmlEngine;
    WindowFactory *m_windowFactory;
    AppRouter *m_router;
    ActiveTask *m_activeTask;
    SaveBacklogNotice *m_saveBacklog;
    OverlayWindowController *m_overlays;
    StatusItem *m_statusItem;
    StatusItemToolTip m_statusToolTip;
    AppScenes *m_scenes;
    DailyHousekeeping m_housekeeping;
    bool m_syncQueued = false;
    // The deadline the prepared overlay windows were made for.
    QDateTime m_overlaysPreparedFor;
    bool m_terminated = false;
};
