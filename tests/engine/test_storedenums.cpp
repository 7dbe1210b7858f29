/*
 * Checks the choices stored as text in settings: each current() accepts only an exact-case stored
 * name and otherwise returns its default without rewriting the store. IdleMode falls back to a
 * legacy boolean key when its own value is missing or not recognised. The smart pause list,
 * cadence and retention tests here write through Settings::setValue and read back through the
 * typed getters.
 */
#include "engine/cadencepreset.h"
#include "engine/historyretention.h"
#include "engine/settings.h"
#include "engine/settingskeys.h"
#include "engine/smartpausekind.h"
#include "engine/snoozeoption.h"
#include "engine/storedenums.h"
#include "support/qtprinters.h"
#include "support/tempsettings.h"

#include <gtest/gtest.h>

TEST(StoredEnums, CurrentReadsExactCaseNamesElseDefault)
{
    TempSettings temp;
    // An empty store gives each type its default.
    EXPECT_EQ(EnforcementLevel::current(), EnforcementLevel::balanced);
    EXPECT_EQ(DoubleEscapeAction::current(), DoubleEscapeAction::nothing);
    EXPECT_EQ(AppAppearance::current(), AppAppearance::system);

    EnforcementLevel::store(EnforcementLevel::hardcore);
    DoubleEscapeAction::store(DoubleEscapeAction::skip);
    AppAppearance::store(AppAppearance::dark);
    // store writes the case name as plain text, here "hardcore".
    EXPECT_EQ(Settings::stringValue(SettingsKeys::enforcementLevel), "hardcore");
    EXPECT_EQ(EnforcementLevel::current(), EnforcementLevel::hardcore);
    EXPECT_EQ(DoubleEscapeAction::current(), DoubleEscapeAction::skip);
    EXPECT_EQ(AppAppearance::current(), AppAppearance::dark);

    // A name in the wrong case and a number are both not recognised, so current() falls back to
    // the defaults.
    Settings::setValue(SettingsKeys::enforcementLevel, QStringLiteral("Hardcore"));
    Settings::setValue(SettingsKeys::appearance, 2);
    EXPECT_EQ(EnforcementLevel::current(), EnforcementLevel::balanced);
    EXPECT_EQ(AppAppearance::current(), AppAppearance::system);
    EXPECT_EQ(Settings::stringValue(SettingsKeys::enforcementLevel), "Hardcore")
        << "an unrecognised value is not rewritten";
}

TEST(StoredEnums, IdleModeLegacyRule)
{
    struct Row {
        const char *name;
        QVariant idleMode;
        QVariant pauseOnIdle;
        IdleMode::Value expected;
    };
    // A recognised idleMode wins whatever the legacy key says. Otherwise the legacy key decides:
    // missing or true gives automatic, and false or any value that is not true, such as the text
    // "no", gives off. A mode of the wrong case or a number counts as missing.
    const Row rows[] = {
        {"nothing stored", {}, {}, IdleMode::automatic},
        {"legacy false", {}, false, IdleMode::off},
        {"legacy true", {}, true, IdleMode::automatic},
        {"custom wins over legacy", QStringLiteral("custom"), false, IdleMode::custom},
        {"off stored", QStringLiteral("off"), true, IdleMode::off},
        {"unknown mode falls to legacy", QStringLiteral("Off"), false, IdleMode::off},
        {"mode not text falls to legacy", 3, false, IdleMode::off},
        {"legacy text that is not a bool", {}, QStringLiteral("no"), IdleMode::off},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TempSettings temp;
        if (row.idleMode.isValid())
            Settings::setValue(SettingsKeys::idleMode, row.idleMode);
        if (row.pauseOnIdle.isValid())
            Settings::setValue(SettingsKeys::pauseOnIdle, row.pauseOnIdle);
        EXPECT_EQ(IdleMode::current(), row.expected);
    }
}

TEST(SmartPauseKind, ListsDefaultStoreAndReplace)
{
    TempSettings temp;
    EXPECT_EQ(SmartPauseKind::bundleIDs(SmartPauseKind::meetings),
        SmartPauseKind::defaultBundleIDs(SmartPauseKind::meetings));
    EXPECT_TRUE(SmartPauseKind::bundleIDs(SmartPauseKind::focusApps).isEmpty());
    EXPECT_TRUE(SmartPauseKind::bundleIDs(SmartPauseKind::video).contains("firefox-esr"));

    // The sorted, deduplicated list is what the typed string-list getter reads back from the key.
    SmartPauseKind::setBundleIDs(SmartPauseKind::video, {"b", "a", "b"});
    EXPECT_EQ(SmartPauseKind::bundleIDs(SmartPauseKind::video), (QStringList {"a", "b"}));
    EXPECT_EQ(Settings::stringListValue(SettingsKeys::videoAppBundleIDs), (QStringList {"a", "b"}));

    SmartPauseKind::setBundleIDs(SmartPauseKind::meetings, {});
    EXPECT_TRUE(SmartPauseKind::bundleIDs(SmartPauseKind::meetings).isEmpty())
        << "an empty stored list is not the built-in list";

    // A string written through setValue at the list key still leaves the built-in capture list in
    // use.
    Settings::setValue(SettingsKeys::captureAppBundleIDs, QStringLiteral("not a list"));
    EXPECT_EQ(SmartPauseKind::bundleIDs(SmartPauseKind::screenSharing),
        SmartPauseKind::defaultBundleIDs(SmartPauseKind::screenSharing));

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
    // The same rows as the raw-value cadence test, stored here through setValue: both numeric
    // types match, but 1800.5 does not.
    const Row rows[] = {
        {{}, {}, CadencePreset::standard},
        {1200.0, 30, std::nullopt},
        {900, 30, CadencePreset::strict},
        {1800, 20.0, CadencePreset::gentle},
        {1800.5, 20, std::nullopt},
    };
    for (const Row &row : rows) {
        TempSettings temp;
        if (row.work.isValid())
            Settings::setValue(SettingsKeys::workIntervalSeconds, row.work);
        if (row.rest.isValid())
            Settings::setValue(SettingsKeys::breakDurationSeconds, row.rest);
        EXPECT_EQ(CadencePreset::current(), row.expected) << row.work.toString().toStdString();
    }
}

TEST(CadencePreset, ApplyWritesBothTimingKeysOnly)
{
    TempSettings temp;
    // The long break is set first so that its value of 600 can be seen to survive apply.
    Settings::setValue(SettingsKeys::longBreakDurationSeconds, 600);
    CadencePreset::apply(CadencePreset::strict);
    // The second argument of doubleValue is the fallback used when a key is missing; 0 matches
    // none of the expected values.
    EXPECT_EQ(Settings::doubleValue(SettingsKeys::workIntervalSeconds, 0), 900);
    EXPECT_EQ(Settings::doubleValue(SettingsKeys::breakDurationSeconds, 0), 30);
    EXPECT_EQ(Settings::doubleValue(SettingsKeys::longBreakDurationSeconds, 0), 600);
    EXPECT_EQ(CadencePreset::current(), CadencePreset::strict);
    EXPECT_EQ(CadencePreset::headline(CadencePreset::strict), "15 / 30");
    EXPECT_EQ(CadencePreset::headline(CadencePreset::gentle), "30 / 20");
}

TEST(SnoozeAndRetention, LabelsAndRawValues)
{
    EXPECT_EQ(SnoozeOption::spokenLabel(SnoozeOption::one), "Snooze 1 minute");
    EXPECT_EQ(SnoozeOption::spokenLabel(SnoozeOption::five), "Snooze 5 minutes");
    // Retention raw values are day counts, and a count with no matching option gives an empty
    // optional.
    EXPECT_EQ(HistoryRetention::fromRawValue(0), HistoryRetention::forever);
    EXPECT_EQ(HistoryRetention::fromRawValue(365), HistoryRetention::oneYear);
    EXPECT_FALSE(HistoryRetention::fromRawValue(180).has_value());
    EXPECT_EQ(HistoryRetention::title(HistoryRetention::oneYear), "1 year");
}
