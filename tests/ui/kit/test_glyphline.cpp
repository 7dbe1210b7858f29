// A line that changes every second, drawn from its font's glyphs: in a
// software-drawn window it must look as a Text with the same words and font
// looks, through its fallback fonts too, take the room that Text takes, and
// say when it is too narrow for its words.
#include "ui/kit/glyphline.h"

#include <QColor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{

const QColor ink(0x1c, 0x25, 0x2b);

// The most any colour channel of a pixel differs between the two pictures.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            largest = std::max({largest, std::abs(p.red() - q.red()),
                std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
        }
    }
    return largest;
}

QFont countdownFont(qreal points, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

class GlyphLineWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(420, 80);
        window.setColor(Qt::white);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_EQ(window.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    }

    QImage shownAlone(QQuickItem *item)
    {
        item->setParentItem(window.contentItem());
        item->setPosition(QPointF(10, 20));
        QImage image = window.grabWindow().convertToFormat(QImage::Format_RGB32);
        item->setParentItem(nullptr);
        return image;
    }

    std::unique_ptr<QQuickItem> text(const QString &words, const QFont &font)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nText { textFormat: Text.PlainText }", QUrl());
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
        item->setProperty("text", words);
        item->setProperty("font", font);
        item->setProperty("color", ink);
        return item;
    }

    QQmlEngine engine;
    QQuickWindow window;
};

TEST_F(GlyphLineWindowTest, LooksAndMeasuresAsATextDoes)
{
    struct Case {
        QString words;
        QFont font;
    };
    const QFont ring = countdownFont(22, QFont::DemiBold);
    const QFont status = countdownFont(10.5, QFont::Normal);
    const Case cases[] {
        {QStringLiteral("19:40"), ring},
        {QStringLiteral("00:07"), ring},
        {QStringLiteral("next break 12:34"), status},
        {QStringLiteral("settings not saved · on break 00:20"), status},
        {QStringLiteral("paused · idle"), status},
        // Letters the monospace face lacks come from a fallback font, as in a Text.
        {QStringLiteral("next break 😀 Ωg"), status},
        {QStringLiteral("ÄÉ jq"), ring},
    };
    for (const Case &c : cases) {
        GlyphLine line;
        line.setFont(c.font);
        line.setColor(ink);
        line.setText(c.words);
        const std::unique_ptr<QQuickItem> reference = text(c.words, c.font);
        EXPECT_NEAR(line.implicitWidth(), reference->implicitWidth(), 1) << c.words.toStdString();
        EXPECT_NEAR(line.implicitHeight(), reference->implicitHeight(), 1) << c.words.toStdString();
        EXPECT_FALSE(line.truncated());
        EXPECT_LE(largestDifference(shownAlone(&line), shownAlone(reference.get())), 8)
            << c.words.toStdString();
    }
}

TEST_F(GlyphLineWindowTest, RedrawsTheInkOnlyInOnePlaceAsDigitsChange)
{
    // A change redraws the letters' ink, not the whole line box, and the
    // next second's digits are drawn over the same place.
    GlyphLine line;
    line.setFont(countdownFont(22, QFont::DemiBold));
    line.setText(QStringLiteral("19:40"));
    const QRect first = line.drawnRect();
    EXPECT_LT(first.height(), line.implicitHeight());
    for (const char *digits : {"19:39", "11:11", "00:00", "20:01", "07:47"}) {
        line.setText(QString::fromLatin1(digits));
        EXPECT_EQ(line.drawnRect(), first) << digits;
    }
}

TEST_F(GlyphLineWindowTest, TooNarrowCutsAndSaysSo)
{
    GlyphLine line;
    line.setFont(countdownFont(10.5, QFont::Normal));
    line.setColor(ink);
    line.setText(QStringLiteral("next break 12:34"));
    const qreal whole = line.implicitWidth();
    line.setWidth(whole / 2);
    EXPECT_TRUE(line.truncated());
    // Nothing is drawn past the item's own width.
    const QImage shown = shownAlone(&line);
    for (int x = 10 + int(whole / 2) + 1; x < shown.width(); ++x) {
        for (int y = 0; y < shown.height(); ++y)
            ASSERT_EQ(shown.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
    }
    line.setWidth(whole);
    EXPECT_FALSE(line.truncated());
    line.setText(QStringLiteral("next break 12:34 and more"));
    EXPECT_TRUE(line.truncated());
}

} // namespace

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
