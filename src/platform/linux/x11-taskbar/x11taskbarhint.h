#pragma once

class QWindow;

// Marks a native window to stay out of the taskbar and the pager
// (_NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER) on X11, through the connection
// Qt's own X11 platform uses for the window. Must be called while the window
// is not mapped yet: Qt merges the states it finds there into its own on
// mapping. Does nothing when Qt does not run on X11.
namespace X11TaskbarHint
{
void skipTaskbar(QWindow &window);
}
