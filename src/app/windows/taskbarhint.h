#pragma once

class QWindow;

// Marks a native window to stay out of the taskbar and the pager
// (_NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER) on X11. Must be called while the
// window is not mapped yet: Qt merges the states it finds there into its own on
// mapping. Does nothing on other platforms.
namespace TaskbarHint
{
void skipTaskbar(QWindow &window);
}
