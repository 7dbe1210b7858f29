#include "app/overlays/warningplacement.h"

#include <gtest/gtest.h>

namespace
{

// A 1920x1080 screen with a 32-pixel top panel; the warning panel (420x236)
// stands 10 px in from the work area's top-right corner, and the popover
// (352x520) hangs below the tray item.
const QRect workArea(0, 32, 1920, 1048);
const QRect panelHome(1920 - 10 - 420, 42, 420, 236);

TEST(WarningPlacement, StepsTheShortestWayClearOfThePopoverInsideTheWorkArea)
{
    struct Row {
        const char *name;
        QRect panel;
        QRect popover;
        QRect area;
        QPoint topLeft;
    };
    const Row rows[] = {
        {"apart already: stays", panelHome, QRect(700, 40, 352, 520), workArea,
            panelHome.topLeft()},
        {"no popover: stays", panelHome, QRect(), workArea, panelHome.topLeft()},
        {"popover at the top-right corner: to its left, same height", panelHome,
            QRect(1560, 40, 352, 520), workArea, {1560 - 8 - 420, 42}},
        {"a short popover: below it, the nearer way", panelHome, QRect(1600, 40, 300, 100),
            workArea, {1490, 40 + 100 + 8}},
        {"no room to its left: to its right", QRect(10, 42, 420, 236), QRect(8, 40, 352, 520),
            workArea, {8 + 352 + 8, 42}},
        {"bottom panel, no room beside: above it", QRect(0, 700, 420, 236), QRect(0, 400, 800, 640),
            QRect(0, 0, 800, 1048), {0, 400 - 8 - 236}},
        {"a narrow screen: below the popover", QRect(380, 42, 420, 236), QRect(440, 40, 352, 300),
            QRect(0, 32, 800, 568), {380, 40 + 300 + 8}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QPoint topLeft = WarningPlacement::clearOf(row.panel, row.popover, row.area);
        EXPECT_EQ(topLeft.x(), row.topLeft.x());
        EXPECT_EQ(topLeft.y(), row.topLeft.y());
        const QRect placed(topLeft, row.panel.size());
        EXPECT_FALSE(placed.intersects(row.popover));
        EXPECT_TRUE(row.area.contains(placed));
    }
}

// A work area too small for both: the panel covers as little of the popover
// as it can (here to its right, pushed back inside: 272 px of its width
// rather than 280 to its left or 282 above or below), inside the work area.
TEST(WarningPlacement, CoversTheLeastOfThePopoverWhereNoPlaceClearsIt)
{
    const QRect area(0, 0, 640, 480);
    const QRect popover(140, 8, 352, 464);
    const QRect panel(210, 10, 420, 236);
    EXPECT_EQ(WarningPlacement::clearOf(panel, popover, area), QPoint(640 - 420, 10));
}

} // namespace
