/*
 * Pins the text helpers that turn a number of seconds, a count, a date-time or a time format into
 * display strings. A parameterised table checks five forms of each value side by side, so every
 * row shows how their rounding, clamping and caps differ. Separate tests cover spoken durations,
 * ordinals, the local calendar day, locale times of day and stripping seconds from a time format.
 */
#include "engine/formatters.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

#include <limits>

// One table row: a value in seconds and the expected string from each of the five formatters
// tested against it.
struct FormatRow {
    double seconds;
    const char *activeTime;
    const char *duration;
    const char *countdown;
    const char *clockCountdown;
    const char *timeLeft;
};

class FormattersTable : public ::testing::TestWithParam<FormatRow>
{
};

TEST_P(FormattersTable, WorkedValues)
{
    // Every formatter gets the same raw double. Rounding, clamping and NaN handling are each
    // formatter's own work.
    const FormatRow &row = GetParam();
    EXPECT_EQ(Formatters::activeTime(row.seconds), row.activeTime);
    EXPECT_EQ(Formatters::duration(row.seconds), row.duration);
    EXPECT_EQ(Formatters::countdown(row.seconds), row.countdown);
    EXPECT_EQ(Formatters::clockCountdown(row.seconds), row.clockCountdown);
    EXPECT_EQ(Formatters::duration(row.seconds, Formatters::DurationStyle::timeLeft), row.timeLeft);
}

// Both are constexpr so that they can appear inside the table rows below.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The table shows the rules case by case. activeTime and duration round to the nearest second
// (59.5 gives 60, "1 m"; -0.5 gives "-1 s"), and the countdowns round up (0.2 gives "0:01"). Only
// duration keeps negatives; the other forms floor them at zero. activeTime moves to hours at 3600,
// but duration keeps counting minutes. clockCountdown caps its minutes at 99 and keeps the
// seconds, so 6065 is "99:05". Infinity clamps to the largest 64-bit count: 9223372036854775807 s
// is 153722867280912930 min 7 s, or 2562047788015215 h 30 m.
INSTANTIATE_TEST_SUITE_P(Formatters, FormattersTable,
    ::testing::Values(FormatRow {-5, "0 s", "-5 s", "0:00", "00:00", "0 sec"},
        FormatRow {-0.5, "0 s", "-1 s", "0:00", "00:00", "0 sec"},
        FormatRow {0, "0 s", "0 s", "0:00", "00:00", "0 sec"},
        FormatRow {0.2, "0 s", "0 s", "0:01", "00:01", "1 sec"},
        FormatRow {0.4, "0 s", "0 s", "0:01", "00:01", "1 sec"},
        FormatRow {20, "20 s", "20 s", "0:20", "00:20", "20 sec"},
        FormatRow {59.2, "59 s", "59 s", "1:00", "01:00", "1 min"},
        FormatRow {59.5, "1 m", "1 min", "1:00", "01:00", "1 min"},
        FormatRow {65, "1 m", "1 min 5 s", "1:05", "01:05", "1 min 5 sec"},
        FormatRow {125, "2 m", "2 min 5 s", "2:05", "02:05", "2 min 5 sec"},
        FormatRow {1200, "20 m", "20 min", "20:00", "20:00", "20 min"},
        FormatRow {3599, "59 m", "59 min 59 s", "59:59", "59:59", "59 min 59 sec"},
        FormatRow {3599.5, "1 h 00 m", "60 min", "60:00", "60:00", "60 min"},
        FormatRow {3660, "1 h 01 m", "61 min", "61:00", "61:00", "61 min"},
        FormatRow {5400, "1 h 30 m", "90 min", "90:00", "90:00", "90 min"},
        FormatRow {5999, "1 h 39 m", "99 min 59 s", "99:59", "99:59", "99 min 59 sec"},
        FormatRow {6000, "1 h 40 m", "100 min", "100:00", "99:00", "100 min"},
        FormatRow {6065, "1 h 41 m", "101 min 5 s", "101:05", "99:05", "101 min 5 sec"},
        FormatRow {90000, "25 h 00 m", "1500 min", "1500:00", "99:00", "1500 min"},
        // Not a number reads as 0; beyond the 64-bit range is held at its ends.
        FormatRow {notANumber, "0 s", "0 s", "0:00", "00:00", "0 sec"},
        FormatRow {-inf, "0 s", "-9223372036854775808 s", "0:00", "00:00", "0 sec"},
        FormatRow {inf, "2562047788015215 h 30 m", "153722867280912930 min 7 s",
            "153722867280912930:07", "99:07", "153722867280912930 min 7 sec"},
        FormatRow {1e300, "2562047788015215 h 30 m", "153722867280912930 min 7 s",
            "153722867280912930:07", "99:07", "153722867280912930 min 7 sec"}));

// Singular and plural unit words, rounding up as the countdown beside it does.
// English takes the singular for exactly one, also where a count ends in 1.
TEST(Formatters, SpokenDurations)
{
    // Spoken text floors negatives and NaN at zero, rounds up (0.4 is "1 second", 59.5 is "1
    // minute"), drops a zero seconds part and never moves to hours (6060 is "101 minutes").
    const struct {
        double seconds;
        const char *spoken;
    } rows[] = {{-3, "0 seconds"}, {notANumber, "0 seconds"}, {0.4, "1 second"}, {2, "2 seconds"},
        {21, "21 seconds"}, {59.5, "1 minute"}, {61, "1 minute 1 second"},
        {1122, "18 minutes 42 seconds"}, {1261, "21 minutes 1 second"}, {3600, "60 minutes"},
        {6060, "101 minutes"}, {inf, "153722867280912930 minutes 7 seconds"}};
    for (const auto &row : rows)
        EXPECT_EQ(Formatters::spoken(row.seconds), row.spoken) << row.seconds;
}

// English ordinal suffixes go by the last two digits: 11th to 13th, but
// 21st, 102nd, 113th.
TEST(Formatters, OrdinalsInFigures)
{
    // Zero takes "th", and a negative number keeps its sign with the suffix of its absolute value,
    // as in "-1st".
    const std::pair<qint64, const char *> rows[] = {{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"},
        {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"},
        {102, "102nd"}, {111, "111th"}, {113, "113th"}, {0, "0th"}, {-1, "-1st"}};
    for (const auto &[n, expected] : rows)
        EXPECT_EQ(Formatters::ordinal(n), expected) << n;
}

TEST(Formatters, DayIsTheLocalCalendarDay)
{
    // TZ=Europe/Berlin: 22:30 UTC on 1 May is already 2 May locally.
    EXPECT_EQ(
        Formatters::day(QDateTime::fromString("2024-05-01T21:30:00Z", Qt::ISODate)), "2024-05-01");
    // The expected days depend on the time zone the test process runs in. An invalid QDateTime
    // gives an empty string, not a placeholder day.
    EXPECT_EQ(
        Formatters::day(QDateTime::fromString("2024-05-01T22:30:00Z", Qt::ISODate)), "2024-05-02");
    EXPECT_EQ(Formatters::day(QDateTime()), "");
}

// Times of day show hours and minutes in every locale, 24- or 12-hour as the
// locale writes them, even where its short form carries seconds (C).
TEST(Formatters, TimeOfDayHasHoursAndMinutesInEveryLocale)
{
    struct Row {
        const char *locale;
        const char16_t *expected;
    };
    // The time has one second past the minute, so any row that still showed seconds would fail.
    // The Korean row expects the locale's own afternoon marker before the hour.
    const Row rows[] = {
        {"C", u"14:20"},
        {"en_US", u"2:20 PM"},
        {"en_GB", u"14:20"},
        {"de_DE", u"14:20"},
        {"fi_FI", u"14.20"},
        {"ko_KR", u"\uc624\ud6c4 2:20"},
        {"ja_JP", u"14:20"},
    };
    const QDateTime at(QDate(2024, 5, 1), QTime(14, 20, 1));
    for (const Row &row : rows) {
        EXPECT_EQ(Formatters::timeOfDay(at, QLocale(QString::fromLatin1(row.locale))),
            QString::fromUtf16(row.expected))
            << row.locale;
    }
    EXPECT_EQ(Formatters::timeOfDay(QDateTime(), QLocale::c()), "");
}

TEST(Formatters, WithoutSecondsDropsTheFieldAndItsSeparator)
{
    // Each row drops the seconds field together with the separator before it. A fraction after the
    // seconds goes too ("HH.mm.ss.zzz" becomes "HH.mm"). Formats without seconds, and text inside
    // quotes, come back unchanged, and text after the seconds field is kept.
    const std::pair<const char *, const char *> rows[] = {
        {"HH:mm:ss", "HH:mm"},
        {"h:mm:ss AP", "h:mm AP"},
        {"HH.mm.ss.zzz", "HH.mm"},
        {"H:mm", "H:mm"},
        {"HH' h 'mm", "HH' h 'mm"},
        {"HH:mm:s 'as' t", "HH:mm 'as' t"},
    };
    for (const auto &[format, expected] : rows)
        EXPECT_EQ(Formatters::withoutSeconds(QString::fromLatin1(format)), expected) << format;
}
