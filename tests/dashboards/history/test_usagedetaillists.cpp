/*
 * Checks the pure helpers of the usage detail sheet. UsageDetailTexts turns seconds, counts and
 * shares into labels. UsageDetailLists filters app totals by category, counts apps per category
 * for the chips, and builds the display rows for apps and websites. Category lookups go through
 * AppCategory, so tests that depend on it hold a TempSettings and may set overrides. The last test
 * passes a DesktopEntryResolver so that names and categories come from desktop entries.
 */
#include "dashboards/history/usagedetaillists.h"
#include "dashboards/history/usagedetailtexts.h"
#include "platform/desktopentryresolver.h"
#include "support/qtprinters.h"
#include "support/tempsettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

AppTotal app(const char *id, double seconds)
{
    // The name is the id in upper case, so a row that kept its recorded name stands out from one
    // named by an entry.
    return AppTotal {QString::fromLatin1(id), QString::fromLatin1(id).toUpper(), seconds, 1};
}

QStringList ids(const QList<AppTotal> &totals)
{
    QStringList list;
    for (const AppTotal &total : totals)
        list.append(total.bundleIdentifier);
    return list;
}

QStringList chipTexts(const QList<CategoryChip> &chips)
{
    QStringList texts;
    for (const CategoryChip &chip : chips)
        texts.append(chip.label + u' ' + QString::number(chip.count) + (chip.chosen ? "*" : ""));
    return texts;
}

} // namespace

struct ShareCase {
    const char *name;
    double part;
    double whole;
    const char *expected;
};

class ShareLabel : public ::testing::TestWithParam<ShareCase>
{
};

TEST_P(ShareLabel, IsAWholePercentWithHalvesAwayFromZero)
{
    EXPECT_EQ(UsageDetailTexts::shareLabel(GetParam().part, GetParam().whole),
        QString::fromUtf8(GetParam().expected));
}

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// 1 of 8 is 12.5%, rounded to 13%; 1 of 9 is 11.1%, to 11%; 1 of 200 is 0.5%, to 1%; 1 of 300 is
// 0.33%, to 0%. A whole that is zero, negative or not finite, or a NaN part, gives a dash.
INSTANTIATE_TEST_SUITE_P(Cases, ShareLabel,
    ::testing::Values(ShareCase {"exactHalfRoundsUp", 1, 8, "13%"},
        ShareCase {"belowHalfRoundsDown", 1, 9, "11%"}, ShareCase {"whole", 30, 30, "100%"},
        ShareCase {"tinyShareIsZero", 1, 300, "0%"}, ShareCase {"halfPercent", 1, 200, "1%"},
        ShareCase {"zeroWhole", 0, 0, "—"}, ShareCase {"negativeWhole", 1, -5, "—"},
        ShareCase {"nanWhole", 1, notANumber, "—"}, ShareCase {"infiniteWhole", 1, infinity, "—"},
        ShareCase {"nanPart", notANumber, 10, "—"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UsageDetailTexts, SummaryLineAndDayCaptionsCountWithPlurals)
{
    // 3900 s is 1 h 5 m, with minutes padded to two digits; the noun is singular at 1, and a day
    // count of 0 gives no caption.
    EXPECT_EQ(UsageDetailTexts::summaryLine(0, 0, false), "0 s across 0 apps");
    EXPECT_EQ(UsageDetailTexts::summaryLine(45, 1, true), "45 s across 1 site");
    EXPECT_EQ(UsageDetailTexts::summaryLine(3900, 2, false), "1 h 05 m across 2 apps");
    EXPECT_EQ(UsageDetailTexts::dayCountCaption(0), "");
    EXPECT_EQ(UsageDetailTexts::dayCountCaption(1), "1 day");
    EXPECT_EQ(UsageDetailTexts::dayCountCaption(3), "3 days");
}

// Apps of several categories, largest first as the store returns them.
class UsageDetailListsTest : public ::testing::Test
{
protected:
    TempSettings settings;
    // By the table these fall into work, media, other, media and communication, summing to 2400 s.
    const QList<AppTotal> totals {app("code", 1200), app("vlc", 600), app("org.example.Notes", 300),
        app("spotify", 200), app("slack", 100)};
};

TEST_F(UsageDetailListsTest, FilteringKeepsTheStoreOrderAndCountsCoverAllApps)
{
    // filtered keeps the store order, and counts lists only categories with at least one app, so
    // browsing is absent.
    EXPECT_EQ(ids(UsageDetailLists::filtered(totals, std::nullopt)), ids(totals));
    EXPECT_EQ(ids(UsageDetailLists::filtered(totals, AppCategory::media)),
        (QStringList {"vlc", "spotify"}));
    EXPECT_TRUE(UsageDetailLists::filtered(totals, AppCategory::browsing).isEmpty());

    const auto counts = UsageDetailLists::counts(totals);
    EXPECT_EQ(counts,
        (std::map<AppCategory::Value, qint64> {{AppCategory::work, 1},
            {AppCategory::communication, 1}, {AppCategory::media, 2}, {AppCategory::other, 1}}));
}

TEST_F(UsageDetailListsTest, ChipsFollowCategoriesWithAppsInCaseOrder)
{
    // All is starred when no category is chosen; the other chips follow the order of the category
    // cases.
    EXPECT_EQ(chipTexts(UsageDetailLists::chips(totals, std::nullopt)),
        (QStringList {"All 5*", "Work 1", "Communication 1", "Media 2", "Uncategorised 1"}));

    // The only work app moves to media: work loses its chip, media gains one app.
    AppCategory::setCategory(AppCategory::media, QStringLiteral("code"));
    // With work chosen but empty, neither All nor any other chip is starred.
    EXPECT_EQ(chipTexts(UsageDetailLists::chips(totals, AppCategory::work)),
        (QStringList {"All 5", "Communication 1", "Media 3", "Uncategorised 1"}))
        << "a chosen category without apps shows no chosen chip";
}

TEST_F(UsageDetailListsTest, RowsScaleToTheFirstShownRowAndShareOfAllApps)
{
    // Moving the other-category app into media gives three media rows.
    AppCategory::setCategory(AppCategory::media, QStringLiteral("org.example.Notes"));
    const QList<AppTotal> media = UsageDetailLists::filtered(totals, AppCategory::media);
    const QList<UsageDetailRow> rows = UsageDetailLists::appRows(media, totals);
    ASSERT_EQ(rows.size(), 3);
    // 2400 s in all: vlc 600 (25%), Notes 300 (12.5% → 13%), spotify 200 (8.33%).
    EXPECT_EQ(rows[0].shareText, "25%");
    EXPECT_EQ(rows[1].shareText, "13%");
    EXPECT_EQ(rows[2].shareText, "8%");
    // fraction is each row's time over the first shown row's: 600 s gives 1.0, 300 s gives 0.5.
    EXPECT_DOUBLE_EQ(rows[0].fraction, 1.0);
    EXPECT_DOUBLE_EQ(rows[1].fraction, 0.5);
    EXPECT_EQ(rows[1].mark, "set by you");
    EXPECT_TRUE(rows[1].hasOverride);
    EXPECT_EQ(rows[1].categoryTitle, "Media");
    EXPECT_EQ(rows[0].mark, "");
    EXPECT_EQ(rows[0].timeText, "10 m");
}

TEST(UsageDetailRows, AllZeroTimeShowsDashesAndEmptyBars)
{
    TempSettings settings;
    const QList<AppTotal> idle {app("code", 0), app("vlc", 0)};
    for (const UsageDetailRow &row : UsageDetailLists::appRows(idle, idle)) {
        EXPECT_EQ(row.shareText, "—");
        EXPECT_DOUBLE_EQ(row.fraction, 0);
    }
    // Under a second against the scale of 1 still draws part of a bar.
    const QList<AppTotal> brief {app("code", 0.5)};
    // The scale is at least 1 s, so 0.5 s over 1 s gives a half bar.
    EXPECT_DOUBLE_EQ(UsageDetailLists::appRows(brief, brief).first().fraction, 0.5);
}

TEST(UsageDetailRows, SitesShowTheirDayCountOnlyBeyondToday)
{
    const QList<WebsiteTotal> sites {
        {QStringLiteral("kde.org"), 90, 3}, {QStringLiteral("qt.io"), 30, 1}};
    // For today no day count is shown; for a week each row shows its own, singular at 1.
    const QList<UsageDetailRow> today = UsageDetailLists::siteRows(sites, DayRange::today);
    EXPECT_EQ(today[0].mark, "");
    EXPECT_EQ(today[1].mark, "");
    const QList<UsageDetailRow> week = UsageDetailLists::siteRows(sites, DayRange::week);
    EXPECT_EQ(week[0].mark, "3 days");
    EXPECT_EQ(week[1].mark, "1 day");
    // 30 s of the 120 s total is 25%.
    EXPECT_EQ(week[1].shareText, "25%");
    EXPECT_EQ(week[1].categoryRaw, "") << "sites have no category menu";
}

// A week of desktop apps as the tracker recorded them (names from window
// classes): the rows name them as their desktop entries do and put each under
// a category; only an app without an entry keeps its recorded name.
TEST(UsageDetailLists, DesktopEntriesNameAndCategoriseTheRows)
{
    TempSettings settings;
    // Only the shared test desktop data, with no extra folder.
    const DesktopEntryResolver entries({QStringLiteral(FARLOOK_TEST_DESKTOP_DATA)});
    const QList<AppTotal> totals = {
        app("firefox_firefox", 5400),
        app("com.raggesilver.BlackBox", 3600),
        app("thunderbird", 1800),
        app("org.example.Gone", 60),
    };
    QStringList shown;
    for (const UsageDetailRow &row : UsageDetailLists::appRows(totals, totals, &entries))
        shown.append(row.name + u'|' + row.categoryRaw);
    // Names and categories come from the entries; the id with no entry keeps its upper-cased
    // recorded name and falls to other.
    EXPECT_EQ(shown,
        (QStringList {"Firefox Web Browser|browsing", "Black Box|work", "Thunderbird|communication",
            "ORG.EXAMPLE.GONE|other"}));
    EXPECT_EQ(chipTexts(UsageDetailLists::chips(totals, AppCategory::work, &entries)),
        (QStringList {"All 4", "Work 1*", "Communication 1", "Browsing 1", "Uncategorised 1"}));
    // filtered takes the same entries, so the app categorised only by its entry is the one work
    // app.
    EXPECT_EQ(ids(UsageDetailLists::filtered(totals, AppCategory::work, &entries)),
        (QStringList {"com.raggesilver.BlackBox"}));
}
