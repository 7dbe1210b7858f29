/*
 * Checks the store's small value types without a database. It covers the raw-name conversions of
 * PauseReason and BreakOutcome, how id() differs from equality for summaries, how HistoryEntry
 * kinds and optional seconds compare, and how PersistentIdentifier reads JSON.
 */
#include "store/breakoutcome.h"
#include "store/historyentry.h"
#include "store/pausereason.h"
#include "store/persistentidentifier.h"
#include "store/summaries.h"

#include <gtest/gtest.h>

TEST(PauseReason, EveryCaseRoundTripsByItsNameInDeclarationOrder)
{
    // The names are listed in the order of allPauseReasons. The size assertion comes first so the
    // loop can index both lists without going out of range.
    const QStringList names = {"manual", "systemSleep", "screenLocked", "displaySleep", "userIdle",
        "meeting", "videoPlayback", "screenSharing", "focusApp"};
    ASSERT_EQ(allPauseReasons.size(), size_t(names.size()));
    for (size_t i = 0; i < allPauseReasons.size(); ++i) {
        EXPECT_EQ(rawValue(allPauseReasons[i]), names[qsizetype(i)]);
        EXPECT_EQ(pauseReasonFromRawValue(names[qsizetype(i)]), allPauseReasons[i]);
    }
}

TEST(PauseReason, TextThatIsNotExactlyACaseNameGivesNone)
{
    // Matching is exact: a different case, a prefix, empty text or a trailing space all give
    // nullopt. Streaming the text names the failing input.
    for (const char *text : {"SystemSleep", "system", "", "manual ", "MANUAL"})
        EXPECT_EQ(pauseReasonFromRawValue(QString::fromLatin1(text)), std::nullopt) << text;
}

TEST(BreakOutcome, ReadsOnlyTheExactCaseNames)
{
    EXPECT_EQ(breakOutcomeFromRawValue("skipped"), BreakOutcome::skipped);
    EXPECT_EQ(breakOutcomeFromRawValue("completed"), BreakOutcome::completed);
    EXPECT_EQ(breakOutcomeFromRawValue("Skipped"), std::nullopt);
    EXPECT_EQ(rawValue(BreakOutcome::skipped), "skipped");
}

TEST(SummaryValues, IdentityIsIndependentOfEquality)
{
    // These differ only in the third field (1 versus 2), which changes id() to "firefox-esr#1"
    // versus "#2". A change of the fourth field (10 versus 11) keeps the id but breaks equality.
    const AppUsageSummary onFirst {"firefox-esr", "Firefox", 1, 10};
    const AppUsageSummary onSecond {"firefox-esr", "Firefox", 2, 10};
    const AppUsageSummary moreTime {"firefox-esr", "Firefox", 1, 11};
    EXPECT_NE(onFirst.id(), onSecond.id());
    EXPECT_EQ(onFirst.id(), "firefox-esr#1");
    EXPECT_EQ(onFirst.id(), moreTime.id());
    EXPECT_NE(onFirst, moreTime);

    const QDateTime day = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    // The id depends only on the day, so changing a count keeps it.
    DaySummary other = DaySummary::zero(day);
    other.breaksCompleted = 1;
    EXPECT_EQ(DaySummary::zero(day).id(), other.id());
    EXPECT_NE(DaySummary::zero(day), other);
}

TEST(HistoryEntryValue, KindsAndMissingSecondsCompareByCaseAndPayload)
{
    using Kind = HistoryEntry::Kind;
    EXPECT_NE(Kind(HistoryEntry::Completed {true}), Kind(HistoryEntry::Completed {false}));
    EXPECT_NE(Kind(HistoryEntry::Paused {PauseReason::manual}),
        Kind(HistoryEntry::Paused {PauseReason::userIdle}));
    EXPECT_EQ(Kind(HistoryEntry::Skipped {}), Kind(HistoryEntry::Skipped {}));

    // seconds is optional: a stored 0.0 and no value are not equal.
    HistoryEntry withZero {
        "b-1", QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), HistoryEntry::Skipped {}, 0.0, {}, 0};
    HistoryEntry withNone = withZero;
    withNone.seconds.reset();
    EXPECT_NE(withZero, withNone);
}

TEST(PersistentIdentifierJson, RoundTripsAndRejectsAnythingElse)
{
    const PersistentIdentifier id {42};
    EXPECT_EQ(PersistentIdentifier::fromJson(id.toJson()), id);
    // Rejects, in order: empty text, non-JSON, a bare number, rowID as a string, another entity, a
    // fractional rowID, and rowID 0.
    for (const char *json : {"", "garbage", "42", R"({"entity":"TaskRecord","rowID":"42"})",
             R"({"entity":"DayRecord","rowID":42})", R"({"entity":"TaskRecord","rowID":1.5})",
             R"({"entity":"TaskRecord","rowID":0})"})
        EXPECT_EQ(PersistentIdentifier::fromJson(json), std::nullopt) << json;
}
