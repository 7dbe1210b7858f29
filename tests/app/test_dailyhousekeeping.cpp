#include "app/dailyhousekeeping.h"

#include "config/settingskeys.h"
#include "platform/fake/fakenotifier.h"
#include "platform/localday.h"
#include "tempsettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

QDateTime local(int y, int m, int d, int h, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime).toUTC();
}

class DailyHousekeepingTest : public ::testing::Test
{
protected:
    DailyHousekeeping makeHousekeeping(bool withStore = true)
    {
        DailyHousekeeping::Pruner pruner;
        if (withStore) {
            pruner = [this](const QDateTime &cutoff, std::function<void(qint64)> done) {
                cutoffs.append(cutoff);
                done(removed);
            };
        }
        return DailyHousekeeping(
            notifier, [this] { return figures; }, pruner);
    }

    TempSettings settings;
    FakeNotifier notifier;
    DailyHousekeeping::DayFigures figures {6, 1, 9000};
    QList<QDateTime> cutoffs;
    qint64 removed = 0;
};

} // namespace

TEST_F(DailyHousekeepingTest, SummaryGoesOutOncePerDayFromTheChosenHour)
{
    DailyHousekeeping housekeeping = makeHousekeeping();
    housekeeping.todayLoaded();

    housekeeping.postDailySummaryIfDue(local(2026, 3, 28, 17, 59, 59));
    EXPECT_TRUE(notifier.posted().isEmpty());
    housekeeping.postDailySummaryIfDue(local(2026, 3, 28, 18));
    housekeeping.postDailySummaryIfDue(local(2026, 3, 28, 18, 0, 1));
    housekeeping.postDailySummaryIfDue(local(2026, 3, 28, 23, 59, 59));
    ASSERT_EQ(notifier.posted().size(), 1);
    EXPECT_EQ(notifier.posted()[0],
        (FakeNotifier::Posted {
            "Today on Farlook", "6 breaks, 1 skipped, 2 h 30 m of screen time.", false}));

    // Across midnight into the daylight-saving night: again only from 18:00.
    housekeeping.postDailySummaryIfDue(local(2026, 3, 29, 0, 0, 1));
    housekeeping.postDailySummaryIfDue(local(2026, 3, 29, 17, 0));
    EXPECT_EQ(notifier.posted().size(), 1);
    housekeeping.postDailySummaryIfDue(local(2026, 3, 29, 18, 0));
    EXPECT_EQ(notifier.posted().size(), 2);
    EXPECT_EQ(Settings::value(SettingsKeys::lastDailySummaryDay),
        LocalDay::startOf(local(2026, 3, 29, 12)));
}

// Ticks between checks skip the local-time arithmetic; a summary hour
// changed meanwhile must still be honoured at once, in either direction.
TEST_F(DailyHousekeepingTest, SummaryFollowsAnHourChangedDuringTheDay)
{
    DailyHousekeeping housekeeping = makeHousekeeping();
    housekeeping.todayLoaded();
    Settings::setValue(SettingsKeys::dailySummaryHour, 18);
    housekeeping.postDailySummaryIfDue(local(2026, 6, 1, 10));
    Settings::setValue(SettingsKeys::dailySummaryHour, 9);
    housekeeping.postDailySummaryIfDue(local(2026, 6, 1, 10, 0, 1));
    EXPECT_EQ(notifier.posted().size(), 1);

    // The next day, an hour moved later keeps it quiet until then.
    housekeeping.postDailySummaryIfDue(local(2026, 6, 2, 8));
    Settings::setValue(SettingsKeys::dailySummaryHour, 20);
    housekeeping.postDailySummaryIfDue(local(2026, 6, 2, 9, 30));
    housekeeping.postDailySummaryIfDue(local(2026, 6, 2, 19, 59, 59));
    EXPECT_EQ(notifier.posted().size(), 1);
    housekeeping.postDailySummaryIfDue(local(2026, 6, 2, 20));
    EXPECT_EQ(notifier.posted().size(), 2);
}

TEST_F(DailyHousekeepingTest, SummaryWaitsUntilTodaysCountsAreLoaded)
{
    DailyHousekeeping housekeeping = makeHousekeeping();
    housekeeping.postDailySummaryIfDue(local(2026, 5, 4, 21));
    EXPECT_TRUE(notifier.posted().isEmpty());
    EXPECT_FALSE(Settings::contains(SettingsKeys::lastDailySummaryDay));

    housekeeping.todayLoaded();
    housekeeping.postDailySummaryIfDue(local(2026, 5, 4, 21, 0, 1));
    EXPECT_EQ(notifier.posted().size(), 1);
}

TEST_F(DailyHousekeepingTest, SummarySettingsDecideWhetherAndWhen)
{
    struct Row {
        const char *name;
        QVariant enabled;
        QVariant hour;
        int tickHour;
        bool posts;
    };
    const Row rows[] = {
        {"disabled", false, {}, 20, false},
        {"hour 24 never comes", {}, 24, 23, false},
        {"hour 0 right after midnight", {}, 0, 0, true},
        {"negative hour", {}, -3, 0, true},
        {"hour 7 at 7", true, 7, 7, true},
    };
    for (const Row &row : rows) {
        TempSettings fresh;
        FakeNotifier rowNotifier;
        DailyHousekeeping housekeeping(
            rowNotifier, [] { return DailyHousekeeping::DayFigures {}; }, {});
        housekeeping.todayLoaded();
        if (row.enabled.isValid())
            Settings::setRawValue(SettingsKeys::dailySummaryEnabled, row.enabled);
        if (row.hour.isValid())
            Settings::setRawValue(SettingsKeys::dailySummaryHour, row.hour);
        housekeeping.postDailySummaryIfDue(local(2026, 6, 1, row.tickHour, 0, 1));
        EXPECT_EQ(rowNotifier.posted().size(), row.posts ? 1 : 0) << row.name;
        EXPECT_EQ(Settings::contains(SettingsKeys::lastDailySummaryDay), row.posts) << row.name;
    }
}

TEST_F(DailyHousekeepingTest, PrunesOncePerDayStartWithTheRetentionCutoff)
{
    DailyHousekeeping housekeeping = makeHousekeeping();
    const QDateTime dayStart = LocalDay::startOf(local(2026, 4, 10, 12));
    removed = 2;

    Settings::setRawValue(SettingsKeys::historyRetentionDays, 30);
    housekeeping.pruneHistoryIfDue(dayStart);
    housekeeping.pruneHistoryIfDue(dayStart);
    ASSERT_EQ(cutoffs.size(), 1);
    // 30 calendar days back across the spring-forward change: still midnight.
    EXPECT_EQ(cutoffs[0], LocalDay::startOf(local(2026, 3, 11, 12)));
    EXPECT_EQ(Settings::value(SettingsKeys::lastPrunedDayStart), dayStart);

    // Not a retention value: one year.
    Settings::setRawValue(SettingsKeys::historyRetentionDays, 45);
    housekeeping.pruneHistoryIfDue(LocalDay::startOfNext(dayStart));
    ASSERT_EQ(cutoffs.size(), 2);
    EXPECT_EQ(cutoffs[1], LocalDay::startOf(local(2025, 4, 11, 12)));
}

TEST_F(DailyHousekeepingTest, ForeverAndMissingStoreLeaveNoMarker)
{
    Settings::setRawValue(SettingsKeys::historyRetentionDays, 0);
    const QDateTime dayStart = LocalDay::startOf(local(2026, 4, 10, 12));
    makeHousekeeping().pruneHistoryIfDue(dayStart);
    EXPECT_TRUE(cutoffs.isEmpty());
    EXPECT_FALSE(Settings::contains(SettingsKeys::lastPrunedDayStart));

    Settings::remove(SettingsKeys::historyRetentionDays);
    makeHousekeeping(false).pruneHistoryIfDue(dayStart);
    EXPECT_FALSE(Settings::contains(SettingsKeys::lastPrunedDayStart));
}

TEST_F(DailyHousekeepingTest, AsksForNotificationPermissionOnce)
{
    DailyHousekeeping housekeeping = makeHousekeeping();
    housekeeping.requestNotificationAuthorizationIfNeeded();
    EXPECT_TRUE(notifier.wasAuthorizationRequested());
    EXPECT_TRUE(Settings::value(SettingsKeys::didRequestNotificationAuthorization));

    FakeNotifier second;
    DailyHousekeeping later(second, [] { return DailyHousekeeping::DayFigures {}; }, {});
    later.requestNotificationAuthorizationIfNeeded();
    EXPECT_FALSE(second.wasAuthorizationRequested());
}

TEST(DailySummaryBody, FormatsFiguresAndKeepsBreaksPlural)
{
    using F = DailyHousekeeping::DayFigures;
    EXPECT_EQ(
        DailyHousekeeping::summaryBody(F {1, 0, 59.5}), "1 breaks, 0 skipped, 1 m of screen time.");
    EXPECT_EQ(DailyHousekeeping::summaryBody(F {0, 2, 3600}),
        "0 breaks, 2 skipped, 1 h 00 m of screen time.");
    EXPECT_EQ(DailyHousekeeping::summaryBody(F {3, 0, 12.4}),
        "3 breaks, 0 skipped, 12 s of screen time.");
    EXPECT_EQ(DailyHousekeeping::summaryBody(F {6, 1, 9000}),
        "6 breaks, 1 skipped, 2 h 30 m of screen time.");
    // Figures that are not numbers read as none, not as whatever rounding makes of them.
    EXPECT_EQ(DailyHousekeeping::summaryBody(F {0, 0, std::nan("")}),
        "0 breaks, 0 skipped, 0 s of screen time.");
    EXPECT_EQ(
        DailyHousekeeping::summaryBody(F {0, 0, -30}), "0 breaks, 0 skipped, 0 s of screen time.");
}
