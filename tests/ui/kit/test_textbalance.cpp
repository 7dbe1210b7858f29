// Balanced wrapping: texts of different lengths at the widths they meet, in
// the overlay's font, measured with a real QGuiApplication's fonts.
#include "ui/kit/textbalance.h"

#include <QFont>
#include <QGuiApplication>
#include <QTextLayout>
#include <QTextOption>
#include <gtest/gtest.h>

namespace
{

// The words on each line of `text` broken at `width`.
QList<int> wordsPerLine(const QString &text, const QFont &font, qreal width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<int> words;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        words.append(int(
            text.mid(line.textStart(), line.textLength()).split(u' ', Qt::SkipEmptyParts).size()));
    }
    layout.endLayout();
    return words;
}

struct BalanceCase {
    const char *text;
    qreal widest;
};

class TextBalanceTest : public testing::TestWithParam<BalanceCase>
{
};

} // namespace

TEST_P(TextBalanceTest, KeepsTheLineCountAndLeavesNoWordAlone)
{
    const QString text = QString::fromUtf8(GetParam().text);
    const qreal widest = GetParam().widest;
    QFont font;
    font.setPixelSize(15);
    const qreal width = TextBalance::width(text, font, widest);
    const int lines = TextBalance::lineCount(text, font, widest);

    EXPECT_LE(width, widest);
    EXPECT_EQ(TextBalance::lineCount(text, font, width), lines) << "at " << width;
    // A pixel less would take another line: the width is the narrowest.
    if (lines > 1 && width < widest) {
        EXPECT_GT(TextBalance::lineCount(text, font, width - 2), lines);
    }
    const QList<int> words = wordsPerLine(text, font, width);
    if (lines > 1 && text.split(u' ').size() >= 4) {
        for (qsizetype i = 0; i < words.size(); ++i)
            EXPECT_GT(words.at(i), 1) << "line " << i << " of " << words.size() << " at " << width;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, TextBalanceTest,
    testing::Values(
        // The advice the overlays show, at their own width and narrower ones.
        BalanceCase {"Blink slowly. Roll your shoulders. Nothing is being counted as screen "
                     "time.",
            520},
        BalanceCase {"Blink slowly. Roll your shoulders. Nothing is being counted as screen "
                     "time.",
            300},
        BalanceCase {"Five minutes. Get water, look out a window, let your eyes refocus.", 520},
        BalanceCase {"Five minutes. Get water, look out a window, let your eyes refocus.", 250},
        BalanceCase {"Stand up, stretch your back and shoulders, and rest your eyes on "
                     "something far away for a little while.",
            520},
        BalanceCase {"Blink slowly a few times, then look out of the window.", 360},
        BalanceCase {"Four words that wrap", 90}, BalanceCase {"Fits on one line.", 520},
        BalanceCase {"", 520}));

TEST(TextBalance, LeavesTheWidestWhenWordsCannotMove)
{
    QFont font;
    font.setPixelSize(15);
    // One word a line already, and one line already.
    EXPECT_EQ(
        TextBalance::width(QStringLiteral("Supercalifragilistic expialidocious"), font, 40), 40);
    EXPECT_EQ(TextBalance::width(QStringLiteral("Short"), font, 520), 520);
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
