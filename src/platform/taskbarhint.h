#pragma once

#include <QtGlobal>

// Keeps a window of ours out of the desktop's taskbar and pager (break
// overlays, panels: windows that are no place to work in). Windows are named
// by the platform's id (an X11 window id). Main thread.
class TaskbarHint
{
public:
    virtual ~TaskbarHint() = default;
    // `window` is shown (its map request sent); the window manager is asked
    // to keep it out of the taskbar and pager.
    virtual void skipTaskbar(quint64 window) = 0;
};
