// Every text colour of the palette against every surface it is drawn on, in both
// appearances: the WCAG contrast ratio reaches 4.5:1 for text and 3:1 for a
// control's outline. Surfaces are composed as the kit lays them: the backdrop's
// veil and glass over each wallpaper stop, then cards, rows, pills and tints.
#include "ui/kit/glass.h"
#include "ui/kit/theme.h"

#include <QColor>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{

QColor over(const QColor &top, const QColor &under)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + under.redF() * (1 - a)),
        float(top.greenF() * a + under.greenF() * (1 - a)),
        float(top.blueF() * a + under.blueF() * (1 - a)));
}

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

double luminance(const QColor &colour)
{
    const auto channel
        = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
        + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

using Surfaces = std::multimap<std::string, QColor>;

// Opaque surfaces named by kind, one of each kind per wallpaper stop.
Surfaces surfacesOf(const Glass &glass, bool dark)
{
    // The backdrop's material veil (Backdrop.qml).
    const QColor veil = dark ? QColor::fromRgbF(0, 0, 0, 0.16f) : QColor::fromRgbF(1, 1, 1, 0.18f);
    Surfaces surfaces;
    for (const QColor &stop : {glass.wallpaper1(), glass.wallpaper2(), glass.wallpaper4()}) {
        const QColor veiled = over(veil, stop);
        const QColor window = over(glass.glass(), veiled);
        const QColor card = over(glass.glass(), window);
        const QColor recessed = over(glass.glass2(), window);
        // A row of a group lies over the group's rule fill.
        const QColor row = over(glass.glass2(), over(glass.rule(), window));
        const QColor rowInCard = over(glass.glass2(), over(glass.rule(), card));
        surfaces.insert({{"window", window}, {"overlay", over(glass.glass2(), veiled)},
            {"card", card}, {"recessed card", recessed}, {"row", row}, {"row in card", rowInCard},
            {"sunk in row", over(glass.sunk(), row)}, {"sunk in card", over(glass.sunk(), card)},
            {"popover", over(glass.hudFill(), window)},
            {"chosen card", over(withAlpha(glass.accent(), 0.1), recessed)},
            {"amber notice", over(withAlpha(glass.amber(), 0.14), card)},
            {"danger button", over(withAlpha(glass.danger(), 0.2), card)}});
    }
    surfaces.insert({{"accent", glass.accent()}, {"accent fill", glass.accentFill()}});
    return surfaces;
}

struct PairRow {
    const char *what;
    QColor (Glass::*colour)() const;
    std::vector<std::string> surfaces;
    double minimum;
};

const std::vector<std::string> neutral = {"window", "overlay", "card", "recessed card", "row",
    "row in card", "sunk in row", "sunk in card", "popover", "chosen card"};

std::vector<std::string> plus(std::vector<std::string> list, const std::string &more)
{
    list.push_back(more);
    return list;
}

const std::vector<PairRow> pairs = {
    {"ink", &Glass::ink, neutral, 4.5},
    {"slate", &Glass::slate, plus(neutral, "amber notice"), 4.5},
    // Captions and counts lie on rows, cards, windows and a card's chips, never on a
    // row's sunk pills.
    {"faint", &Glass::faint,
        {"window", "overlay", "card", "recessed card", "row", "row in card", "sunk in card",
            "popover", "chosen card"},
        4.5},
    {"accent text", &Glass::accent, neutral, 4.5},
    {"amber", &Glass::amber, plus(neutral, "amber notice"), 4.5},
    {"danger", &Glass::danger, plus(neutral, "danger button"), 4.5},
    {"onAccent", &Glass::onAccent, {"accent", "accent fill"}, 4.5},
    // An off switch's outline (faint) must stand out from its row.
    {"switch outline", &Glass::faint, {"row", "row in card"}, 3.0},
};

TEST(Contrast, EveryTextReadsOnEverySurfaceItIsDrawnOn)
{
    Theme theme(nullptr);
    Glass glass(&theme);
    for (const QString &appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        theme.setAppearance(appearance);
        const Surfaces surfaces = surfacesOf(glass, theme.isDark());
        for (const PairRow &row : pairs) {
            const QColor text = (glass.*row.colour)();
            ASSERT_EQ(text.alpha(), 255) << row.what;
            for (const std::string &kind : row.surfaces) {
                const auto [first, last] = surfaces.equal_range(kind);
                ASSERT_NE(first, last) << kind;
                for (auto it = first; it != last; ++it) {
                    const double ratio = contrast(text, it->second);
                    EXPECT_GE(ratio, row.minimum)
                        << row.what << " " << qPrintable(text.name()) << " on " << kind << " "
                        << qPrintable(it->second.name()) << " in " << qPrintable(appearance) << ": "
                        << ratio;
                }
            }
        }
    }
}

// The ratio itself, against WCAG's worked values.
TEST(Contrast, ComputesTheWcagRatio)
{
    struct Row {
        QColor a;
        QColor b;
        double ratio;
    };
    const Row rows[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::white, 1.0},
        {QColor(0x76, 0x76, 0x76), Qt::white, 4.54},
        {QColor(0x43, 0xD3, 0xBC), Qt::white, 1.86},
    };
    for (const Row &row : rows) {
        EXPECT_NEAR(contrast(row.a, row.b), row.ratio, 0.01) << qPrintable(row.a.name());
        EXPECT_NEAR(contrast(row.b, row.a), row.ratio, 0.01) << qPrintable(row.a.name());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
