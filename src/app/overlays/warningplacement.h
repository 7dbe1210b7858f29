#pragma once

#include <QPoint>
#include <QRect>

// Where the warning panel steps aside to while the tray popover is open. The
// panel is above every managed window, the popover included, so where the two
// meet the panel would hide the popover's countdown and buttons. The panel
// moves the shortest way that clears the popover: to its left or right at the
// same height, or above or below it at the same place across, kept inside the
// work area with a small gap. When no such place fits, it takes the one that
// covers the least of the popover.
namespace WarningPlacement
{
constexpr int gap = 8; // logical pixels between the panel and the popover

// The panel's top-left corner: `panel` as it is when it does not meet
// `avoided`, else the nearest place in `workArea` that clears it.
QPoint clearOf(QRect panel, QRect avoided, QRect workArea);
} // namespace WarningPlacement
