/*
 * Checks the enum-like option types that keep their choices in settings: which app id list each
 * smart pause kind uses, how the work and break timings map back to a cadence preset, and the
 * labels and raw values of snooze and history retention. Each test opens a TempSettings first, so
 * that setRawValue writes land in a store that is thrown away at scope end and later tests start
 * from defaults.
 */
#include "config/settings.h"
#include "config/settingskeys.h"
#include "engine/cadencepreset.h"
#include "engine/historyretention.h"
#include "engine/smartpausekind.h"
#include "engine/snoozeoption.h"
#include "support/qtprinters.h"
#include "support/tempsettings.h"

#include <gtest/gtest.h>

TEST(SmartPauseKind, ListsDefaultStoreAndReplace)
{
    TempSettings temp;
    // With nothing stored, the meetings list is the built-in one, focus apps have no built-in ids,
    // and the video list already holds a listed browser id.
    EXPECT_EQ(SmartPauseKind::bundleIDs(SmartPauseKind::meetings),
        SmartPauseKind::defaultBundleIDs(SmartPauseKind::meetings));
    EXPECT_TRUE(SmartPauseKind::bundleIDs(SmartPauseKind::focusApps).isEmpty());
    EXPECT_TRUE(SmartPauseKind::bundleIDs(SmartPauseKind::video).contains("firefox-esr"));

    // Storing the ids sorts them and drops repeats: {"b", "a", "b"} reads back and is written to
    // the settings key as {"a", "b"}.
    SmartPauseKind::setBundleIDs(SmartPauseKind::video, {"b", "a", "b"});
    EXPECT_EQ(SmartPauseKind::bundleIDs(SmartPauseKind::video), (QStringList {"a", "b"}));
    EXPECT_EQ(Settings::value(SettingsKeys::videoAppBundleIDs), (QStringList {"a", "b"}));

    SmartPauseKind::setBundleIDs(SmartPauseKind::meetings, {});
    EXPECT_TRUE(SmartPauseKind::bundleIDs(SmartPauseKind::meetings).isEmpty())
        << "an empty stored list is not the built-in list";

    // A stored value that is not a string list counts as nothing stored, so the built-in screen
    // sharing list is returned.
    Settings::setRawValue(SettingsKeys::captureAppBundleIDs, QStringLiteral("not a list"));
    EXPECT_EQ(SmartPauseKind::bundleIDs(SmartPauseKind::screenSharing),
        SmartPauseKind::defaultBundleIDs(SmartPauseKind::screenSharing));

    // Raw names match only in their exact case.
    EXPECT_EQ(SmartPauseKind::fromRawValue("screenSharing"), SmartPauseKind::screenSharing);
    EXPECT_FALSE(SmartPauseKind::fromRawValue("ScreenSharing").has_value());
}

TEST(CadencePreset, CurrentMatchesStoredPairExactly)
{
    struct Row {
        QVariant work;
        QVariant rest;
        std::optional<CadencePreset::Value> expected;
    };
    // Only an exact stored pair names a preset. Integers and doubles of equal value both match
    // (1800 with 20.0 is gentle), but 1800.5 is not 1800. The pair 1200.0 and 30 matches no
    // preset, although an empty store counts as standard.
    const Row rows[] = {
        {{}, {}, CadencePreset::standard},
        {1200.0, 30, std::nullopt},
        {900, 30, CadencePreset::strict},
        {1800, 20.0, CadencePreset::gentle},
        {1800.5, 20, std::nullopt},
    };
    for (const Row &row : rows) {
        TempSettings temp;
        // An invalid QVariant in a row means that key is left unset, so the defaults are read.
        if (row.work.isValid())
            Settings::setRawValue(SettingsKeys::workIntervalSeconds, row.work);
        if (row.rest.isValid())
            Settings::setRawValue(SettingsKeys::breakDurationSeconds, row.rest);
        EXPECT_EQ(CadencePreset::current(), row.expected) << row.work.toString().toStdString();
    }
}

TEST(CadencePreset, ApplyWritesBothTimingKeysOnly)
{
    TempSettings temp;
    // Setting the long break first proves that apply leaves that key untouched.
    Settings::setRawValue(SettingsKeys::longBreakDurationSeconds, 600);
    CadencePreset::apply(CadencePreset::strict);
    EXPECT_EQ(Settings::value(SettingsKeys::workIntervalSeconds), 900);
    EXPECT_EQ(Settings::value(SettingsKeys::breakDurationSeconds), 30);
    EXPECT_EQ(Settings::value(SettingsKeys::longBreakDurationSeconds), 600);
    EXPECT_EQ(CadencePreset::current(), CadencePreset::strict);
    // The headline is work minutes over break seconds: strict is 900 / 60 = 15 and 30, and gentle
    // is 1800 / 60 = 30 and 20.
    EXPECT_EQ(CadencePreset::headline(CadencePreset::strict), "15 / 30");
    EXPECT_EQ(CadencePreset::headline(CadencePreset::gentle), "30 / 20");
}

TEST(SnoozeAndRetention, LabelsAndRawValues)
{
    EXPECT_EQ(SnoozeOption::spokenLabel(SnoozeOption::one), "Snooze 1 minute");
    EXPECT_EQ(SnoozeOption::spokenLabel(SnoozeOption::five), "Snooze 5 minutes");
    // Forever is stored as 0 days and one year as 365. Any other count, such as 180, maps to no
    // option.
    EXPECT_EQ(HistoryRetention::fromRawValue(0), HistoryRetention::forever);
    EXPECT_EQ(HistoryRetention::fromRawValue(365), HistoryRetention::oneYear);
    EXPECT_FALSE(HistoryRetention::fromRawValue(180).has_value());
    EXPECT_EQ(HistoryRetention::title(HistoryRetention::oneYear), "1 year");
}
