#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the popover opens. The anchor is where the tray host says the click
// was, or, for hosts that say nothing (0,0), the pointer that just clicked:
// the pointer alone can be stale (under XWayland it stops moving while over
// the shell's own panel). The popover hangs below the anchor when the anchor
// is in the upper half of the work area (a top panel) and stands above it
// otherwise (a bottom panel), centred on it across, and is then pushed inside
// the work area with a small margin. A popover larger than the work area
// keeps its top-left corner inside it.
namespace PopoverPlacement
{
constexpr int margin = 8; // logical pixels between the popover and the work-area edge
// The host's point when it gave one, else the pointer.
QPoint anchor(QPoint hostPoint, QPoint pointer);
QPoint topLeft(QPoint anchor, QSize size, QRect workArea);
} // namespace PopoverPlacement
