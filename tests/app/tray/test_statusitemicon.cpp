#include "app/tray/statusitem.h"
#include "app/tray/statusitemicon.h"

#include <gtest/gtest.h>

TEST(StatusItemIcon, KeepsOneSizeForEveryTextAndDrawsSymbolAndText)
{
    const QImage short_
        = StatusItemIcon::image(StatusItemIcon::Symbol::eye, "--:--", Qt::black, 2.0);
    const QImage wide
        = StatusItemIcon::image(StatusItemIcon::Symbol::pauseCircle, "99:59", Qt::black, 2.0);
    EXPECT_EQ(short_.size(), QSize(124, 36));
    EXPECT_EQ(wide.size(), short_.size());

    auto inkIn = [](const QImage &image, int x0, int x1) {
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = x0; x < x1; ++x)
                ink += qAlpha(image.pixel(x, y)) > 0;
        return ink;
    };
    // Symbol slot (x 1..19 points) and text area (x 22..62 points) both inked.
    EXPECT_GT(inkIn(short_, 2, 38), 0);
    EXPECT_GT(inkIn(short_, 44, 124), 0);
    const QImage noSymbol
        = StatusItemIcon::image(StatusItemIcon::Symbol::none, "12:00", Qt::black, 2.0);
    EXPECT_EQ(inkIn(noSymbol, 0, 40), 0);
    EXPECT_GT(inkIn(noSymbol, 44, 124), 0);
}

TEST(StatusItemIcon, EachStateSymbolDrawsDifferently)
{
    using S = StatusItemIcon::Symbol;
    QList<QImage> images;
    for (S symbol : {S::eye, S::eyeWarning, S::eyeSlash, S::pauseCircle})
        images.append(StatusItemIcon::image(symbol, "05:00", Qt::black, 1.0));
    for (int i = 0; i < images.size(); ++i)
        for (int j = i + 1; j < images.size(); ++j)
            EXPECT_NE(images[i], images[j]) << i << " vs " << j;
}

TEST(StatusItem, ReplacesTheIconOnlyWhenItsPixelsChange)
{
    StatusItem item;
    item.display(StatusItemIcon::Symbol::eye, "19:59");
    item.display(StatusItemIcon::Symbol::eye, "19:59");
    EXPECT_EQ(item.iconUpdates(), 1);
    item.display(StatusItemIcon::Symbol::eye, "19:58");
    EXPECT_EQ(item.iconUpdates(), 2);
    item.display(StatusItemIcon::Symbol::pauseCircle, "19:58");
    item.display(StatusItemIcon::Symbol::pauseCircle, "19:58");
    EXPECT_EQ(item.iconUpdates(), 3);
}
