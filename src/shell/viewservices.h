#pragma once

class ActiveTask;
class AppRouter;
class BreakEngine;
class BrowserScripting;
class Clock;
class DesktopEntryResolver;
class FarlookStore;
class HistoryArchive;
class ScreenTimeTracker;
class Workspace;

// The long-lived services a view's model reads, for models that QML creates
// (a view built by a Loader makes its model fresh each time it appears). The
// composition root installs them once, before any QML loads, through
// installShellSingletons; they outlive every view. `store` is null when the
// history could not be opened, `tracker` when screen time is not tracked;
// each of the platform services below is null when its backend was not built.
// Main thread.
struct ViewServices {
    BreakEngine *engine = nullptr;
    FarlookStore *store = nullptr;
    ScreenTimeTracker *tracker = nullptr;
    const Clock *clock = nullptr;
    AppRouter *router = nullptr;
    ActiveTask *activeTask = nullptr;
    // The running apps with windows, named by their desktop entries.
    const Workspace *workspace = nullptr;
    const DesktopEntryResolver *desktopEntries = nullptr;
    // The browsers' front tabs and the person's consent to reading them.
    BrowserScripting *browserScripting = nullptr;
    // Export and wipe of the whole history; null without a history.
    HistoryArchive *historyArchive = nullptr;

    static const ViewServices &current() { return storage(); }
    static void install(const ViewServices &services) { storage() = services; }

private:
    static ViewServices &storage()
    {
        static ViewServices installed;
        return installed;
    }
};
