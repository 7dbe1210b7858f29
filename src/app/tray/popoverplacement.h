#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the popover opens. Tray hosts do not tell us where the icon is, so the
// pointer that just clicked it stands in: the popover hangs below the pointer
// when the pointer is in the upper half of the work area (a top panel) and
// stands above it otherwise (a bottom panel), centred on it across, and is
// then pushed inside the work area with a small margin. A popover larger than
// the work area keeps its top-left corner inside it.
namespace PopoverPlacement
{
constexpr int margin = 8; // logical pixels between the popover and the work-area edge
QPoint topLeft(QPoint pointer, QSize size, QRect workArea);
} // namespace PopoverPlacement
