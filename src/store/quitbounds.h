#pragma once

#include <chrono>

// Every bound of the quit, and the deadline derived from them. Kept beside
// the store, which holds most of them, so it includes them without reaching
// up into the application.
//
// An orderly quit (the Quit action, SIGTERM, SIGINT or SIGHUP) asks for the
// screen time the tracker holds, stops the timer, closes the windows, and
// closes the store, whose thread first runs every write asked for before.
// Nothing of it waits on the main thread: its length is the store's, at
// most the write in progress, which may wait out another program's lock
// (each later write joins the waiting ones at once), then the store's
// finish, then the closing of the rest.
namespace QuitBounds
{

using std::chrono::milliseconds;

// How long a write waits for a lock another program holds on the history
// (SQLite's busy timeout) before it waits in the journal instead.
inline constexpr milliseconds lockWait {2000};
// At close, how long the store writes what waits: only while the history
// takes writes at once, never waiting for a lock; what is left stays in the
// journal for the next start.
inline constexpr milliseconds storeFinish {500};
// The rest of the quit: closing the windows and the QML engine, keeping the
// journal on disk. Measured at well under a second on two loaded cores.
inline constexpr milliseconds teardown {1000};

// From the first termination signal: the process ends then with _exit()
// alone when the quit has not ended it, because something outside holds the
// main thread (a stopped X server, a session bus that stopped answering
// Qt's accessibility bridge). Breaks and pauses that wait are in the journal
// already, kept as they came.
inline constexpr milliseconds deadline = lockWait + storeFinish + teardown;

// When Qt ends the process without a quit (the X connection broke): how
// long the exit waits for the store's thread to write the break in progress
// and the screen time, behind the write in progress there.
inline constexpr milliseconds abruptExitWrite = lockWait + storeFinish;

} // namespace QuitBounds
