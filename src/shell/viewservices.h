#pragma once

class ActiveTask;
class AppRouter;
class BreakEngine;
class Clock;
class FarlookStore;
class ScreenTimeTracker;

// The long-lived services a view's model reads, for models that QML creates
// (a view built by a Loader makes its model fresh each time it appears). The
// composition root installs them once, before any QML loads, through
// installShellSingletons; they outlive every view. `store` is null when the
// history could not be opened, `tracker` when screen time is not tracked.
// Main thread.
struct ViewServices {
    BreakEngine *engine = nullptr;
    FarlookStore *store = nullptr;
    ScreenTimeTracker *tracker = nullptr;
    const Clock *clock = nullptr;
    AppRouter *router = nullptr;
    ActiveTask *activeTask = nullptr;

    static const ViewServices &current() { return storage(); }
    static void install(const ViewServices &services) { storage() = services; }

private:
    static ViewServices &storage()
    {
        static ViewServices installed;
        return installed;
    }
};
