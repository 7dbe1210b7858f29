/*
 * Checks the stored enums: each is kept as the exact text of its case name and read back by
 * current(). Anything else, such as another capitalisation or a number, reads as the type's
 * default, and the stored value is not rewritten. IdleMode also falls back to the older boolean
 * pauseOnIdle key when idleMode holds no recognised name. caseName and caseNamed convert between
 * values and names in both directions.
 */
#include "config/settings.h"
#include "config/settingskeys.h"
#include "config/storedenums.h"
#include "support/qtprinters.h"
#include "support/tempsettings.h"

#include <gtest/gtest.h>

TEST(StoredEnums, CurrentReadsExactCaseNamesElseDefault)
{
    TempSettings temp;
    // With nothing stored, the defaults are balanced, nothing and system.
    EXPECT_EQ(EnforcementLevel::current(), EnforcementLevel::balanced);
    EXPECT_EQ(DoubleEscapeAction::current(), DoubleEscapeAction::nothing);
    EXPECT_EQ(AppAppearance::current(), AppAppearance::system);

    EnforcementLevel::store(EnforcementLevel::hardcore);
    DoubleEscapeAction::store(DoubleEscapeAction::skip);
    AppAppearance::store(AppAppearance::dark);
    // store writes the lowercase case name as text, not an index.
    EXPECT_EQ(Settings::rawValue(SettingsKeys::enforcementLevel.name), "hardcore");
    EXPECT_EQ(EnforcementLevel::current(), EnforcementLevel::hardcore);
    EXPECT_EQ(DoubleEscapeAction::current(), DoubleEscapeAction::skip);
    EXPECT_EQ(AppAppearance::current(), AppAppearance::dark);

    Settings::setRawValue(SettingsKeys::enforcementLevel, QStringLiteral("Hardcore"));
    // The number 2 is not taken as a case index; only a text name is recognised.
    Settings::setRawValue(SettingsKeys::appearance, 2);
    EXPECT_EQ(EnforcementLevel::current(), EnforcementLevel::balanced);
    EXPECT_EQ(AppAppearance::current(), AppAppearance::system);
    EXPECT_EQ(Settings::rawValue(SettingsKeys::enforcementLevel.name), "Hardcore")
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
    // A default-constructed QVariant leaves that key unset. A recognised idleMode wins over
    // pauseOnIdle; otherwise an unset or true pauseOnIdle gives automatic, and false or text that
    // is not a bool gives off.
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
            Settings::setRawValue(SettingsKeys::idleMode, row.idleMode);
        if (row.pauseOnIdle.isValid())
            Settings::setRawValue(SettingsKeys::pauseOnIdle, row.pauseOnIdle);
        EXPECT_EQ(IdleMode::current(), row.expected);
    }
}

TEST(StoredEnums, CaseNamesBothWays)
{
    // Each enforcement level must survive a round trip through its name.
    for (const auto level : EnforcementLevel::allCases)
        EXPECT_EQ(caseNamed<EnforcementLevel::Value>(caseName(level)), level);
    EXPECT_EQ(caseName(AppAppearance::dark), "dark");
    EXPECT_EQ(caseName(DoubleEscapeAction::nothing), "nothing");

    // Only the exact name: not another case, spacing, a scoped name or a number.
    for (const char *text :
        {"Dark", " dark", "dark ", "Value::dark", "AppAppearance::dark", "2", "", "d\u00e4rk"}) {
        EXPECT_EQ(caseNamed<AppAppearance::Value>(QString::fromUtf8(text)), std::nullopt) << text;
    }
}
