// The countdown's arc as a software-drawn window shows it: drawn as four
// quarter pictures, it must look like the one arc a painter draws at the same
// place, at whole and at part-pixel positions, with no seam where the quarters
// meet; and a step of its end must redraw one quarter only.
#include "ui/kit/arcstroke.h"

#include <QColor>
#include <QGuiApplication>
#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <gtest/gtest.h>

#include <array>

namespace
{

constexpr qreal diameter = 139;
constexpr qreal lineWidth = 7;
const QColor accent(0x0f, 0x6e, 0x5f);

// The most any colour channel of a pixel differs between the two pictures.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            largest = std::max({largest, std::abs(p.red() - q.red()),
                std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
        }
    }
    return largest;
}

class ArcStrokeWindowTest : public testing::Test
{
protected:
    // The arc at `at` in a white window, as the window shows it.
    QImage shown(QPointF at, qreal share)
    {
        window.setColor(Qt::white);
        arc->setPosition(at);
        arc->setShare(share);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        arc->ensurePolished();
        return window.grabWindow().convertToFormat(QImage::Format_RGB32);
    }

    // The same arc drawn in one go by a painter, at exactly that place.
    QImage drawnWhole(QPointF at, qreal share)
    {
        QImage image(window.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(at);
        arc->setShare(share);
        arc->drawArc(&painter, share);
        return image;
    }

    void SetUp() override
    {
        window.resize(200, 200);
        arc = new ArcStroke(window.contentItem());
        arc->setSize(QSizeF(diameter, diameter));
        arc->setLineWidth(lineWidth);
        arc->setColor(accent);
    }

    QQuickWindow window;
    ArcStroke *arc = nullptr;
};

TEST_F(ArcStrokeWindowTest, QuartersShowTheWholeArcWithoutSeams)
{
    ASSERT_EQ(window.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    // Ends on and beside each quarter's edge, the dot an almost spent phase
    // leaves, and the full ring whose caps meet at twelve.
    const std::array shares {
        0.0, 0.0001, 0.1, 0.2499, 0.25, 0.2501, 0.26, 0.5, 0.625, 0.7499, 0.75, 0.7501, 0.99, 1.0};
    for (const QPointF at : {QPointF(20, 20), QPointF(20.5, 20.5), QPointF(20.25, 20.75)}) {
        for (const qreal share : shares) {
            const QImage onScreen = shown(at, share);
            EXPECT_LE(largestDifference(onScreen, drawnWhole(at, share)), 6)
                << "share " << share << " at " << at.x() << "," << at.y();
        }
    }
}

TEST_F(ArcStrokeWindowTest, QuartersMeetOnWholePixels)
{
    shown(QPointF(20.5, 20.25), 0.6);
    const std::array<ArcStrokeQuarter *, 4> &quarters = arc->quarters();
    for (const ArcStrokeQuarter *quarter : quarters) {
        const QPointF corner = quarter->mapToScene(QPointF(0, 0));
        EXPECT_EQ(corner.x(), std::round(corner.x()));
        EXPECT_EQ(corner.y(), std::round(corner.y()));
    }
    // Top right and bottom left together span the arc's square, rounded out.
    const QRectF topRight = quarters[0]->mapRectToScene(quarters[0]->boundingRect());
    const QRectF bottomLeft = quarters[2]->mapRectToScene(quarters[2]->boundingRect());
    EXPECT_EQ(bottomLeft.right(), topRight.left());
    EXPECT_EQ(topRight.bottom(), bottomLeft.top());
    EXPECT_EQ(QRectF(bottomLeft.left(), topRight.top(), topRight.right() - bottomLeft.left(),
                  bottomLeft.bottom() - topRight.top()),
        QRectF(20, 20, 140, 140));
}

TEST(ArcStroke, AStepOfTheEndRedrawsOneQuarter)
{
    ArcStroke arc;
    arc.setSize(QSizeF(diameter, diameter));
    arc.setLineWidth(lineWidth);
    struct Step {
        qreal from;
        qreal to;
        std::array<bool, 4> redrawn;
    };
    const Step steps[] {
        {0.10, 0.11, {true, false, false, false}}, {0.60, 0.61, {false, false, true, false}},
        {0.90, 0.91, {false, false, false, true}},
        {0.50, 0.51, {false, true, true, false}}, // the end beside an edge shows in both
    };
    for (const Step &step : steps) {
        arc.setShare(step.from);
        std::array<qreal, 4> before {};
        for (int i = 0; i < 4; ++i)
            before[i] = arc.shareDrawnBy(i);
        arc.setShare(step.to);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(arc.shareDrawnBy(i) != before[i], step.redrawn[i])
                << step.from << " to " << step.to << ", quarter " << i;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
