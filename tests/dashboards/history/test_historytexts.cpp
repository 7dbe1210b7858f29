/*
 * Checks the pure text helpers of the breaks tab and the day ranges. Covered are the caption
 * wording for a row count and a retention setting, the badge text, tint and task note for each
 * kind of history entry, and the duration, display and task cells. Also covered is the first day
 * of each range, counted in local calendar days. Badge texts are compared with
 * HistoryCSV::typeLabel as well, so the tab and the export keep the same labels.
 */
#include "dashboards/history/breakhistorytexts.h"
#include "dashboards/history/dayrange.h"
#include "store/historycsv.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

TEST(BreakHistoryTexts, CaptionCountsRowsAndNamesTheRetentionInLowerCase)
{
    // "row" is singular at 1; retention 0 reads forever, and -1, like 45, is no known choice and
    // reads 1 year.
    const struct {
        qint64 rows;
        qint64 retentionDays;
        const char *expected;
    } cases[] = {
        {0, 365, "0 rows · retention 1 year"},
        {1, 0, "1 row · retention forever"},
        {12, 30, "12 rows · retention 30 days"},
        {2, 90, "2 rows · retention 90 days"},
        {500, 45, "500 rows · retention 1 year"}, // an unknown value is pruned as a year
        {3, -1, "3 rows · retention 1 year"},
    };
    for (const auto &row : cases)
        EXPECT_EQ(BreakHistoryTexts::caption(row.rows, row.retentionDays),
            QString::fromUtf8(row.expected));
}

// The note depends only on the pause reason: manual counts while active, sleep, lock, display and
// idle are not counted, and the remaining reasons count while the display is on.
TEST(BreakHistoryTexts, BadgesShareTheExportsLabelsAndTintByKind)
{
    const struct {
        HistoryEntry::Kind kind;
        const char *text;
        const char *tint;
        const char *note;
    } cases[] = {
        {HistoryEntry::Completed {false}, "Completed", "accent", "—"},
        {HistoryEntry::Completed {true}, "Long break", "accent", "—"},
        {HistoryEntry::Skipped {}, "Skipped", "amber", "—"},
        {HistoryEntry::Paused {PauseReason::manual}, "Paused · manual", "slate",
            "counted as screen time while you're active"},
        {HistoryEntry::Paused {PauseReason::systemSleep}, "Paused · sleep", "slate",
            "not counted as screen time"},
        {HistoryEntry::Paused {PauseReason::screenLocked}, "Paused · lock", "slate",
            "not counted as screen time"},
        {HistoryEntry::Paused {PauseReason::displaySleep}, "Paused · display", "slate",
            "not counted as screen time"},
        {HistoryEntry::Paused {PauseReason::userIdle}, "Paused · idle", "slate",
            "not counted as screen time"},
        {HistoryEntry::Paused {PauseReason::meeting}, "Paused · call", "slate",
            "counted as screen time while the display is on"},
        {HistoryEntry::Paused {PauseReason::videoPlayback}, "Paused · video", "slate",
            "counted as screen time while the display is on"},
        {HistoryEntry::Paused {PauseReason::screenSharing}, "Paused · sharing", "slate",
            "counted as screen time while the display is on"},
        {HistoryEntry::Paused {PauseReason::focusApp}, "Paused · focus", "slate",
            "counted as screen time while the display is on"},
    };
    for (const auto &row : cases) {
        // Built with no task, so taskText falls back to the kind's note.
        HistoryEntry entry {QStringLiteral("x"), QDateTime(), row.kind, 20.0, std::nullopt, 0};
        EXPECT_EQ(BreakHistoryTexts::badgeText(row.kind), QString::fromUtf8(row.text));
        EXPECT_EQ(BreakHistoryTexts::badgeText(row.kind), HistoryCSV::typeLabel(row.kind));
        EXPECT_EQ(BreakHistoryTexts::badgeTint(row.kind), QString::fromUtf8(row.tint));
        EXPECT_EQ(BreakHistoryTexts::taskText(entry), QString::fromUtf8(row.note)) << row.text;
    }
}

TEST(BreakHistoryTexts, CellsOfARow)
{
    EXPECT_EQ(BreakHistoryTexts::durationText(std::nullopt), "—");
    EXPECT_EQ(BreakHistoryTexts::durationText(20), "0:20");
    // 299.2 s rounds up to 300 s, shown as 5:00; a missing duration is a dash, as is a count of
    // zero displays.
    EXPECT_EQ(BreakHistoryTexts::durationText(299.2), "5:00") << "rounded up";
    EXPECT_EQ(BreakHistoryTexts::displayText(0), "—");
    EXPECT_EQ(BreakHistoryTexts::displayText(1), "1 screen");
    EXPECT_EQ(BreakHistoryTexts::displayText(3), "3 screens");

    HistoryEntry credited {QStringLiteral("b-1"), QDateTime(), HistoryEntry::Skipped {},
        std::nullopt, QStringLiteral("Write report"), 2};
    EXPECT_EQ(BreakHistoryTexts::taskText(credited), "Write report");
    EXPECT_EQ(BreakHistoryTexts::footnote(),
        "Stored in SQLite behind a versioned schema · pruning runs at most once a day");
}

// The week starts six calendar days back and the month twenty-nine, counted in local days, so
// across the spring change each first day is still a local midnight; fromRawValue is
// case-sensitive.
TEST(DayRange, FirstDaysCountWholeCalendarDaysAcrossDaylightSaving)
{
    // The test run's zone is Europe/Berlin; clocks went forward on March 29, 2026.
    const QDateTime today = QDate(2026, 4, 2).startOfDay().toUTC();
    EXPECT_EQ(DayRange::firstDay(DayRange::today, today), today);
    EXPECT_EQ(DayRange::firstDay(DayRange::week, today), QDate(2026, 3, 27).startOfDay().toUTC());
    EXPECT_EQ(DayRange::firstDay(DayRange::month, today), QDate(2026, 3, 4).startOfDay().toUTC());
    EXPECT_EQ(DayRange::fromRawValue(QStringLiteral("Week")), std::nullopt);
    EXPECT_EQ(DayRange::label(DayRange::month), "30 days");
}
