#include "app/overlays/warningplacement.h"

#include <algorithm>
#include <array>
#include <limits>

namespace
{

// `panel` moved to `topLeft` and pushed inside `area` (its top-left corner
// first when it is the larger).
QRect inside(QRect panel, QPoint topLeft, QRect area)
{
    panel.moveTopLeft(topLeft);
    const int x = std::max(std::min(panel.x(), area.right() + 1 - panel.width()), area.x());
    const int y = std::max(std::min(panel.y(), area.bottom() + 1 - panel.height()), area.y());
    panel.moveTopLeft({x, y});
    return panel;
}

qint64 overlap(QRect a, QRect b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

} // namespace

QPoint WarningPlacement::clearOf(QRect panel, QRect avoided, QRect workArea)
{
    if (avoided.isEmpty() || !panel.intersects(avoided))
        return panel.topLeft();
    // Gaps on both sides of the popover, so a panel beside it keeps clear.
    const QRect kept = avoided.adjusted(-gap, -gap, gap, gap);
    const std::array<QPoint, 4> sides {
        QPoint(kept.left() - panel.width(), panel.y()), // to its left
        QPoint(kept.right() + 1, panel.y()), // to its right
        QPoint(panel.x(), kept.bottom() + 1), // below
        QPoint(panel.x(), kept.top() - panel.height()), // above
    };
    QRect best = panel;
    qint64 bestOverlap = std::numeric_limits<qint64>::max();
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const QPoint &side : sides) {
        const QRect candidate = inside(panel, side, workArea);
        const qint64 covered = overlap(candidate, avoided);
        const QPoint moved = candidate.topLeft() - panel.topLeft();
        const qint64 distance = qint64(moved.x()) * moved.x() + qint64(moved.y()) * moved.y();
        if (covered < bestOverlap || (covered == bestOverlap && distance < bestDistance)) {
            best = candidate;
            bestOverlap = covered;
            bestDistance = distance;
        }
    }
    return best.topLeft();
}
