/*
 * Drives the screen-time view model through its load cycle and its card models. The model asks the
 * store asynchronously, and answers reach it only when settle() blocks on the store and spins the
 * Qt event loop, so tests settle before reading loaded figures. A QSignalSpy on loadFinished
 * counts finished loads. This lets tests tell when a screen-time step, a finished break or a new
 * day sends a fresh query, and when a tick or a pill switch does not. Later tests drive the hero
 * card's actions, usage detail requests and the week chart's hover and target settings.
 */
#include "config/settingskeys.h"
#include "dashboards/screentimeviewmodel.h"
#include "engine/breakenginetime.h"
#include "engine/enginefixture.h"
#include "tracker/screentimetracker.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <memory>

namespace
{

// Local midnight of a 2026 day, expressed in UTC, the form handed to the store and compared with
// bar dayStart values.
QDateTime dayOf(int month, int dayOfMonth)
{
    return QDate(2026, month, dayOfMonth).startOfDay().toUTC();
}

// An absent label returns a marker that names it, so a failed comparison says which figure went
// missing instead of showing an empty value.
QString statValue(HeroCardModel &hero, const QString &label)
{
    for (const HeroStat &stat : hero.stats()) {
        if (stat.label == label)
            return stat.value;
    }
    return QStringLiteral("<missing %1>").arg(label);
}

// Names of the usage card's rows in display order, for whole-list comparisons.
QStringList rowNames(UsageCardModel &usage)
{
    QStringList names;
    for (const UsageRow &row : usage.rows()->rows())
        names.append(row.name);
    return names;
}

} // namespace

// The dashboard over a real engine on the fake clock (Monday May 4, 2026,
// 09:00), a real history store in a temporary folder and a real tracker
// credited by hand (it writes nowhere, so the store holds only what a test
// puts there).
class ScreenTimeViewModelTest : public EngineFixture
{
protected:
    void SetUp() override { openStore(); }

    // Call this after storing whatever the first load should see, since the model starts its load
    // when built (hasLoaded is still false straight after). Passing false leaves the store out of
    // the services, which brings up the history banner.
    void makeModel(bool withStore = true)
    {
        make();
        tracker = std::make_unique<ScreenTimeTracker>(
            nullptr, dayOf(5, 4), clock.now(), ScreenTimeTracker::Sources {});
        trackerTime = clock.now();
        tracker->sample(trackerTime, working, 60); // starts the tracker's clock
        model = std::make_unique<ScreenTimeViewModel>(DashboardServices {
            engine.get(), tracker.get(), withStore ? store.get() : nullptr, &clock});
        // The spy is made after the model, so it counts only loads that finish from here on.
        loads = std::make_unique<QSignalSpy>(model.get(), &ScreenTimeViewModel::loadFinished);
    }

    // Runs what the store has queued and delivers its answers, until the
    // chain of a load has nothing left to ask.
    void settle()
    {
        // Each round queues one more summary query and blocks until it is done. processEvents then
        // hands finished answers to the model, which may ask its next query. Twelve rounds bound
        // how long a chain of queries one settle can follow.
        for (int i = 0; i < 12; ++i) {
            store->summary(dayOf(5, 4)).waitForFinished();
            QCoreApplication::processEvents();
        }
    }

    // Credits active seconds until today's screen time reads `seconds`.
    void setScreenTime(double seconds)
    {
        // Steps are at most one second, with the last one shrunk to the remainder, so going from 0
        // to 31 s takes 31 samples. The loop stops at the first reading at or above `seconds`.
        while (tracker->todayActiveSeconds() < seconds) {
            const double gap = std::min(1.0, seconds - tracker->todayActiveSeconds());
            trackerTime = trackerTime.addMSecs(qint64(gap * 1000));
            tracker->sample(trackerTime, working, 60);
        }
        // Crossing a screen-time step can start a load, so its answers are delivered before the
        // caller checks.
        settle();
    }

    void addApp(const QString &name, double seconds, const QDateTime &day)
    {
        // Blocks until the row is stored, so the next query sees it. The app id is the name behind
        // a fixed prefix.
        store->addActiveTime(seconds, QStringLiteral("org.example.") + name, name, 1, day)
            .waitForFinished();
    }

    void recordBreak(const QDateTime &at, BreakOutcome outcome, const QDateTime &day)
    {
        // Every break recorded here is 20 s with the same other arguments; only its time, outcome
        // and day vary.
        await(store->recordBreak(at, 20, 20, false, outcome, 1, std::nullopt, day));
    }

    const BreakState working = BreakState::working(QDateTime(QDate(2026, 5, 4), QTime(23, 0)));
    // Time of the tracker's latest sample; setScreenTime moves it forward from here.
    QDateTime trackerTime;
    std::unique_ptr<ScreenTimeTracker> tracker;
    std::unique_ptr<ScreenTimeViewModel> model;
    std::unique_ptr<QSignalSpy> loads;
};

TEST_F(ScreenTimeViewModelTest, WithoutAStoreTheBannerShowsAndTheCardsAreEmpty)
{
    makeModel(false);
    EXPECT_TRUE(model->showsStoreBanner());
    EXPECT_EQ(model->storeBanner(),
        "History is unavailable \u2014 the timer is still running, but nothing is being saved.");
    EXPECT_TRUE(model->hasLoaded()) << "loaded at once";
    EXPECT_EQ(model->usage()->emptyNote(), "Nothing attributed yet.");
    // The empty note follows the chosen source even when nothing has loaded.
    model->usage()->chooseSource(UsageSource::websites);
    EXPECT_EQ(model->usage()->emptyNote(),
        "No website time yet. Turn a browser on in Settings \u203a Website Stats.");

    // With no store, the hero and week still read the engine: one 20 s break completes after a
    // second of work.
    engine->start();
    step(1);
    engine->beginBreak(clock.now());
    step(20);
    EXPECT_EQ(engine->breaksCompletedToday(), 1);
    // Figures that need stored history fall back to zero.
    EXPECT_EQ(statValue(*model->hero(), "longest today"), "0 s");
    EXPECT_EQ(statValue(*model->hero(), "paused away"), "0 s");
    EXPECT_EQ(statValue(*model->hero(), "streak"), "0 days");
    EXPECT_EQ(model->week()->bars().last().keptLabel, "100%") << "today is live";
}

TEST_F(ScreenTimeViewModelTest, ALoadFillsTheCardsInSteps)
{
    // Last week: three days with every break kept, one with a pause.
    for (int d = 1; d <= 3; ++d)
        recordBreak(dayOf(5, d).addSecs(10 * 3600), BreakOutcome::completed, dayOf(5, d));
    // 125 s of pause on May 4, which the hero shows rounded down as 2 m.
    store->recordPause(dayOf(5, 4).addSecs(8 * 3600), 125, PauseReason::manual, dayOf(5, 4))
        .waitForFinished();
    // Today's 20 s break at 08:00 ends at 08:00:20, from which the longest stretch to 09:00 is
    // measured.
    recordBreak(dayOf(5, 4).addSecs(8 * 3600), BreakOutcome::completed, dayOf(5, 4));
    // Five apps for today; the 30 s Chat entry is the one left out of the four rows checked below.
    for (const auto &[name, seconds] : {std::pair {"Editor", 900.0}, {"Terminal", 600.0},
             {"Browser", 300.0}, {"Mail", 60.0}, {"Chat", 30.0}})
        addApp(QString::fromUtf8(name), seconds, dayOf(5, 4));
    store->addWebsiteTime(40, QStringLiteral("kde.org"), dayOf(5, 4)).waitForFinished();
    // Stored under yesterday, so it stays out of today's rows but fills yesterday's bar: 5000 s
    // reads as 1 h 23 m.
    addApp(QStringLiteral("Yesterday"), 5000, dayOf(5, 3));

    makeModel();
    EXPECT_FALSE(model->hasLoaded());
    EXPECT_EQ(model->usage()->emptyNote(), "\u2026") << "apps are still loading";
    settle();

    EXPECT_TRUE(model->hasLoaded());
    EXPECT_EQ(loads->count(), 1);
    // Rows come in descending order of seconds.
    EXPECT_EQ(rowNames(*model->usage()), QStringList({"Editor", "Terminal", "Browser", "Mail"}));
    model->usage()->chooseSource(QStringLiteral("websites"));
    EXPECT_EQ(rowNames(*model->usage()), QStringList({"kde.org"}));
    EXPECT_EQ(model->usage()->title(), "By Website");
    EXPECT_EQ(loads->count(), 1) << "switching the pills asks nothing";

    HeroCardModel &hero = *model->hero();
    EXPECT_EQ(statValue(hero, "paused away"), "2 m");
    EXPECT_EQ(statValue(hero, "longest today"), "59 m") << "from 08:00:20 to 09:00";
    // Each of May 1 to 4 has one completed break, so the streak reaches four days including today.
    EXPECT_EQ(statValue(hero, "streak"), "4 days") << "over the stored days";
    EXPECT_EQ(hero.stats().last().tint, "accent");
    // The bars run April 28 to May 4, oldest first, so index 5 is May 3.
    EXPECT_EQ(model->week()->bars()[5].timeLabel, "1 h 23 m");
    EXPECT_EQ(model->eyeScore()->score().activeDays, 3)
        << "today's live figures (nothing yet) replace the stored ones";
}

TEST_F(ScreenTimeViewModelTest, ReloadsOnlyWhenTheTokenMoves)
{
    makeModel();
    settle();
    ASSERT_EQ(loads->count(), 1);

    addApp(QStringLiteral("Editor"), 10, dayOf(5, 4));
    // Loads follow a token that moves in 30 s steps of screen time. 0 to 31 s crosses one step, 31
    // to 59 s stays inside it, and 59 to 61 s crosses the next.
    setScreenTime(31);
    EXPECT_EQ(loads->count(), 2) << "0 → 31 s crosses 30";
    EXPECT_EQ(rowNames(*model->usage()), QStringList({"Editor"}));

    // Terminal's 10000 s is stored at once but shows only after the next load.
    addApp(QStringLiteral("Terminal"), 10000, dayOf(5, 4));
    setScreenTime(59);
    EXPECT_EQ(loads->count(), 2) << "31 → 59 s stays in the step";
    EXPECT_EQ(rowNames(*model->usage()), QStringList({"Editor"})) << "rows stay still";
    EXPECT_EQ(statValue(*model->hero(), "screen time"), "59 s") << "but the figure is live";

    setScreenTime(61);
    EXPECT_EQ(loads->count(), 3);
    // After the reload, Terminal's 10000 s sorts ahead of Editor's 10 s.
    EXPECT_EQ(rowNames(*model->usage()), QStringList({"Terminal", "Editor"}));

    engine->start();
    for (int s = 0; s < 30; ++s)
        step(1);
    settle();
    EXPECT_EQ(loads->count(), 3) << "ticking alone never asks the store";

    // The 20 s break completes, and its record is written before the reload asks for the day.
    engine->beginBreak(clock.now());
    step(20);
    settle();
    EXPECT_EQ(loads->count(), 4) << "a completed break reloads";
    ASSERT_FALSE(model->history().storedDays.isEmpty());
    EXPECT_EQ(model->history().storedDays.first().breaksCompleted, 1)
        << "the load is asked behind the break's record";
    EXPECT_EQ(model->week()->bars().last().keptLabel, "100%");
}

TEST_F(ScreenTimeViewModelTest, TheDayRolloverLoadsTheNewDay)
{
    // Ten seconds before local midnight, so ten more seconds of steps carry the engine into
    // Tuesday.
    clock.set(QDateTime(QDate(2026, 5, 4), QTime(23, 59, 50)).toUTC());
    addApp(QStringLiteral("Late"), 100, dayOf(5, 4));
    addApp(QStringLiteral("Early"), 100, dayOf(5, 5));
    makeModel();
    engine->start();
    engine->beginBreak(clock.now());
    step(5);
    // The skip is taken five seconds into the break, once canSkipCurrentBreak allows it.
    ASSERT_TRUE(engine->canSkipCurrentBreak());
    engine->skipCurrentBreak();
    settle();
    EXPECT_EQ(rowNames(*model->usage()), QStringList({"Late"}));

    step(10); // 00:00:05 on Tuesday: the counters fall to 0
    settle();
    EXPECT_EQ(rowNames(*model->usage()), QStringList({"Early"}));
    EXPECT_EQ(model->week()->bars().last().dayStart, dayOf(5, 5));

    // A clock set back into Monday shows Monday's week again.
    clock.set(QDateTime(QDate(2026, 5, 4), QTime(22, 0)).toUTC());
    // One step lets the model notice that the clock went back; the shown week follows the clock in
    // either direction.
    step(1);
    settle();
    EXPECT_EQ(model->week()->bars().last().dayStart, dayOf(5, 4));
}

TEST_F(ScreenTimeViewModelTest, AnAnswerAfterTheModelIsGoneIsDropped)
{
    makeModel();
    model.reset(); // the first query is still on its way
    // Answers meant for the destroyed model are delivered with no one to receive them. The test
    // holds if nothing crashes and the next model still loads.
    settle();
    makeModel();
    settle();
    EXPECT_TRUE(model->hasLoaded()) << "the store kept working";
}

TEST_F(ScreenTimeViewModelTest, HeroButtonsFollowTheEngine)
{
    makeModel();
    settle();
    HeroCardModel &hero = *model->hero();
    EXPECT_EQ(hero.primaryActionLabel(), "Break Now");
    EXPECT_FALSE(hero.postponeEnabled()) << "idle";
    EXPECT_EQ(hero.ringCaption(), "not running");

    engine->start();
    // 600 s of work leaves ten minutes on the countdown.
    step(600);
    EXPECT_TRUE(hero.postponeEnabled());
    EXPECT_EQ(hero.ringLabel(), "10:00");
    clock.advance(0.4); // the tap comes between ticks
    hero.postpone();
    EXPECT_EQ(engine->nextBreakAt(), clock.now().addSecs(300)) << "five minutes after the tap";
    // 600 s stepped, plus 0.4 s and 0.6 s, makes 601 s of work in all, which reads as 10 m.
    step(0.6);
    EXPECT_EQ(statValue(hero, "current stretch"), "10 m") << "a postponement does not go back";

    hero.triggerPrimaryAction();
    EXPECT_TRUE(engine->state().isOnBreak());
    EXPECT_EQ(hero.primaryActionLabel(), "End Break");
    // Under balanced enforcement the skip stays closed for the first 5 s.
    EXPECT_FALSE(hero.primaryActionEnabled()) << "balanced: no skip in the first 5 s";
    EXPECT_FALSE(hero.postponeEnabled());
    step(5);
    // Five seconds in, the skip opens; the two settings writes after this close and reopen it.
    EXPECT_TRUE(hero.primaryActionEnabled());
    set(SettingsKeys::enforcementLevel, QStringLiteral("hardcore"));
    EXPECT_FALSE(hero.primaryActionEnabled()) << "a settings write shows at once";
    set(SettingsKeys::enforcementLevel, QStringLiteral("casual"));
    // Under casual enforcement, the primary action on a break skips it.
    hero.triggerPrimaryAction();
    EXPECT_EQ(engine->breaksSkippedToday(), 1);

    // The pause runs for an hour, as the subhead's resume time shows.
    hero.triggerPauseAction();
    EXPECT_EQ(hero.pauseActionLabel(), "Resume");
    EXPECT_EQ(hero.headline(), "Paused by you. Resume when ready.");
    EXPECT_EQ(hero.subhead(),
        "Resumes at " + BreakEngineTime::shortTime(clock.now().addSecs(3600)) + ".");
    // A second press resumes work.
    hero.triggerPauseAction();
    EXPECT_TRUE(engine->state().isWorking());
}

// A view re-reads only the group of figures whose signal fired, so a second
// that moves the countdown alone must say nothing of the words, the buttons
// or today's figures, and say it once though the tracker was credited too.
TEST_F(ScreenTimeViewModelTest, ASecondMovesTheRingAlone)
{
    makeModel();
    settle();
    engine->start();
    step(600);
    setScreenTime(600);
    HeroCardModel &hero = *model->hero();
    // The spies are made after settling, so signals from the earlier steps are not counted.
    QSignalSpy ring(&hero, &HeroCardModel::ringChanged);
    QSignalSpy words(&hero, &HeroCardModel::wordsChanged);
    QSignalSpy buttons(&hero, &HeroCardModel::buttonsChanged);
    QSignalSpy stats(&hero, &HeroCardModel::statsChanged);

    // One second of engine time and one of screen time; 600 to 601 s stays within the same minute,
    // so only the ring should signal.
    step(1);
    setScreenTime(601);
    EXPECT_EQ(ring.count(), 1);
    EXPECT_EQ(hero.ringLabel(), "09:59");
    EXPECT_EQ(words.count() + buttons.count() + stats.count(), 0);

    // 661 s crosses into minute eleven, which changes a figure but no words or buttons.
    step(60);
    setScreenTime(661);
    EXPECT_GE(stats.count(), 1) << "a new minute of screen time is a new figure";
    EXPECT_EQ(statValue(hero, "screen time"), "11 m");
    EXPECT_EQ(words.count() + buttons.count(), 0);

    // Postponing moves the break time the headline names, so the words are made once more.
    hero.postpone();
    EXPECT_EQ(words.count(), 1) << "kept words are made again for a new break time";
    EXPECT_EQ(
        hero.headline(), "Short break at " + BreakEngineTime::shortTime(engine->nextBreakAt()));

    hero.triggerPauseAction();
    EXPECT_GE(words.count(), 1) << "the headline speaks of the pause";
    EXPECT_GE(buttons.count(), 1);
    EXPECT_EQ(hero.pauseActionLabel(), "Resume");
}

TEST_F(ScreenTimeViewModelTest, UsageDetailRequestsAndSeeAll)
{
    makeModel();
    QSignalSpy detail(model.get(), &ScreenTimeViewModel::detailChanged);
    // Neither an empty source nor "Apps" in capitals is taken; only a raw value that matches a
    // source exactly opens the detail.
    EXPECT_FALSE(model->takeUsageDetailRequest(QString()));
    EXPECT_FALSE(model->takeUsageDetailRequest(QStringLiteral("Apps")));
    EXPECT_FALSE(model->showingDetail());

    model->usage()->chooseSource(UsageSource::websites);
    // A request opens its own source without moving the card's pills.
    EXPECT_TRUE(model->takeUsageDetailRequest(QStringLiteral("apps")));
    EXPECT_TRUE(model->showingDetail());
    EXPECT_EQ(model->detailSource(), UsageSource::apps);
    EXPECT_EQ(model->usage()->source(), UsageSource::websites) << "the pills stay";

    model->dismissDetail();
    // seeAll opens the detail on the pills' current source, websites here.
    model->usage()->seeAll();
    EXPECT_TRUE(model->showingDetail());
    EXPECT_EQ(model->detailSourceRawValue(), "websites");
    // Three changes: opened by request, dismissed, then opened by seeAll.
    EXPECT_EQ(detail.count(), 3);
}

TEST_F(ScreenTimeViewModelTest, WeekHoverAndTargets)
{
    makeModel();
    settle();
    WeekChartModel &week = *model->week();
    // A leave for a column that is no longer hovered is ignored, so a late leave cannot clear the
    // newer hover; leaving the hovered column clears it.
    week.hoverEntered(dayOf(5, 1));
    week.hoverEntered(dayOf(5, 2));
    week.hoverLeft(dayOf(5, 1)); // arrives after the next column's enter
    EXPECT_EQ(week.hoveredDay(), dayOf(5, 2));
    EXPECT_TRUE(week.subtitle().startsWith("Sat 2 May")) << week.subtitle().toStdString();
    EXPECT_TRUE(week.subtitleHighlighted());
    week.hoverLeft(dayOf(5, 2));
    EXPECT_EQ(week.subtitle(), "Nothing recorded this week yet");
    // The seven bars end on today, May 4, so they start on April 28.
    EXPECT_EQ(week.bars().first().dayStart, dayOf(4, 28));

    EXPECT_EQ(week.legendTargetLabel(), "Your 5h target");
    set(SettingsKeys::dailyScreenTimeTargetSeconds, 1800);
    EXPECT_EQ(week.legendTargetLabel(), "Your 30m target");
    EXPECT_EQ(week.axisLabels(), QStringList({"1h", "30m", "0"}));
    EXPECT_TRUE(week.showsTargetLine());
    // With a 30 m target the top is 1 h, so the line sits at half the plot height, 69 points.
    EXPECT_DOUBLE_EQ(week.targetLineHeight(), 69);
    set(SettingsKeys::dailyScreenTimeTargetSeconds, QStringLiteral("lots"));
    EXPECT_EQ(week.legendTargetLabel(), "Your 5h target")
        << "text that is no number reads as the default";
}
