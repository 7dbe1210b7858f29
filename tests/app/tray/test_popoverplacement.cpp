#include "app/tray/popoverplacement.h"

#include <gtest/gtest.h>

namespace
{

TEST(PopoverPlacement, HangsByThePointerInsideTheWorkArea)
{
    // A 1280x800 screen with a 32-pixel panel at the top (work area below it)
    // or at the bottom (work area above it).
    const QRect belowTopPanel(0, 32, 1280, 768);
    const QRect aboveBottomPanel(0, 0, 1280, 768);
    const QSize size(352, 420);
    struct Row {
        const char *name;
        QPoint pointer;
        QRect workArea;
        QPoint topLeft;
    };
    const Row rows[] = {
        {"top panel, middle", {640, 16}, belowTopPanel, {464, 40}},
        {"top panel, right corner", {1270, 16}, belowTopPanel, {1280 - 8 - 352, 40}},
        {"top panel, left corner", {5, 16}, belowTopPanel, {8, 40}},
        {"bottom panel, middle", {640, 784}, aboveBottomPanel, {464, 768 - 8 - 420}},
        {"bottom panel, right corner", {1279, 790}, aboveBottomPanel,
            {1280 - 8 - 352, 768 - 8 - 420}},
        {"pointer in the upper half", {300, 200}, belowTopPanel, {124, 208}},
        {"second screen to the right", {1920 + 100, 10}, QRect(1920, 28, 1920, 1052),
            {1920 + 8, 36}},
        {"work area smaller than the popover", {50, 10}, QRect(0, 0, 300, 200), {8, 8}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QPoint topLeft = PopoverPlacement::topLeft(row.pointer, size, row.workArea);
        EXPECT_EQ(topLeft.x(), row.topLeft.x());
        EXPECT_EQ(topLeft.y(), row.topLeft.y());
    }
}

// The host's point of the click wins over the pointer, which under XWayland
// stands still while over the shell's own panel; hosts that do not say send
// 0,0.
TEST(PopoverPlacement, OpensByTheHostsPointWhenItGivesOne)
{
    const QRect belowTopPanel(0, 32, 1920, 1048);
    const QSize size(352, 420);
    struct Row {
        const char *name;
        QPoint hostPoint;
        QPoint pointer;
        QPoint topLeft;
    };
    const Row rows[] = {
        {"GNOME Shell, stale pointer mid-screen", {1798, 16}, {640, 320}, {1920 - 8 - 352, 40}},
        {"host point near the middle", {1000, 5}, {100, 700}, {824, 40}},
        {"host says nothing", {0, 0}, {1000, 10}, {824, 40}},
        {"item at the left edge", {0, 16}, {640, 320}, {8, 40}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QPoint anchor = PopoverPlacement::anchor(row.hostPoint, row.pointer);
        EXPECT_EQ(PopoverPlacement::topLeft(anchor, size, belowTopPanel), row.topLeft);
    }
}

// The active-task row arriving while open adds about 62 px: the edge toward
// the panel stays where it was, so the popover never grows over the pointer
// or the panel, and it stays inside the work area.
TEST(PopoverPlacement, GrowingContentKeepsThePanelSideEdge)
{
    const QSize before(352, 420);
    const QSize after(352, 482);
    struct Row {
        const char *name;
        QPoint pointer;
        QRect workArea;
    };
    const Row rows[] = {
        {"top panel", {640, 16}, QRect(0, 32, 1280, 768)},
        {"bottom panel", {640, 784}, QRect(0, 0, 1280, 768)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QRect first(PopoverPlacement::topLeft(row.pointer, before, row.workArea), before);
        const QRect grown(PopoverPlacement::topLeft(row.pointer, after, row.workArea), after);
        const bool topPanel = row.pointer.y() < row.workArea.center().y();
        if (topPanel)
            EXPECT_EQ(grown.top(), first.top());
        else
            EXPECT_EQ(grown.bottom(), first.bottom());
        EXPECT_FALSE(grown.contains(row.pointer));
        EXPECT_TRUE(row.workArea.contains(grown));
    }
}

} // namespace
