/*
 * Drives BreakHistoryModel over the engine, clock and history store that EngineFixture provides.
 * Each test records breaks and pauses into the store, builds the model, and calls settle so the
 * store's queued queries finish and their answers are delivered. Assertions then read the row
 * cells, caption and empty text. A QSignalSpy on loadFinished counts trips to the store, telling a
 * reload apart from a redraw. Covers the today, week and month ranges, reloads after a completed
 * break or a day rollover, a missing store, and destroying the model while a query is pending.
 */
#include "config/settingskeys.h"
#include "dashboards/history/breakhistorymodel.h"
#include "engine/enginefixture.h"
#include "platform/localday.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <memory>

namespace
{

// Badge texts in row order, so a whole table can be compared in one assertion.
QStringList badges(BreakHistoryModel &model)
{
    QStringList texts;
    for (const BreakHistoryRow &row : model.rows()->rows())
        texts.append(row.badgeText);
    return texts;
}

} // namespace

// The "Breaks" tab over a real engine on the fake clock (Monday May 4, 2026,
// 09:00, Europe/Berlin) and a real history store in a temporary folder.
class BreakHistoryModelTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        openStore();
        make();
    }

    static QDateTime day(int offset)
    {
        // Local midnight of the day `offset` days from the fixture's Monday, as UTC; in summer
        // time that is 22:00 UTC the evening before, and offsets stay whole calendar days.
        return QDate(2026, 5, 4).addDays(offset).startOfDay().toUTC();
    }

    void makeModel(bool withStore = true)
    {
        model
            = std::make_unique<BreakHistoryModel>(engine.get(), withStore ? store.get() : nullptr);
        // Attached after construction, so it counts only loads that finish later.
        loads = std::make_unique<QSignalSpy>(model.get(), &BreakHistoryModel::loadFinished);
    }

    // Each round delivers pending events, waits on a summary query from the store, then delivers
    // again; repeating lets answers that start further work settle too.
    void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            store->summary(day(0)).waitForFinished();
            QCoreApplication::processEvents();
        }
    }

    void recordBreak(const QDateTime &at, BreakOutcome outcome, const std::optional<QString> &task,
        qint64 displays)
    {
        // Waited on so the row is stored before the model is built and queries.
        store->recordBreak(at, 20, 20, false, outcome, displays, task, LocalDay::startOf(at))
            .waitForFinished();
    }

    std::unique_ptr<BreakHistoryModel> model;
    std::unique_ptr<QSignalSpy> loads;
};

TEST_F(BreakHistoryModelTest, ShowsTodaysEntriesNewestFirstWithTheirCells)
{
    // 7 h 5 m after local midnight, shown as 07:05; the 125 s pause below shows as 2:05.
    recordBreak(day(0).addSecs(7 * 3600 + 5 * 60), BreakOutcome::completed,
        QStringLiteral("Write report"), 1);
    store->recordPause(day(0).addSecs(7 * 3600 + 30 * 60), 125, PauseReason::meeting, day(0))
        .waitForFinished();
    recordBreak(day(0).addSecs(8 * 3600), BreakOutcome::skipped, std::nullopt, 3);
    // A break on the previous day checks that today's range starts at local midnight.
    recordBreak(day(-1).addSecs(8 * 3600), BreakOutcome::completed, std::nullopt, 1);

    makeModel();
    // No answer has come yet, so the empty text is a placeholder and the caption counts 0.
    EXPECT_EQ(model->emptyText(), "\u2026") << "before the first answer";
    EXPECT_EQ(model->caption(), "0 rows \u00b7 retention 1 year");
    settle();

    ASSERT_EQ(model->rows()->rowCount(), 3) << "yesterday is out";
    EXPECT_EQ(model->emptyText(), "");
    EXPECT_EQ(model->caption(), "3 rows \u00b7 retention 1 year");
    const QList<BreakHistoryRow> &rows = model->rows()->rows();
    // Skipped at 08:00 local, the call at 07:30, the completed break at 07:05.
    EXPECT_EQ(rows[0].badgeText, "Skipped");
    EXPECT_EQ(rows[0].badgeTint, "amber");
    EXPECT_EQ(rows[0].durationText, "\u2014");
    EXPECT_EQ(rows[0].displayText, "3 screens");
    EXPECT_EQ(rows[1].badgeText, "Paused \u00b7 call");
    EXPECT_EQ(rows[1].durationText, "2:05");
    EXPECT_EQ(rows[1].taskText, "counted as screen time while the display is on");
    EXPECT_FALSE(rows[1].taskIsTitle);
    EXPECT_EQ(rows[1].displayText, "\u2014");
    EXPECT_EQ(rows[2].taskText, "Write report");
    EXPECT_TRUE(rows[2].taskIsTitle);
    EXPECT_EQ(rows[2].displayText, "1 screen");
    EXPECT_EQ(rows[2].startedText, "07:05") << "hours and minutes, also in the C locale";
}

TEST_F(BreakHistoryModelTest, ACompletedBreakReloadsAndShowsFirstWhileAPauseAloneDoesNot)
{
    makeModel();
    settle();
    EXPECT_EQ(model->emptyText(), "Nothing recorded in this range.");
    EXPECT_EQ(model->caption(), "0 rows \u00b7 retention 1 year");
    ASSERT_EQ(loads->count(), 1);

    // Start, run a minute, pause for 30 s and resume: the pause is recorded, but loads stays at 1.
    engine->start();
    step(60);
    engine->pauseManually();
    step(30);
    engine->resume(clock.now());
    settle();
    EXPECT_EQ(loads->count(), 1) << "a pause does not reload";

    // A 20 s break completes and changes today's count, which is what triggers the reload.
    engine->beginBreak(clock.now());
    step(20);
    ASSERT_EQ(engine->breaksCompletedToday(), 1);
    settle();
    EXPECT_EQ(loads->count(), 2);
    ASSERT_EQ(badges(*model), (QStringList {"Completed", "Paused \u00b7 manual"}))
        << "the new break first; the pause comes with the reload";
    EXPECT_EQ(model->rows()->rows()[1].taskText, "counted as screen time while you're active");
    EXPECT_EQ(model->caption(), "2 rows \u00b7 retention 1 year");
}

TEST_F(BreakHistoryModelTest, TodayFollowsTheDayRolloverWhenNoBreakChangesTheCounts)
{
    // Only a pause today: the day's counts are 0 before midnight and after it.
    store->recordPause(day(0).addSecs(8 * 3600), 60, PauseReason::manual, day(0)).waitForFinished();
    makeModel();
    settle();
    ASSERT_EQ(model->rows()->rowCount(), 1);

    // From 09:00, 15 h plus 60 s lands at 00:01 the next day; the rollover reloads although
    // neither count moved.
    step(15 * 3600 + 60); // 00:01 on Tuesday
    ASSERT_EQ(engine->currentDayStart(), day(1));
    ASSERT_EQ(engine->breaksCompletedToday() + engine->breaksSkippedToday(), 0);
    settle();
    EXPECT_EQ(loads->count(), 2);
    EXPECT_EQ(model->rows()->rowCount(), 0) << "Monday's pause is not today's";
    EXPECT_EQ(model->emptyText(), "Nothing recorded in this range.");
}

TEST_F(BreakHistoryModelTest, RangesQueryWholeDaysBackAndTheCaptionFollowsRetention)
{
    // The week's first day is six days back, so day(-6) is in and the last hour of day(-7) is out;
    // the month reaches day(-29), giving 0, 1 and 3 rows.
    recordBreak(day(-6).addSecs(3600), BreakOutcome::completed, std::nullopt, 1);
    recordBreak(day(-7).addSecs(23 * 3600), BreakOutcome::completed, std::nullopt, 1);
    recordBreak(day(-29).addSecs(3600), BreakOutcome::completed, std::nullopt, 1);
    makeModel();
    settle();
    EXPECT_EQ(model->rows()->rowCount(), 0);

    model->chooseRange(QStringLiteral("week"));
    EXPECT_EQ(model->range(), DayRange::week);
    settle();
    EXPECT_EQ(model->caption(), "1 row \u00b7 retention 1 year");

    model->chooseRange(QStringLiteral("month"));
    settle();
    EXPECT_EQ(model->rows()->rowCount(), 3);

    QSignalSpy redraws(model.get(), &BreakHistoryModel::contentChanged);
    // A retention change redraws the caption through contentChanged without a reload; 0 reads
    // forever, and 45 is no known choice and reads 1 year.
    Settings::setValue(SettingsKeys::historyRetentionDays, 0);
    EXPECT_EQ(redraws.count(), 1);
    EXPECT_EQ(model->caption(), "3 rows \u00b7 retention forever");
    Settings::setValue(SettingsKeys::historyRetentionDays, 45);
    EXPECT_EQ(model->caption(), "3 rows \u00b7 retention 1 year");
}

TEST_F(BreakHistoryModelTest, WithoutAStoreTheTableIsEmptyForEveryRange)
{
    makeModel(false);
    // Without a store there is nothing to wait for, so it is loaded at once and stays empty on any
    // range.
    EXPECT_TRUE(model->hasLoaded());
    EXPECT_EQ(model->emptyText(), "Nothing recorded in this range.");
    model->chooseRange(QStringLiteral("month"));
    EXPECT_EQ(model->emptyText(), "Nothing recorded in this range.");
    EXPECT_EQ(model->columnTitles(),
        (QStringList {"Started", "Type", "Duration", "Task credited", "Display"}));
}

TEST_F(BreakHistoryModelTest, AnAnswerArrivingAfterTheTabClosedIsDropped)
{
    recordBreak(day(0).addSecs(3600), BreakOutcome::completed, std::nullopt, 1);
    makeModel();
    // Destroyed while its first query is pending; settle then delivers the answer, and the test
    // passes if nothing crashes.
    model.reset();
    settle();
    SUCCEED();
}
