/*
 * Builds a closure that captures both sources and checks them at each call. It takes the front
 * application's pid, then that pid's front window bounds, then their centre. A missing source, a
 * pid of zero or less, or absent or empty bounds gives none.
 */
#include "app/overlays/focusedwindowlocator.h"

#include "platform/displaylayout.h"
#include "platform/workspace.h"

FocusedWindowLocator::Locate FocusedWindowLocator::fromDesktop(
    const Workspace *workspace, DisplayLayout *layout)
{
    return [workspace, layout]() -> std::optional<QPoint> {
        if (!workspace || !layout)
            return std::nullopt;
        const std::optional<RunningApp> front = workspace->frontmostApplication();
        if (!front || front->pid <= 0)
            return std::nullopt;
        const std::optional<QRect> bounds = layout->frontWindowBounds(front->pid);
        if (!bounds || bounds->isEmpty())
            return std::nullopt;
        return bounds->center();
    };
}
