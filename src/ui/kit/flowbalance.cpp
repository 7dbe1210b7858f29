/*
 * Finds the narrowest whole-pixel width, up to `widest`, at which items flowed into rows take no
 * more rows than they do at `widest`.
 */
#include "ui/kit/flowbalance.h"

#include <algorithm>
#include <cmath>

int FlowBalance::rowCount(const QList<qreal> &widths, qreal spacing, qreal width)
{
    int rows = 0;
    qreal next = 0; // where the next item starts on the current row
    for (const qreal itemWidth : widths) {
        if (itemWidth <= 0)
            continue;
        // A row breaks only when it already holds an item. With widths 40, 40, 40, spacing 10 and
        // width 100, the third item starts at 100, and 100 + 40 > 100 opens a second row.
        if (rows == 0 || (next > 0 && next + itemWidth > width)) {
            ++rows;
            next = 0;
        }
        next += itemWidth + spacing;
    }
    return rows;
}

qreal FlowBalance::width(const QList<qreal> &widths, qreal spacing, qreal widest)
{
    const int rows = rowCount(widths, spacing, widest);
    if (rows <= 1)
        return widest;
    // Fewer pixels never take fewer rows; never narrower than the widest item.
    const qreal widestItem = *std::max_element(widths.cbegin(), widths.cend());
    int narrow = std::max(0, int(std::ceil(widestItem)) - 1);
    int wide = int(std::floor(widest));
    // Binary search over whole pixels: `wide` keeps a width that needs at most `rows` rows, and
    // `narrow` moves up while a width needs more.
    while (wide - narrow > 1) {
        const int middle = (narrow + wide) / 2;
        if (rowCount(widths, spacing, middle) > rows)
            narrow = middle;
        else
            wide = middle;
    }
    return std::min(widest, qreal(wide + 1));
}
