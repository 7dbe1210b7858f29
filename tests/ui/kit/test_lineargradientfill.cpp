// The backdrop's gradient as the software renderer shows it: the picture it
// keeps stretched to the window's pixels must draw exactly what the small
// picture stretched by the renderer drew, at both window sizes.
#include "ui/kit/lineargradientfill.h"

#include <QColor>
#include <QGuiApplication>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

struct WindowCase {
    QSize size;
    QPointF start;
    QPointF end;
};

class LinearGradientFillTest : public testing::TestWithParam<WindowCase>
{
};

// The small picture stretched over the window with filtering, as the renderer
// drew it under every repainted region before.
QImage stretchedByRenderer(const LinearGradientFill &fill, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), fill.picture(QSizeF(size)));
    return image;
}

TEST_P(LinearGradientFillTest, SoftwareWindowShowsTheStretchedGradientUnchanged)
{
    const WindowCase &c = GetParam();
    QQuickWindow window;
    window.resize(c.size);
    auto *fill = new LinearGradientFill(window.contentItem());
    fill->setSize(QSizeF(c.size));
    fill->setStart(c.start);
    fill->setEnd(c.end);
    fill->setColors({QColor(0xe8, 0xf1, 0xee), QColor(0xd4, 0xe6, 0xe0), QColor(0x1c, 0x2b, 0x33)});
    fill->setPositions({0, 0.55, 1});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);

    const QImage shown = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    const QImage expected = stretchedByRenderer(*fill, c.size);
    ASSERT_EQ(shown.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            differing += shown.pixel(x, y) != expected.pixel(x, y);
    }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, LinearGradientFillTest,
    testing::Values(WindowCase {{1040, 660}, {0.2, 0}, {0.8, 1}},
        WindowCase {{900, 560}, {0.2, 0}, {0.8, 1}},
        WindowCase {{1920, 1080}, {0.25, 0.07}, {0.75, 0.93}}));

} // namespace

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
