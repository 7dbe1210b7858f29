#pragma once

class BreakEngine;
class ScreenTimeTracker;

// Qt ends the process with exit(1) when its connection to the display breaks
// (the X server killed or restarted): no turn of the event loop, no quit, no
// destructor of ours. A handler registered with std::atexit runs first in
// exit(), while every object of main() still stands, and writes what would
// otherwise be lost: a break in progress, as cut short, and the screen time
// the tracker holds. It waits, for QuitBounds::abruptExitWrite at most, for
// the store's thread to have written them.
//
// One per process, built in main() after the engine and the tracker and
// before nothing that uses them; once it is gone (main() returning after a
// normal quit, which writes the same through the quit path) the handler does
// nothing.
class AbruptExitSave
{
public:
    AbruptExitSave(BreakEngine &engine, ScreenTimeTracker &tracker);
    ~AbruptExitSave();
    AbruptExitSave(const AbruptExitSave &) = delete;
    AbruptExitSave &operator=(const AbruptExitSave &) = delete;

    // What the handler does; for tests.
    void save();

private:
    static void onExit();

    BreakEngine &m_engine;
    ScreenTimeTracker &m_tracker;
};
