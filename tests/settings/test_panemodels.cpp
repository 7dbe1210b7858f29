/*
 * Tests the settings pane models and onboarding pages against temporary settings, checking what
 * each one shows and exactly which keys it writes. WriteLog records every Settings::valueChanged
 * emission as "key=value", so tests can compare the whole write sequence, repeats included. The
 * Timing pane repairs inconsistent lengths: synchronously when it is built, and through a queued
 * call after later changes, so tests call settle before checking repaired values. Some models read
 * enumerated choices once on construction, while bound controls follow writes made elsewhere; the
 * tests pin down which behaviour each control has.
 */
#include "engine/settings.h"
#include "engine/settingskeys.h"
#include "settings/appearancepanemodel.h"
#include "settings/cadencepagemodel.h"
#include "settings/enforcementpanemodel.h"
#include "settings/onboardingflow.h"
#include "settings/pausingpanemodel.h"
#include "settings/timingpanemodel.h"
#include "support/qtprinters.h"
#include "support/tempsettings.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace
{

// Every write through Settings while it lives, in order, as "key=value".
class WriteLog
{
public:
    // Spies from construction on, so only writes made after the log exists are listed; tests
    // create it after their setup writes.
    WriteLog()
        : m_spy(Settings::instance(), &Settings::valueChanged)
    {
    }
    QStringList writes() const
    {
        QStringList list;
        for (const QList<QVariant> &call : m_spy)
            list << call.at(0).toString() + QLatin1Char('=') + call.at(1).toString();
        return list;
    }

private:
    QSignalSpy m_spy;
};

// Lets the Timing pane's queued repair run.
void settle()
{
    // In these tests a single pass is enough for the queued repair to have run.
    QCoreApplication::processEvents();
}

} // namespace

TEST(TimingPaneModel, FreshInstallShowsDefaultsAndWritesNothing)
{
    TempSettings temp;
    WriteLog log;
    // The pane is built after the log, so anything its constructor stored would be listed; the
    // empty list shows that defaults are displayed without being written.
    TimingPaneModel pane;
    EXPECT_EQ(pane.workInterval().text, "20 min");
    EXPECT_EQ(pane.breakDuration().text, "20 s");
    EXPECT_EQ(pane.longBreak().text, "5 min");
    EXPECT_EQ(pane.warningLead().text, "10 s");
    EXPECT_EQ(pane.longBreakEvery().text, "4 cycles");
    EXPECT_TRUE(log.writes().isEmpty());
}

TEST(TimingPaneModel, RepairsWhateverChangedALength)
{
    TempSettings temp;
    Settings::setValue(SettingsKeys::workIntervalSeconds, 60.0);
    Settings::setValue(SettingsKeys::preBreakWarningLeadSeconds, 300.0);
    TimingPaneModel pane;
    // Work 60 with a lead of 300: the lead is capped at one second under the work interval, 59,
    // already on construction and without a settle.
    EXPECT_EQ(Settings::doubleValue(SettingsKeys::preBreakWarningLeadSeconds, 0), 59)
        << "values written elsewhere are repaired when the pane is shown";
    EXPECT_EQ(pane.warningLead().text, "59 s");

    // Another writer (the onboarding's preset, a hand edit) changes the short break.
    Settings::setValue(SettingsKeys::breakDurationSeconds, 255.0);
    Settings::setValue(SettingsKeys::longBreakDurationSeconds, 300.0);
    QSignalSpy redraws(&pane, &TimingPaneModel::valuesChanged);
    // A short break of 260 under a 300 long break: after the queued repair the long break becomes
    // 320, the short break plus 60, and the pane redraws.
    Settings::setValue(SettingsKeys::breakDurationSeconds, 260.0);
    settle();
    EXPECT_EQ(Settings::doubleValue(SettingsKeys::longBreakDurationSeconds, 0), 320);
    EXPECT_EQ(pane.longBreak().text, "5 min 20 s");
    EXPECT_FALSE(redraws.isEmpty());
}

TEST(TimingPaneModel, InvalidForTheMomentBetweenAChangeAndItsRepair)
{
    TempSettings temp;
    Settings::setValue(SettingsKeys::breakDurationSeconds, 5.0);
    Settings::setValue(SettingsKeys::longBreakDurationSeconds, 65.0);
    TimingPaneModel pane;
    QList<bool> invalidSeen;
    QObject::connect(
        &pane, &TimingPaneModel::valuesChanged, [&] { invalidSeen << pane.longBreak().invalid; });
    WriteLog log;
    // 65 minus the 60 step gives 5, equal to the short break, which marks the long break invalid;
    // the repair then writes 65 back, giving two writes and two redraws that see invalid true,
    // then false.
    pane.decrement("longBreak");
    EXPECT_TRUE(pane.longBreakCaption().warns) << "until the repair runs";
    settle();
    EXPECT_EQ(
        log.writes(), (QStringList {"longBreakDurationSeconds=5", "longBreakDurationSeconds=65"}));
    EXPECT_EQ(invalidSeen, (QList<bool> {true, false}));
    EXPECT_FALSE(pane.longBreakCaption().warns);
}

TEST(TimingPaneModel, LeadCannotPassTheWorkInterval)
{
    TempSettings temp;
    Settings::setValue(SettingsKeys::workIntervalSeconds, 60.0);
    Settings::setValue(SettingsKeys::preBreakWarningLeadSeconds, 59.0);
    TimingPaneModel pane;
    WriteLog log;
    // 59 plus the 5 step is 64, past the 60 work interval, so the lead caption warns until the
    // repair writes 59.
    pane.increment("warningLead");
    EXPECT_TRUE(pane.warningLeadCaption().warns);
    settle();
    EXPECT_EQ(log.writes(),
        (QStringList {"preBreakWarningLeadSeconds=64", "preBreakWarningLeadSeconds=59"}));
    // The work interval sits at its floor of 60, so it cannot step down.
    EXPECT_FALSE(pane.workInterval().canDecrement);
}

TEST(TimingPaneModel, CountStepperChangesNothingElse)
{
    TempSettings temp;
    Settings::setValue(SettingsKeys::longBreakEvery, 12);
    TimingPaneModel pane;
    WriteLog log;
    // At 12 the plus button is disabled and writes nothing, minus writes 11, and an unknown
    // stepper name is ignored.
    pane.increment("longBreakEvery");
    pane.decrement("longBreakEvery");
    pane.decrement("noSuchStepper");
    settle();
    EXPECT_EQ(log.writes(), (QStringList {"longBreakEvery=11"}))
        << "plus is disabled at 12 and an unknown name writes nothing";
    EXPECT_EQ(pane.longBreakEvery().text, "11 cycles");
}

TEST(TimingPaneModel, LengthThatIsNoNumberReadsAsItsDefault)
{
    TempSettings temp;
    // Text that is not a number reads as the 1200 default, and stepping starts from that default:
    // 1200 minus 60 is 1140.
    Settings::setValue(SettingsKeys::workIntervalSeconds, QStringLiteral("nan"));
    TimingPaneModel pane;
    EXPECT_EQ(pane.workInterval().text, "20 min");
    EXPECT_TRUE(pane.workInterval().canDecrement);
    pane.decrement("workInterval");
    EXPECT_EQ(Settings::doubleValue(SettingsKeys::workIntervalSeconds, 0), 1140);
}

TEST(EnforcementPaneModel, NothingStoredShowsDefaultsAndWritesNothing)
{
    TempSettings temp;
    WriteLog log;
    EnforcementPaneModel pane;
    EXPECT_EQ(pane.level(), "balanced");
    EXPECT_FALSE(pane.showsHardcoreNotice());
    EXPECT_EQ(pane.chosenSnoozeSeconds(), 300);
    // -1 is the unlimited quota.
    EXPECT_EQ(pane.snoozesPerDay(), -1);
    EXPECT_EQ(pane.snoozesPerBreak(), -1);
    EXPECT_EQ(pane.advanceSkipsPerDay(), -1);
    EXPECT_TRUE(pane.showSkipButton());
    EXPECT_TRUE(pane.allowEndBreakEarly());
    EXPECT_FALSE(pane.lockOnBreakStart());
    EXPECT_EQ(pane.escapeAction(), "nothing");
    EXPECT_TRUE(log.writes().isEmpty());
}

TEST(EnforcementPaneModel, EnumerationsReadOnceAndStoredOnChoice)
{
    TempSettings temp;
    // Values not in the expected form (wrong case, a number for an enumerated key) show the
    // default and are not rewritten.
    Settings::setValue(SettingsKeys::enforcementLevel, QStringLiteral("Hardcore"));
    Settings::setValue(SettingsKeys::doubleEscapeAction, 2);
    EnforcementPaneModel pane;
    EXPECT_EQ(pane.level(), "balanced");
    EXPECT_EQ(pane.escapeAction(), "nothing");
    EXPECT_EQ(Settings::value(SettingsKeys::enforcementLevel).toString(), "Hardcore");

    WriteLog log;
    pane.chooseLevel("hardcore");
    EXPECT_TRUE(pane.showsHardcoreNotice());
    // Choosing the level already chosen writes it again, while a name in the wrong case is
    // rejected without a write.
    pane.chooseLevel("hardcore");
    pane.chooseEscapeAction("skip");
    pane.chooseLevel("Casual");
    EXPECT_EQ(log.writes(),
        (QStringList {
            "enforcementLevel=hardcore", "enforcementLevel=hardcore", "doubleEscapeAction=skip"}));

    Settings::setValue(SettingsKeys::enforcementLevel, QStringLiteral("casual"));
    // The level is read only when the pane is built, so a later write elsewhere does not change
    // what it shows.
    EXPECT_EQ(pane.level(), "hardcore") << "a change elsewhere shows when the pane is built again";
    pane.chooseLevel("casual");
    EXPECT_FALSE(pane.showsHardcoreNotice());
}

TEST(EnforcementPaneModel, BoundControlsFollowOtherWriters)
{
    TempSettings temp;
    EnforcementPaneModel pane;
    QSignalSpy redraws(&pane, &EnforcementPaneModel::valuesChanged);
    // Snooze is bound: an outside write of 121 moves the pill to 180, the nearest option, and
    // redraws once; 122 keeps the same pill, so there is no second redraw.
    Settings::setValue(
        SettingsKeys::snoozeDurationSeconds, 121.0); // the popover's snooze, a hand edit
    EXPECT_EQ(pane.chosenSnoozeSeconds(), 180);
    EXPECT_EQ(redraws.size(), 1);
    Settings::setValue(SettingsKeys::snoozeDurationSeconds, 122.0);
    EXPECT_EQ(redraws.size(), 1) << "the same pill: nothing to redraw";

    WriteLog log;
    // 180 is written even though it already shows, 240 is no pill and writes nothing, and -1 is
    // written even though nothing was stored.
    pane.chooseSnooze(180);
    pane.chooseSnooze(240);
    pane.setSnoozesPerDay(0);
    pane.setAdvanceSkipsPerDay(-1);
    pane.setLockOnBreakStart(true);
    EXPECT_EQ(log.writes(),
        (QStringList {"snoozeDurationSeconds=180", "snoozesPerDay=0", "advanceSkipsPerDay=-1",
            "lockOnBreakStart=true"}));
    EXPECT_EQ(pane.snoozesPerDay(), 0);
    EXPECT_TRUE(pane.lockOnBreakStart());
}

TEST(PausingPaneModel, DefaultsAndFollowingTheWorkInterval)
{
    TempSettings temp;
    WriteLog log;
    PausingPaneModel pane;
    EXPECT_EQ(pane.idleMode(), "automatic");
    EXPECT_FALSE(pane.showsIdleThreshold());
    // The automatic idle time follows the work interval: 1 min at 20 min and 30 s at 5 min, and a
    // work change re-emits the caption once.
    EXPECT_EQ(
        pane.idleCaption(), QString::fromUtf8("Automatic — 1 min at your 20 min work interval"));
    EXPECT_TRUE(pane.anyTriggerEnabled());
    EXPECT_TRUE(log.writes().isEmpty());

    QSignalSpy captions(&pane, &PausingPaneModel::captionChanged);
    Settings::setValue(SettingsKeys::workIntervalSeconds, 300.0);
    EXPECT_EQ(
        pane.idleCaption(), QString::fromUtf8("Automatic — 30 s at your 5 min work interval"));
    EXPECT_EQ(captions.size(), 1);
}

TEST(PausingPaneModel, ChoosingCustomSeedsAMissingThresholdOnly)
{
    struct Row {
        const char *name;
        QVariant storedThreshold;
        double workInterval;
        QStringList writes;
        const char *shown;
    };
    // With no stored threshold, choosing custom seeds the automatic value (60, 30 or 120 s for
    // these intervals); a stored value, even out of range at 5000, is kept and only the mode is
    // written.
    const Row rows[] = {
        {"nothing stored, 1200 s", {}, 1200, {"idleMode=custom", "idleThresholdSeconds=60"},
            "1 min"},
        {"nothing stored, 300 s", {}, 300, {"idleMode=custom", "idleThresholdSeconds=30"}, "30 s"},
        {"nothing stored, 3600 s", {}, 3600, {"idleMode=custom", "idleThresholdSeconds=120"},
            "2 min"},
        {"out-of-range value kept", 5000.0, 1200, {"idleMode=custom"}, "83 min 20 s"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TempSettings temp;
        Settings::setValue(SettingsKeys::workIntervalSeconds, row.workInterval);
        if (row.storedThreshold.isValid())
            Settings::setValue(SettingsKeys::idleThresholdSeconds, row.storedThreshold);
        PausingPaneModel pane;
        WriteLog log;
        pane.chooseIdleMode("custom");
        EXPECT_EQ(log.writes(), row.writes);
        EXPECT_TRUE(pane.showsIdleThreshold());
        EXPECT_EQ(pane.idleThreshold().text, QString::fromUtf8(row.shown));
    }
}

TEST(PausingPaneModel, ThresholdStepperAndTheNeverPausesNotice)
{
    TempSettings temp;
    // Only the older pauseOnIdle key is stored, and false reads as the off mode.
    Settings::setValue(SettingsKeys::pauseOnIdle, false); // legacy: idle off
    Settings::setValue(SettingsKeys::idleThresholdSeconds, 20.0);
    PausingPaneModel pane;
    EXPECT_EQ(pane.idleMode(), "off");
    EXPECT_EQ(pane.idleThreshold().text, "20 s");
    // 20 minus the 15 step would be 5, so it clamps to the 15 floor and disables minus; plus from
    // 15 gives 30.
    pane.decrementIdleThreshold();
    EXPECT_EQ(Settings::doubleValue(SettingsKeys::idleThresholdSeconds, 0), 15);
    EXPECT_FALSE(pane.idleThreshold().canDecrement);
    pane.incrementIdleThreshold();
    EXPECT_EQ(Settings::doubleValue(SettingsKeys::idleThresholdSeconds, 0), 30);

    // The warning counts the idle mode and the three pause triggers; turning resuming off makes no
    // difference.
    pane.setPauseOnScreenLock(false);
    pane.setPauseOnDisplaySleep(false);
    EXPECT_TRUE(pane.anyTriggerEnabled());
    pane.setPauseOnSystemSleep(false);
    EXPECT_FALSE(pane.anyTriggerEnabled());
    pane.setResumeAutomatically(false);
    EXPECT_FALSE(pane.anyTriggerEnabled()) << "resuming plays no part";
    Settings::setValue(SettingsKeys::pauseOnScreenLock, true); // another writer
    EXPECT_TRUE(pane.anyTriggerEnabled());
    Settings::setValue(SettingsKeys::pauseOnScreenLock, false);
    // Leaving custom keeps the stored threshold, so it is still there on a later return to custom.
    pane.chooseIdleMode("automatic");
    EXPECT_TRUE(pane.anyTriggerEnabled());
    EXPECT_EQ(Settings::stringValue(SettingsKeys::idleMode), "automatic");
    EXPECT_EQ(Settings::doubleValue(SettingsKeys::idleThresholdSeconds, 0), 30)
        << "the custom threshold stays for a later return";
}

TEST(AppearancePaneModel, ReadsOnceAndStoresEveryChoice)
{
    TempSettings temp;
    // An unknown value shows as system; select writes each valid choice, repeats included, and
    // rejects wrong case.
    Settings::setValue(SettingsKeys::appearance, QStringLiteral("sepia"));
    AppearancePaneModel pane;
    EXPECT_EQ(pane.appearance(), "system");
    EXPECT_EQ(pane.caption(), "Follows this computer's appearance setting");
    WriteLog log;
    pane.select("dark");
    pane.select("dark");
    pane.select("Dark");
    EXPECT_EQ(log.writes(), (QStringList {"appearance=dark", "appearance=dark"}));
    EXPECT_EQ(pane.caption(), "Always the dark palette");
}

TEST(CadencePageModel, PresetIsViewStateUntilTheFinish)
{
    struct Row {
        double work;
        double rest;
        const char *shown;
        QStringList finishWrites;
    };
    // Only an exact work and break pair matches a preset; 900/20 matches none, shows standard, and
    // finishing writes standard's pair.
    const Row rows[] = {
        {1200, 20, "standard", {"workIntervalSeconds=1200", "breakDurationSeconds=20"}},
        {1800, 20, "gentle", {"workIntervalSeconds=1800", "breakDurationSeconds=20"}},
        {900, 30, "strict", {"workIntervalSeconds=900", "breakDurationSeconds=30"}},
        {900, 20, "standard", {"workIntervalSeconds=1200", "breakDurationSeconds=20"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.shown);
        TempSettings temp;
        Settings::setValue(SettingsKeys::workIntervalSeconds, row.work);
        Settings::setValue(SettingsKeys::breakDurationSeconds, row.rest);
        CadencePageModel page;
        EXPECT_EQ(page.preset(), QString::fromLatin1(row.shown));
        QSignalSpy finished(&page, &CadencePageModel::finishRequested);
        WriteLog log;
        // Finishing writes the pair even when it is already stored, and requests the flow's finish
        // once.
        page.startFirstInterval();
        EXPECT_EQ(log.writes(), row.finishWrites);
        EXPECT_EQ(finished.size(), 1);
    }

    TempSettings temp;
    WriteLog log;
    CadencePageModel page;
    QSignalSpy back(&page, &CadencePageModel::backRequested);
    page.choosePreset("strict");
    EXPECT_EQ(page.preset(), "strict");
    page.back();
    EXPECT_EQ(back.size(), 1);
    EXPECT_TRUE(log.writes().isEmpty()) << "choosing a card and going back store nothing";
    // A fresh page reads settings again, and since nothing was stored it shows standard, not the
    // last chosen card.
    EXPECT_EQ(CadencePageModel().preset(), "standard") << "the next visit starts afresh";
}

TEST(CadencePageModel, CountAndSkipSwitchWriteAtOnce)
{
    TempSettings temp;
    Settings::setValue(SettingsKeys::longBreakEvery, 20);
    Settings::setValue(SettingsKeys::longBreakDurationSeconds, 600.0);
    CadencePageModel page;
    EXPECT_EQ(page.longBreakEvery().text, "20 cycles");
    EXPECT_EQ(page.longBreakCaption(), "A 5 min break on the 20th cycle");
    // 20 is above the 12 ceiling, so plus is disabled and writes nothing while minus writes 19;
    // the skip switch writes at once.
    EXPECT_FALSE(page.longBreakEvery().canIncrement);
    WriteLog log;
    page.incrementLongBreakEvery();
    page.decrementLongBreakEvery();
    page.setAllowSkip(false);
    EXPECT_EQ(log.writes(), (QStringList {"longBreakEvery=19", "showSkipButton=false"}));
    EXPECT_EQ(page.longBreakCaption(), "A 5 min break on the 19th cycle");
    EXPECT_FALSE(page.allowSkip());
}

TEST(OnboardingFlow, PagesWriteNothingAndTheDefaultsWriteOnlyThePair)
{
    TempSettings temp;
    Settings::setValue(SettingsKeys::workIntervalSeconds, 1200.0);
    Settings::setValue(SettingsKeys::longBreakDurationSeconds, 600.0);
    OnboardingFlow flow;
    EXPECT_EQ(flow.page(), "welcome");
    EXPECT_EQ(flow.pageIndex(), 0);
    WriteLog log;
    flow.setUpCadence();
    EXPECT_EQ(flow.page(), "cadence");
    EXPECT_EQ(flow.pageIndex(), 1);
    flow.showWelcome();
    EXPECT_EQ(flow.page(), "welcome");
    EXPECT_TRUE(log.writes().isEmpty());

    QSignalSpy finished(&flow, &OnboardingFlow::finishRequested);
    // The defaults write only the work and short-break pair, even when they match what is stored,
    // and leave the long break and the onboarding-complete flag alone.
    flow.useDefaults();
    EXPECT_EQ(log.writes(), (QStringList {"workIntervalSeconds=1200", "breakDurationSeconds=20"}))
        << "written even when already stored";
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(Settings::doubleValue(SettingsKeys::longBreakDurationSeconds, 0), 600);
    EXPECT_FALSE(Settings::contains(SettingsKeys::hasCompletedOnboarding))
        << "the main window's finish action marks onboarding complete";
}
