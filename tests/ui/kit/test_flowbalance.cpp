// Even rows for a Flow's items: the hero's three actions and the usage
// sheet's chips, at the widths they meet.
#include "ui/kit/flowbalance.h"

#include <gtest/gtest.h>

namespace
{

struct FlowCase {
    const char *name;
    QList<qreal> widths;
    qreal widest;
    qreal expected;
    int rows;
};

class FlowBalanceTest : public testing::TestWithParam<FlowCase>
{
};

constexpr qreal spacing = 8;

} // namespace

TEST_P(FlowBalanceTest, KeepsTheRowsAtTheNarrowestWidth)
{
    const FlowCase &row = GetParam();
    const qreal width = FlowBalance::width(row.widths, spacing, row.widest);
    EXPECT_EQ(width, row.expected);
    EXPECT_EQ(FlowBalance::rowCount(row.widths, spacing, width), row.rows);
    EXPECT_EQ(FlowBalance::rowCount(row.widths, spacing, row.widest), row.rows);
}

INSTANTIATE_TEST_SUITE_P(Flows, FlowBalanceTest,
    testing::Values(
        // Two actions and one alone on a second row become one and two: the
        // last two side by side are 85 + 8 + 115, a pixel to spare.
        FlowCase {"ThirdActionJoinsTheSecond", {110, 115, 85}, 316, 209, 2},
        // A Repeater among the items takes no place and no spacing.
        FlowCase {"ItemsOfNoWidthTakeNoPlace", {0, 110, 0, 115, 85, 0}, 316, 209, 2},
        FlowCase {"OneRowKeepsTheWidest", {110, 115, 85}, 400, 400, 1},
        // Never narrower than its widest item.
        FlowCase {"WidestItemBoundsIt", {300, 20, 20}, 330, 301, 2},
        FlowCase {"NoItems", {}, 300, 300, 0}),
    [](const testing::TestParamInfo<FlowCase> &info) { return info.param.name; });
