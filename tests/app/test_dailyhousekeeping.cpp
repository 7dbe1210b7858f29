/*
 * Checks DailyHousekeeping's three daily duties: posting a summary notification once per local day
 * from a settings hour, pruning history once per day start with a retention cutoff that a clock
 * set far ahead cannot push forward, and asking for notification permission once. The fixture
 * gives it a fake notifier, a fake clock that tests advance to stand for time the machine ran, a
 * figures callback, and a History of callbacks that answer at once. Tests then read the notifier's
 * posts, the cutoffs handed to prune, and the lastDailySummaryDay and lastPrunedDayStart markers
 * in settings.
 */
#include "app/dailyhousekeeping.h"

#include "config/settingskeys.h"
#include "engine/formatters.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/fakenotifier.h"
#include "platform/localday.h"
#include "store/historydatabase.h"
#include "store/sqliteconnection.h"
#include "tempsettings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Local wall time converted to UTC, so the days, hours and daylight-saving nights below follow the
// machine's local zone.
QDateTime local(int y, int m, int d, int h, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime).toUTC();
}

class DailyHousekeepingTest : public ::testing::Test
{
protected:
    // Without a store the History is left empty; with one, both callbacks answer at once and read
    // the fixture's members at call time, so a test may swap newestDayBefore or change removed
    // between prunes.
    DailyHousekeeping makeHousekeeping(bool withStore = true)
    {
        DailyHousekeeping::History history;
        if (withStore) {
            history.newestDayBefore = [this](const QDateTime &day,
                                          std::function<void(std::optional<QDateTime>)> answer) {
                answer(newestDayBefore(day));
            };
            history.prune = [this](const QDateTime &cutoff, std::function<void(qint64)> done) {
                cutoffs.append(cutoff);
                done(removed);
            };
        }
        return DailyHousekeeping(
            notifier, clock, [this] { return figures; }, history);
    }

    TempSettings settings;
    FakeClock clock;
    FakeNotifier notifier;
    // Used every day by default.
    std::function<std::optional<QDateTime>(const QDateTime &)> newestDayBefore
        = [](const QDateTime &day) { return LocalDay::startOf(day.toLocalTime().addDays(-1)); };
    // 9000 s is 2 h 30 m, the screen time the first summary test expects in its text.
    DailyHousekeeping::DayFigures figures {6, 1, 9000};
    QList<QDateTime> cutoffs;
    qint64 removed = 0;
};

} // namespace

TEST_F(DailyHousekeepingTest, SummaryGoesOutOncePerDayFromTheChosenHour)
{
    DailyHousekeeping housekeeping = makeHousekeeping();
    housekeeping.todayLoaded();

    // One second before the hour used here, 18: nothing yet.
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
    // A tick on the next day before 18:00 leaves the count at one, so a new day alone does not
    // post.
    housekeeping.postDailySummaryIfDue(local(2026, 3, 29, 17, 0));
    EXPECT_EQ(notifier.posted().size(), 1);
    housekeeping.postDailySummaryIfDue(local(2026, 3, 29, 18, 0));
    EXPECT_EQ(notifier.posted().size(), 2);
    // The marker holds the start of the local day last summarised, not the time of the tick that
    // posted.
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
    // Moved to 9, the very next tick one second later posts, though no new day has begun.
    housekeeping.postDailySummaryIfDue(local(2026, 6, 1, 10, 0, 1));
    EXPECT_EQ(notifier.posted().size(), 1);

    // The next day, an hour moved later keeps it quiet until then.
    housekeeping.postDailySummaryIfDue(local(2026, 6, 2, 8));
    Settings::setValue(SettingsKeys::dailySummaryHour, 20);
    // 9:30 is past the old hour 9 but before the new 20, so nothing posts until 20:00.
    housekeeping.postDailySummaryIfDue(local(2026, 6, 2, 9, 30));
    housekeeping.postDailySummaryIfDue(local(2026, 6, 2, 19, 59, 59));
    EXPECT_EQ(notifier.posted().size(), 1);
    housekeeping.postDailySummaryIfDue(local(2026, 6, 2, 20));
    EXPECT_EQ(notifier.posted().size(), 2);
}

TEST_F(DailyHousekeepingTest, SummaryWaitsUntilTodaysCountsAreLoaded)
{
    DailyHousekeeping housekeeping = makeHousekeeping();
    // Before todayLoaded nothing posts and no marker is written, so the missed tick does not use
    // up the day.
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
    // Hour 24 is never reached within a day; hour 0 and the negative hour both post at 00:00:01;
    // an invalid QVariant leaves that setting unset.
    const Row rows[] = {
        {"disabled", false, {}, 20, false},
        {"hour 24 never comes", {}, 24, 23, false},
        {"hour 0 right after midnight", {}, 0, 0, true},
        {"negative hour", {}, -3, 0, true},
        {"hour 7 at 7", true, 7, 7, true},
    };
    for (const Row &row : rows) {
        // Each row has its own settings, notifier and empty History, so a marker from an earlier
        // row cannot stop a post.
        TempSettings fresh;
        FakeNotifier rowNotifier;
        DailyHousekeeping housekeeping(
            rowNotifier, clock, [] { return DailyHousekeeping::DayFigures {}; }, {});
        housekeeping.todayLoaded();
        if (row.enabled.isValid())
            Settings::setRawValue(SettingsKeys::dailySummaryEnabled, row.enabled);
        if (row.hour.isValid())
            Settings::setRawValue(SettingsKeys::dailySummaryHour, row.hour);
        housekeeping.postDailySummaryIfDue(local(2026, 6, 1, row.tickHour, 0, 1));
        EXPECT_EQ(rowNotifier.posted().size(), row.posts ? 1 : 0) << row.name;
        // A marker is written exactly when a summary posts.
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
    // The second call for the same day start prunes nothing more.
    housekeeping.pruneHistoryIfDue(dayStart);
    ASSERT_EQ(cutoffs.size(), 1);
    // 30 calendar days back across the spring-forward change: still midnight.
    EXPECT_EQ(cutoffs[0], LocalDay::startOf(local(2026, 3, 11, 12)));
    EXPECT_EQ(Settings::value(SettingsKeys::lastPrunedDayStart), dayStart);

    // Not a retention value: one year.
    Settings::setRawValue(SettingsKeys::historyRetentionDays, 45);
    // A day of running time passes before the next day start, as it would on a machine in use.
    clock.advance(86400);
    housekeeping.pruneHistoryIfDue(LocalDay::startOfNext(dayStart));
    ASSERT_EQ(cutoffs.size(), 2);
    // The cutoff is the next day start's calendar date one year back, taken at that day's start.
    EXPECT_EQ(cutoffs[1], LocalDay::startOf(local(2025, 4, 11, 12)));
}

// A clock far ahead must not take the history with it. Each step is one
// prune: the wall clock's day (days after T), how long the boot clock ran
// since the previous step, the newest day the history holds before that day,
// and the retention cutoff expected (days after T, one-year retention).
TEST_F(DailyHousekeepingTest, AClockFarAheadPrunesAsOfTheLastDayReallySeen)
{
    struct Step {
        int wallDay;
        double bootHours;
        std::optional<int> newestDay;
        std::optional<int> cutoffDay; // none: nothing pruned
    };
    struct Scenario {
        const char *name;
        QList<Step> steps;
    };
    // The expected cutoffs sit 365 days before a reference day. On a first step it is the earlier
    // of the wall day and the day after the newest history day: 400 ahead with newest −1 gives day
    // 0, cutoff −365. Later it is the wall day, capped at the previous reference plus the boot
    // hours rounded up to days plus one: day 401 after 24 h from reference 0 gives 2, cutoff −363;
    // a week's suspend allows 8, but wall day 7 is lower.
    const Scenario scenarios[] = {
        {"used every day", {{0, 0, -1, -365}, {1, 24, 0, -364}, {2, 24, 1, -363}}},
        {"started with the clock 400 days ahead", {{400, 0, -1, -365}}},
        {"the clock stays ahead through the run",
            {{400, 0, -1, -365}, {401, 24, 400, -363}, {402, 24, 401, -361}}},
        {"the clock steps 400 days ahead while running", {{0, 0, -1, -365}, {400, 2, 0, -363}}},
        {"a week of suspend", {{0, 0, -1, -365}, {7, 24 * 7, 0, -358}, {8, 24, 7, -357}}},
        {"back from a 30-day holiday", {{0, 0, -30, -394}, {1, 24, 0, -392}, {2, 24, 1, -390}}},
        {"a history with nothing before today", {{400, 0, std::nullopt, std::nullopt}}},
    };
    const QDateTime day0 = LocalDay::startOf(local(2026, 4, 10, 12));
    // Half a day past the target midnight, then taken back to its day start, so a 23- or 25-hour
    // day still lands on the intended calendar day.
    const auto dayAt
        = [&](int days) { return LocalDay::startOf(day0.addDays(days).addSecs(43200)); };

    for (const Scenario &scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // Each scenario starts with no prune marker and a new DailyHousekeeping, so no earlier
        // scenario's days carry over.
        Settings::remove(SettingsKeys::lastPrunedDayStart);
        cutoffs.clear();
        DailyHousekeeping housekeeping = makeHousekeeping();
        for (const Step &step : scenario.steps) {
            clock.advance(step.bootHours * 3600);
            // Swaps the answer the fixture's newestDayBefore callback gives; nullopt means the
            // history holds nothing before the day.
            newestDayBefore = [&](const QDateTime &) {
                return step.newestDay ? std::optional(dayAt(*step.newestDay)) : std::nullopt;
            };
            const qsizetype before = cutoffs.size();
            housekeeping.pruneHistoryIfDue(dayAt(step.wallDay));
            if (!step.cutoffDay) {
                EXPECT_EQ(cutoffs.size(), before) << "day " << step.wallDay;
                continue;
            }
            ASSERT_EQ(cutoffs.size(), before + 1) << "day " << step.wallDay;
            // Compared as formatted days, so only the cutoff's calendar day counts.
            EXPECT_EQ(Formatters::day(cutoffs.last()), Formatters::day(dayAt(*step.cutoffDay)))
                << "day " << step.wallDay;
        }
    }
}

// The same against a real history: a month of breaks, then a start with the
// clock 400 days ahead, then the clock set right again.
TEST_F(DailyHousekeepingTest, AClockFarAheadLeavesARealHistoryInPlace)
{
    QTemporaryDir dir;
    HistoryDatabase::OpenResult opened = HistoryDatabase::open(dir.filePath("Farlook.sqlite"));
    ASSERT_TRUE(opened.database) << qPrintable(opened.error);
    HistoryDatabase &db = *opened.database;
    const QDateTime lastRealDay = LocalDay::startOf(local(2026, 4, 10, 12));
    // 31 days of history, from the last real day back, with three completed breaks each day at
    // 10:00, 10:20 and 10:40.
    for (int back = 0; back < 31; ++back) {
        const QDateTime day = LocalDay::startOf(lastRealDay.addDays(-back).addSecs(43200));
        for (int i = 0; i < 3; ++i)
            db.recordBreak(day.addSecs(36000 + 1200 * i), 20, 20, false, BreakOutcome::completed, 1,
                std::nullopt, day);
    }
    // The three callbacks go straight to the database: newest day before, prune, and removal of
    // empty days after a day.
    DailyHousekeeping::History history {
        [&](const QDateTime &day, std::function<void(std::optional<QDateTime>)> answer) {
            answer(db.newestDayBefore(day));
        },
        [&](const QDateTime &cutoff, std::function<void(qint64)> done) {
            done(db.pruneHistory(cutoff));
        },
        [&](const QDateTime &day) { db.deleteEmptyDaysAfter(day); }};

    const QDateTime aheadDay = LocalDay::startOf(lastRealDay.addDays(400).addSecs(43200));
    // A run with the clock 400 days ahead records that day as its marker yet leaves all 31 real
    // days in place.
    DailyHousekeeping(
        notifier, clock, [this] { return figures; }, history)
        .pruneHistoryIfDue(aheadDay);
    EXPECT_EQ(Settings::value(SettingsKeys::lastPrunedDayStart), aheadDay);
    db.recordBreak(
        aheadDay.addSecs(36000), 20, 20, false, BreakOutcome::completed, 1, std::nullopt, aheadDay);
    // What else the far clock left: its next day's record, made and holding nothing.
    const QDateTime emptyAheadDay = LocalDay::startOf(aheadDay.addDays(1).addSecs(43200));
    {
        SqliteConnection raw(dir.filePath("Farlook.sqlite"), SqliteConnection::Mode::ReadWrite);
        // Raw SQL adds a day record holding no breaks for the day after the far day.
        raw.query("INSERT INTO DayRecord (startOfDay) VALUES (?1)").bind(1, emptyAheadDay).run();
    }
    // 31 real days, the far day with one break and the empty far day make 33.
    EXPECT_EQ(db.summaries(QDateTime::fromSecsSinceEpoch(0)).size(), 33);

    // Right again, with the setting at 30 days: the month before stays.
    Settings::setRawValue(SettingsKeys::historyRetentionDays, 30);
    const QDateTime nextRealDay = LocalDay::startOf(lastRealDay.addDays(1).addSecs(43200));
    DailyHousekeeping(
        notifier, clock, [this] { return figures; }, history)
        .pruneHistoryIfDue(nextRealDay);
    // With the cutoff 30 days before the next real day, the oldest real day's three breaks go: 3 ×
    // 30 remain, plus the far day's one.
    EXPECT_EQ(db.history(QDateTime::fromSecsSinceEpoch(0), 1000).size(), 3 * 30 + 1);
    // The empty day ahead is gone; the day ahead that holds a break stays.
    const QList<DaySummary> days = db.summaries(nextRealDay);
    ASSERT_EQ(days.size(), 1);
    EXPECT_EQ(days[0].startOfDay, aheadDay);
    EXPECT_EQ(days[0].breaksCompleted, 1);
    EXPECT_EQ(Settings::value(SettingsKeys::lastPrunedDayStart), nextRealDay);
}

TEST_F(DailyHousekeepingTest, ForeverAndMissingStoreLeaveNoMarker)
{
    // Retention 0 prunes nothing and writes no marker; neither does a housekeeping built without a
    // store.
    Settings::setRawValue(SettingsKeys::historyRetentionDays, 0);
    const QDateTime dayStart = LocalDay::startOf(local(2026, 4, 10, 12));
    makeHousekeeping().pruneHistoryIfDue(dayStart);
    EXPECT_TRUE(cutoffs.isEmpty());
    EXPECT_FALSE(Settings::contains(SettingsKeys::lastPrunedDayStart));

    Settings::remove(SettingsKeys::historyRetentionDays);
    makeHousekeeping(false).pruneHistoryIfDue(dayStart);
    EXPECT_FALSE(Settings::contains(SettingsKeys::lastPrunedDayStart));

    // A marker that a clock far ahead left is cleared once the clock is
    // right, whether or not anything is pruned now.
    for (const bool withStore : {true, false}) {
        Settings::setRawValue(SettingsKeys::historyRetentionDays, 0);
        Settings::setValue(SettingsKeys::lastPrunedDayStart, dayStart.addDays(400));
        makeHousekeeping(withStore).pruneHistoryIfDue(dayStart);
        EXPECT_FALSE(Settings::contains(SettingsKeys::lastPrunedDayStart)) << withStore;
    }
}

TEST_F(DailyHousekeepingTest, AsksForNotificationPermissionOnce)
{
    DailyHousekeeping housekeeping = makeHousekeeping();
    housekeeping.requestNotificationAuthorizationIfNeeded();
    EXPECT_TRUE(notifier.wasAuthorizationRequested());
    EXPECT_TRUE(Settings::value(SettingsKeys::didRequestNotificationAuthorization));

    FakeNotifier second;
    // A new instance with a new notifier still does not ask, since the flag lives in settings both
    // instances share.
    DailyHousekeeping later(second, clock, [] { return DailyHousekeeping::DayFigures {}; }, {});
    later.requestNotificationAuthorizationIfNeeded();
    EXPECT_FALSE(second.wasAuthorizationRequested());
}

TEST(DailySummaryBody, FormatsFiguresAndKeepsBreaksPlural)
{
    using F = DailyHousekeeping::DayFigures;
    // 59.5 s shows as a minute, 12.4 s as seconds and 3600 s as 1 h 00 m, while the count keeps
    // "breaks" even for one.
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
