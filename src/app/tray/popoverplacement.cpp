#include "app/tray/popoverplacement.h"

#include <algorithm>

QPoint PopoverPlacement::topLeft(QPoint pointer, QSize size, QRect workArea)
{
    const bool upperHalf = pointer.y() < workArea.center().y();
    int x = pointer.x() - size.width() / 2;
    int y = upperHalf ? pointer.y() + margin : pointer.y() - margin - size.height();

    const int right = workArea.x() + workArea.width() - margin - size.width();
    const int bottom = workArea.y() + workArea.height() - margin - size.height();
    x = std::max(std::min(x, right), workArea.x() + margin);
    y = std::max(std::min(y, bottom), workArea.y() + margin);
    return {x, y};
}
