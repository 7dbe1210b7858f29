#include "platform/displaylayout.h"

#include <gtest/gtest.h>

TEST(DisplayContaining, EdgesAreHalfOpen)
{
    const QList<DisplayInfo> displays = {
        {11, "L", QRect(0, 0, 1920, 1080), true},
        {22, "R", QRect(1920, 0, 1920, 1080), false},
        {33, "empty", QRect(0, 0, 0, 0), false},
    };
    struct Row {
        QPointF point;
        std::optional<qint64> id;
    };
    const Row rows[] = {
        {{0, 0}, 11},
        {{1919.5, 500}, 11},
        {{1920, 500}, 22},
        {{3839.9, 1079.9}, 22},
        {{3840, 500}, std::nullopt},
        {{100, 1080}, std::nullopt},
        {{-1, 10}, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.point.x() << "," << row.point.y());
        EXPECT_EQ(displayContaining(displays, row.point), row.id);
    }
}

TEST(StableDisplayId, DependsOnEdidElseNameAndIsNeverZero)
{
    const QByteArray edid = QByteArray::fromHex("00ffffffffffff0010ac");
    EXPECT_EQ(stableDisplayId(edid, "DP-1"), stableDisplayId(edid, "HDMI-2"));
    EXPECT_NE(stableDisplayId({}, "DP-1"), stableDisplayId({}, "HDMI-2"));
    EXPECT_NE(stableDisplayId(edid, "x"), stableDisplayId({}, "x"));
    // Pinned: a change of the hash would re-key every stored display.
    EXPECT_EQ(stableDisplayId({}, "L"), 7327046282690344);
    for (const QString &name : {QString(), QStringLiteral("L"), QStringLiteral("DUMMY0")}) {
        const qint64 id = stableDisplayId({}, name);
        EXPECT_GT(id, 0);
        EXPECT_LT(id, qint64(1) << 53);
    }
}
