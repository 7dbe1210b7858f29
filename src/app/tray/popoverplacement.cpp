/*
 * Places the popover by which half of the work area its anchor is in, then clamps it inside. For
 * example, anchor (500,10), size 300×400 and work area 1920×1050 at the origin give x = 500 − 150
 * = 350 and y = 10 + 8 = 18, both inside.
 */
#include "app/tray/popoverplacement.h"

#include <algorithm>

QPoint PopoverPlacement::anchor(QPoint hostPoint, QPoint pointer)
{
    return hostPoint.isNull() ? pointer : hostPoint;
}

QPoint PopoverPlacement::topLeft(QPoint anchor, QSize size, QRect workArea)
{
    const bool upperHalf = anchor.y() < workArea.center().y();
    int x = anchor.x() - size.width() / 2;
    int y = upperHalf ? anchor.y() + margin : anchor.y() - margin - size.height();

    const int right = workArea.x() + workArea.width() - margin - size.width();
    const int bottom = workArea.y() + workArea.height() - margin - size.height();
    x = std::max(std::min(x, right), workArea.x() + margin);
    y = std::max(std::min(y, bottom), workArea.y() + margin);
    return {x, y};
}
