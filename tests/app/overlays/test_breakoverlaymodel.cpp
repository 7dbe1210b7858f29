/*
 * Tests that the break overlay model and the pre-break warning model turn the break engine's state
 * and the settings into texts, countdowns, offers and actions. Each test drives a BreakEngine over
 * a fake clock and ticker: time moves only when the clock is advanced, and the engine sees it on
 * the next tick or direct call such as beginBreak. Settings live in a TempSettings per test and
 * are rewritten between assertions; the models are read right after, with no rebuild, so their
 * getters reflect the settings and clock at the moment of the read.
 */
#include "app/overlays/breakoverlaymodel.h"
#include "app/overlays/prebreakwarningmodel.h"
#include "config/settingskeys.h"
#include "config/storedenums.h"
#include "engine/breakengine.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/faketicker.h"
#include "tempsettings.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

// Fixture with one engine and its overlay model. The model's display count comes from the
// `displays` field through a lambda, so a test can change it before reading the coverage note.
class BreakOverlayModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BreakEngineServices services;
        services.clock = &clock;
        services.ticker = &ticker;
        // The engine is built first because the model is given a reference to it.
        engine = std::make_unique<BreakEngine>(services);
        model = std::make_unique<BreakOverlayModel>(*engine, clock);
        // The lambda captures `this`, so a later assignment such as `displays = 3` is seen on the
        // next read, not frozen at set-up.
        model->setDisplayCountSource([this] { return displays; });
    }
    // Moves the fake clock, then ticks the engine at the new time, so engine-driven state such as
    // the skip countdown follows.
    void step(double seconds)
    {
        clock.advance(seconds);
        engine->tick(clock.now());
    }

    TempSettings settings;
    FakeClock clock;
    FakeTicker ticker;
    std::unique_ptr<BreakEngine> engine;
    std::unique_ptr<BreakOverlayModel> model;
    int displays = 1;
};

} // namespace

TEST_F(BreakOverlayModelTest, DefaultShortBreakOffersSnoozeAndSkipAfterFiveSeconds)
{
    engine->start();
    engine->beginBreak(clock.now());
    EXPECT_FALSE(model->isLong());
    EXPECT_EQ(model->title(), "Look 20 feet away");
    EXPECT_EQ(model->ringLabel(), "0:20");
    EXPECT_DOUBLE_EQ(model->ringShare(), 1.0);
    ASSERT_EQ(model->snoozeOffers().size(), 3);
    EXPECT_EQ(model->snoozeOffers()[1].toMap()["label"], "+3 min");
    EXPECT_FALSE(model->showEndBreak());
    EXPECT_TRUE(model->showSkipGroup());
    EXPECT_FALSE(model->canSkip());
    // Countdown at the break's first instant: 5 seconds before skipping is allowed.
    EXPECT_EQ(model->skipCountdownLabel(), "Skip in 5");
    EXPECT_EQ(model->coverageNote(), "covering 1 display · esc does nothing");

    // 4.2 s in, 0.8 s of the 5 remain, and the label rounds that up to 1; one more second (5.2 s)
    // passes the guard.
    step(4.2);
    EXPECT_EQ(model->skipCountdownLabel(), "Skip in 1");
    step(1);
    EXPECT_TRUE(model->canSkip());
}

TEST_F(BreakOverlayModelTest, SkipOffersFollowEnforcementAndTheSetting)
{
    struct Row {
        EnforcementLevel::Value level;
        bool showSkipButton;
        bool group;
    };
    // Rows: hardcore hides the skip group even with the button setting on, and the setting off
    // hides it even at casual. The same model is read after each write.
    for (const Row row :
        {Row {EnforcementLevel::casual, true, true}, Row {EnforcementLevel::balanced, true, true},
            Row {EnforcementLevel::hardcore, true, false},
            Row {EnforcementLevel::casual, false, false}}) {
        EnforcementLevel::store(row.level);
        Settings::setRawValue(SettingsKeys::showSkipButton, row.showSkipButton);
        EXPECT_EQ(model->showSkipGroup(), row.group) << int(row.level) << row.showSkipButton;
    }
    EnforcementLevel::store(EnforcementLevel::casual);
    Settings::setRawValue(SettingsKeys::showSkipButton, true);
    // No break was begun in this test, so the countdown reads 0.
    EXPECT_EQ(model->skipCountdownLabel(), "Skip in 0");
}

// The caption and the subtitle tell the cadence and the length as they are
// set; the defaults read as the fixed texts always did.
TEST_F(BreakOverlayModelTest, LongBreakTellsItsCadenceAndLengthAsSet)
{
    struct Row {
        qint64 every;
        double length;
        const char *caption;
        const char *subtitle;
        const char *ring;
    };
    // Each row sets the cadence (every Nth cycle) and the long-break length, and expects the
    // ordinal in the caption, the spelled or digit length in the subtitle, and the ring's m:ss
    // label.
    const Row rows[] = {
        {4, 300, "LONG BREAK · EVERY 4TH CYCLE",
            "Five minutes. Get water, look out a window, let your eyes refocus.", "5:00"},
        {6, 300, "LONG BREAK · EVERY 6TH CYCLE",
            "Five minutes. Get water, look out a window, let your eyes refocus.", "5:00"},
        {2, 600, "LONG BREAK · EVERY 2ND CYCLE",
            "Ten minutes. Get water, look out a window, let your eyes refocus.", "10:00"},
        {3, 90, "LONG BREAK · EVERY 3RD CYCLE",
            "1 minute 30 seconds. Get water, look out a window, let your eyes refocus.", "1:30"},
        {12, 1800, "LONG BREAK · EVERY 12TH CYCLE",
            "30 minutes. Get water, look out a window, let your eyes refocus.", "30:00"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.caption);
        Settings::setRawValue(SettingsKeys::longBreakEvery, row.every);
        Settings::setRawValue(SettingsKeys::longBreakDurationSeconds, row.length);
        BreakEngineServices services;
        services.clock = &clock;
        services.ticker = &ticker;
        // A fresh engine and model per row, built after the row's settings are written, so the
        // row's cadence and length are in force from the start.
        BreakEngine rowEngine(services);
        BreakOverlayModel rowModel(rowEngine, clock);
        rowEngine.start();
        // Complete short breaks until the cadence calls for the long one.
        for (int i = 0; i < 16 && !rowEngine.currentBreakIsLong(); ++i) {
            rowEngine.beginBreak(clock.now());
            if (!rowEngine.currentBreakIsLong()) {
                clock.advance(21);
                rowEngine.tick(clock.now());
            }
        }
        ASSERT_TRUE(rowEngine.currentBreakIsLong());
        EXPECT_EQ(rowModel.caption(), QString::fromUtf8(row.caption));
        EXPECT_EQ(rowModel.title(), "Stand up and walk");
        EXPECT_EQ(rowModel.subtitle(), row.subtitle);
        EXPECT_EQ(rowModel.ringLabel(), row.ring);
        EXPECT_EQ(rowModel.cadenceDots(), row.every);
        EXPECT_EQ(rowModel.cadenceText(),
            QStringLiteral("%1 work intervals since the last long break").arg(row.every));
    }
}

// Whole minutes from one to ten are spelled with a capital; above ten, and for mixed minutes and
// seconds, digits are used. 299.2 s rounds to five minutes, NaN reads as 0 seconds, and infinity
// yields the large finite count pinned here.
TEST(BreakOverlayModel, LengthSentenceSpellsOneToTenWholeMinutes)
{
    const std::pair<double, const char *> rows[] = {
        {60, "One minute"},
        {120, "Two minutes"},
        {300, "Five minutes"},
        {299.2, "Five minutes"},
        {600, "Ten minutes"},
        {660, "11 minutes"},
        {1260, "21 minutes"},
        {3600, "60 minutes"},
        {90, "1 minute 30 seconds"},
        {301, "5 minutes 1 second"},
        {45, "45 seconds"},
        {1, "1 second"},
        {0, "0 seconds"},
        {std::numeric_limits<double>::quiet_NaN(), "0 seconds"},
        {std::numeric_limits<double>::infinity(), "153722867280912930 minutes 7 seconds"},
    };
    for (const auto &[seconds, expected] : rows)
        EXPECT_EQ(BreakOverlayModel::lengthSentence(seconds), expected) << seconds;
}

TEST_F(BreakOverlayModelTest, CoverageNoteNamesDisplaysAndTheEscapeAction)
{
    displays = 3;
    DoubleEscapeAction::store(DoubleEscapeAction::skip);
    // Three displays take the plural, and the text names the configured double-escape action.
    EXPECT_EQ(model->coverageNote(), "covering 3 displays · esc twice to skip");
    DoubleEscapeAction::store(DoubleEscapeAction::snooze);
    EXPECT_EQ(model->coverageNote(), "covering 3 displays · esc twice to snooze");
}

TEST_F(BreakOverlayModelTest, DoubleEscapePairsPressesWithinOneSecond)
{
    DoubleEscapeAction::store(DoubleEscapeAction::snooze);
    Settings::setRawValue(SettingsKeys::snoozeDurationSeconds, 120);
    engine->start();
    engine->beginBreak(clock.now());

    // Exactly 1.0 s apart: the second press starts a new pair.
    model->escapePressed();
    // Only the clock moves here, with no tick: the pairing of presses is judged against the clock
    // given to the model.
    clock.advance(1.0);
    model->escapePressed();
    EXPECT_EQ(engine->stateKind(), BreakState::Kind::onBreak);

    // 0.6 s after the unpaired second press, this one pairs with it and snoozes for the 120 s
    // setting, so the next break is due at now + 120.
    clock.advance(0.6);
    model->escapePressed();
    EXPECT_EQ(engine->stateKind(), BreakState::Kind::working);
    EXPECT_EQ(engine->nextBreakAt(), clock.now().addSecs(120));
}

// Trace: press 1 at 4.0 s, press 2 at 4.5 s pairs, but the engine refuses a skip inside the first
// 5 s; press 3 at 5.0 s only opens a new pair; press 4 at 5.4 s pairs (0.4 s apart) and the skip
// goes through.
TEST_F(BreakOverlayModelTest, DoubleEscapeSkipRespectsTheEngineGuard)
{
    DoubleEscapeAction::store(DoubleEscapeAction::skip);
    engine->start();
    engine->beginBreak(clock.now());

    step(4);
    model->escapePressed();
    step(0.5);
    model->escapePressed(); // refused: the first 5 s of a balanced break
    EXPECT_EQ(engine->stateKind(), BreakState::Kind::onBreak);
    step(0.5);
    model->escapePressed(); // only remembered: the pair was used up
    step(0.4);
    model->escapePressed();
    EXPECT_EQ(engine->stateKind(), BreakState::Kind::working);
    EXPECT_EQ(engine->breaksSkippedToday(), 1);
}

TEST_F(BreakOverlayModelTest, EscapeDoesNothingByDefault)
{
    engine->start();
    engine->beginBreak(clock.now());
    // With no double-escape action stored, even three quick presses leave the break running.
    for (int i = 0; i < 3; ++i)
        model->escapePressed();
    EXPECT_EQ(engine->stateKind(), BreakState::Kind::onBreak);
}

TEST(PreBreakWarningModel, CountsUpwardRoundedAndFillsOverTheLead)
{
    TempSettings settings;
    FakeClock clock;
    FakeTicker ticker;
    BreakEngineServices services;
    services.clock = &clock;
    services.ticker = &ticker;
    BreakEngine engine(services);
    PreBreakWarningModel model(engine, clock);

    engine.start();
    // The break is due at 1200 s, so 9.2 s remain and round up to 10. Progress 0.08 is 0.8 s
    // elapsed over a 10 s lead.
    clock.advance(1190.8);
    engine.tick(clock.now());
    ASSERT_EQ(engine.stateKind(), BreakState::Kind::preBreakWarning);
    EXPECT_EQ(model.secondsLeft(), 10);
    EXPECT_NEAR(model.progress(), 0.08, 1e-9);
    EXPECT_EQ(model.snoozeOffers().size(), 3);

    // At 1199.6 s, 0.4 s remain, which the badge rounds up to 1.
    clock.advance(8.8);
    engine.tick(clock.now());
    EXPECT_EQ(model.counterText(), "1");

    // Snoozing from the warning returns to working with the next break 180 s from now.
    model.snooze(180);
    EXPECT_EQ(engine.stateKind(), BreakState::Kind::working);
    EXPECT_EQ(engine.nextBreakAt(), clock.now().addSecs(180));
}

// The badge and the headline read the same second at any moment, whole or
// not: each is the time left rounded up, from one reading of it. One second
// reads in the singular, through the English plural forms.
TEST(PreBreakWarningModel, BadgeAndTitleShowTheSameSecond)
{
    TempSettings settings;
    // A 100 s lead, so every row's time left falls within the warning.
    Settings::setRawValue(SettingsKeys::preBreakWarningLeadSeconds, 100);
    FakeClock clock;
    FakeTicker ticker;
    BreakEngineServices services;
    services.clock = &clock;
    services.ticker = &ticker;
    BreakEngine engine(services);
    PreBreakWarningModel model(engine, clock);
    engine.start();

    struct Row {
        double left; // seconds before the break, due 1200 s after the start
        const char *badge;
        const char *title;
    };
    // Rows show rounding up: 88.0 stays 88, 87.999 becomes 88, 1.001 becomes 2, and exactly 1.0
    // and 0.25 both read as the singular "1 second".
    const Row rows[] = {
        {99.5, "100", "Break in 100 seconds"},
        {88.4, "89", "Break in 89 seconds"},
        {88.0, "88", "Break in 88 seconds"},
        {87.999, "88", "Break in 88 seconds"},
        {2.5, "3", "Break in 3 seconds"},
        {2.0, "2", "Break in 2 seconds"},
        {1.001, "2", "Break in 2 seconds"},
        {1.0, "1", "Break in 1 second"},
        {0.25, "1", "Break in 1 second"},
    };
    // `at` is where the clock already stands, so each row advances only the difference. The rows
    // run from most time left to least, so each advance is positive.
    double at = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.left);
        clock.advance(1200 - row.left - at);
        at = 1200 - row.left;
        engine.tick(clock.now());
        ASSERT_EQ(engine.stateKind(), BreakState::Kind::preBreakWarning);
        EXPECT_EQ(model.counterText(), row.badge);
        EXPECT_EQ(model.title(), row.title);
    }
}

TEST(PreBreakWarningModel, StartNowBeginsTheBreak)
{
    TempSettings settings;
    FakeClock clock;
    FakeTicker ticker;
    BreakEngineServices services;
    services.clock = &clock;
    services.ticker = &ticker;
    BreakEngine engine(services);
    PreBreakWarningModel model(engine, clock);
    engine.start();
    // At 1193 s, 7 s before the break, the engine is in the warning, and startNow begins the break
    // at once.
    clock.advance(1193);
    engine.tick(clock.now());
    model.startNow();
    EXPECT_EQ(engine.stateKind(), BreakState::Kind::onBreak);
}
