/*
 * Checks the fixed texts that the settings panes, onboarding and the About page show. These are
 * stepper and caption strings derived from timing values, English ordinals, the option tables each
 * pane model exposes, the settings rail's order and paths, and the version footer. Most tables
 * come back as a QVariantList of maps, which labelsOf flattens to one string field per row so that
 * a whole table compares in one expectation. The last test gathers labels and captions from
 * several models and fails if any of them names a place that belongs to another platform.
 */
#include "settings/aboutinfo.h"
#include "settings/appearancepanemodel.h"
#include "settings/cadencechoice.h"
#include "settings/cadencepagemodel.h"
#include "settings/enforcementpanemodel.h"
#include "settings/onboardingflow.h"
#include "settings/pausingpanemodel.h"
#include "settings/settingsrail.h"
#include "settings/settingswindowmodel.h"
#include "settings/timingpanemodel.h"
#include "settings/timingrules.h"
#include "support/qtprinters.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace
{

// Reads one key from every option map, in list order. A row lacking the key, or one that is not a
// map, yields an empty string instead of being skipped, so list lengths still line up with the
// expected table.
QStringList labelsOf(const QVariantList &options, const char *field = "label")
{
    QStringList labels;
    for (const QVariant &option : options)
        labels << option.toMap().value(QString::fromLatin1(field)).toString();
    return labels;
}

} // namespace

TEST(PaneTexts, StepperValuesAndCyclePlurals)
{
    // The expected texts show how TimingValues is filled positionally: work in seconds (1200 → "20
    // min"), then short and long break in seconds, then the cycle count, then the warning lead in
    // seconds.
    struct Row {
        TimingValues values;
        const char *work;
        const char *shortBreak;
        const char *longBreak;
        const char *lead;
        const char *cycles;
    };
    // The rows cover whole minutes and a minute-and-seconds split (255 s → "4 min 15 s", 65 s → "1
    // min 5 s"). They also show work of two hours still given in minutes (7200 → "120 min"), a
    // zero lead ("0 s") and the singular "1 cycle".
    const Row rows[] = {
        {{1200, 20, 300, 4, 10}, "20 min", "20 s", "5 min", "10 s", "4 cycles"},
        {{60, 255, 320, 2, 59}, "1 min", "4 min 15 s", "5 min 20 s", "59 s", "2 cycles"},
        {{7200, 5, 65, 1, 0}, "120 min", "5 s", "1 min 5 s", "0 s", "1 cycle"},
        {{1200, 20, 300, 20, 10}, "20 min", "20 s", "5 min", "10 s", "20 cycles"},
    };
    for (const Row &row : rows) {
        // Each row's cycles text differs, so it identifies the failing row.
        SCOPED_TRACE(row.cycles);
        EXPECT_EQ(TimingRules::workIntervalStepper(row.values).text, QString::fromUtf8(row.work));
        EXPECT_EQ(
            TimingRules::breakDurationStepper(row.values).text, QString::fromUtf8(row.shortBreak));
        EXPECT_EQ(TimingRules::longBreakStepper(row.values).text, QString::fromUtf8(row.longBreak));
        EXPECT_EQ(TimingRules::warningLeadStepper(row.values).text, QString::fromUtf8(row.lead));
        EXPECT_EQ(
            TimingRules::longBreakEveryStepper(row.values).text, QString::fromUtf8(row.cycles));
        // The long-break-every caption must read exactly like its stepper text.
        EXPECT_EQ(
            TimingRules::longBreakEveryCaption(row.values).text, QString::fromUtf8(row.cycles));
    }
    // These two captions take no values: they state fixed ranges, written with an en dash.
    EXPECT_EQ(TimingRules::workIntervalCaption().text, QString::fromUtf8("1–120 minutes"));
    EXPECT_EQ(TimingRules::breakDurationCaption().text, QString::fromUtf8("5–300 seconds"));
}

TEST(PaneTexts, CadencePageOrdinalsAndLongBreakCaption)
{
    struct Row {
        qint64 n;
        const char *ordinal;
    };
    // Only 1 to 4 become words. From 5 on, a numeral gets a suffix, where 11–13 and 111 take "th"
    // while 21–23 take "st", "nd" and "rd". Zero and negatives still get a suffix from their last
    // digit (-1 → "-1st").
    const Row rows[] = {
        {1, "first"},
        {2, "second"},
        {3, "third"},
        {4, "fourth"},
        {5, "5th"},
        {11, "11th"},
        {12, "12th"},
        {13, "13th"},
        {20, "20th"},
        {21, "21st"},
        {22, "22nd"},
        {23, "23rd"},
        {111, "111th"},
        {0, "0th"},
        {-1, "-1st"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.n);
        EXPECT_EQ(CadenceChoice::ordinal(row.n), QString::fromUtf8(row.ordinal));
        // The caption embeds the ordinal. The "5 min" is fixed here because longBreakCaption
        // receives only the cycle number.
        EXPECT_EQ(CadenceChoice::longBreakCaption(row.n),
            QStringLiteral("A 5 min break on the %1 cycle").arg(QString::fromUtf8(row.ordinal)));
    }
    // This stepper takes a bare count rather than a TimingValues.
    EXPECT_EQ(CadenceChoice::longBreakEveryStepper(4).text, "4 cycles");
}

TEST(PaneTexts, CaseTablesInTheirOrder)
{
    // Each table is checked field by field in display order. "value" is the machine value, kept
    // apart from the shown label.
    EXPECT_EQ(
        labelsOf(CadencePageModel::presets()), (QStringList {"Gentle", "Standard", "Strict"}));
    EXPECT_EQ(labelsOf(CadencePageModel::presets(), "headline"),
        (QStringList {"30 / 20", "20 / 20", "15 / 30"}));
    EXPECT_EQ(labelsOf(CadencePageModel::presets(), "caption"),
        (QStringList {"min work / sec break", "the 20-20-20 rule", "min work / sec break"}));
    EXPECT_EQ(labelsOf(CadencePageModel::presets(), "value"),
        (QStringList {"gentle", "standard", "strict"}));

    EXPECT_EQ(labelsOf(EnforcementPaneModel::levelCards()),
        (QStringList {"Casual", "Balanced", "Hardcore"}));
    EXPECT_EQ(labelsOf(EnforcementPaneModel::levelCards(), "caption"),
        (QStringList {"Skip any time", "Skip after a pause", "No skips allowed"}));
    EXPECT_EQ(
        labelsOf(EnforcementPaneModel::snoozeOptions()), (QStringList {"1 min", "3 min", "5 min"}));
    // Snooze values are seconds, matching their labels (60 → "1 min").
    EXPECT_EQ(labelsOf(EnforcementPaneModel::snoozeOptions(), "value"),
        (QStringList {"60", "180", "300"}));
    // The quota table brackets its counts with "None" and "No limit".
    EXPECT_EQ(labelsOf(EnforcementPaneModel::quotaOptions()),
        (QStringList {"None", "1", "2", "3", "5", "No limit"}));
    EXPECT_EQ(labelsOf(EnforcementPaneModel::escapeOptions()),
        (QStringList {"Nothing", "Snooze the break", "Skip the break"}));
    EXPECT_EQ(labelsOf(EnforcementPaneModel::escapeOptions(), "value"),
        (QStringList {"nothing", "snooze", "skip"}));

    EXPECT_EQ(
        labelsOf(PausingPaneModel::idleOptions()), (QStringList {"Off", "Automatic", "Custom"}));
    // The system-event rows carry setting key names as their values.
    EXPECT_EQ(labelsOf(PausingPaneModel::systemEventRows(), "value"),
        (QStringList {"pauseOnScreenLock", "pauseOnDisplaySleep", "pauseOnSystemSleep"}));

    EXPECT_EQ(labelsOf(AppearancePaneModel::options()), (QStringList {"System", "Light", "Dark"}));
    EXPECT_EQ(labelsOf(AppearancePaneModel::options(), "caption"),
        (QStringList {"Follows this computer's appearance setting", "Always the light palette",
            "Always the dark palette"}));
}

TEST(PaneTexts, RailInTheRoutersOrderWithSettingsPaths)
{
    struct Row {
        const char *pane;
        const char *title;
    };
    // The expected rail in display order pairs each raw pane id with its shown title. Only the
    // last entry is drawn without the common frame.
    const Row rail[] = {
        {"timing", "Timing"},
        {"enforcement", "Enforcement"},
        {"smartPause", "Smart Pause"},
        {"pausing", "Pausing"},
        {"websiteStats", "Website Stats"},
        {"notifications", "Notifications"},
        {"appearance", "Appearance"},
        {"about", "About"},
    };
    const QVariantList rows = SettingsWindowModel::panes();
    // ASSERT rather than EXPECT, so the indexed loop below never reads past the returned rows.
    ASSERT_EQ(rows.size(), std::size(rail));
    for (size_t i = 0; i < std::size(rail); ++i) {
        SCOPED_TRACE(rail[i].pane);
        const QVariantMap row = rows[int(i)].toMap();
        EXPECT_EQ(row.value("value").toString(), QString::fromLatin1(rail[i].pane));
        EXPECT_EQ(row.value("label").toString(), QString::fromLatin1(rail[i].title));
        // The breadcrumb is "Settings › " followed by the title, with a single right-pointing
        // angle quote.
        EXPECT_EQ(SettingsRail::path(rail[i].pane),
            QString::fromUtf8("Settings › ") + QString::fromLatin1(rail[i].title));
        EXPECT_EQ(SettingsRail::usesCommonFrame(rail[i].pane), i != std::size(rail) - 1);
    }
    // Lookups by a title or by an unknown id return an empty string, not a guess.
    EXPECT_EQ(SettingsRail::path("Timing"), QString()) << "raw values are case-sensitive";
    EXPECT_EQ(SettingsRail::title("general"), QString());
}

TEST(PaneTexts, AboutAndTheFooterCarryTheBuildsVersion)
{
    // The expected version is injected by the build as a macro.
    EXPECT_EQ(AboutInfo::appVersion(), QStringLiteral(FARLOOK_TEST_PROJECT_VERSION));
    // A blank or whitespace-only version falls back to "1.0", and an empty build to "1". A given
    // build passes through unchanged.
    EXPECT_EQ(AboutInfo::versionOrFallback(""), "1.0");
    EXPECT_EQ(AboutInfo::versionOrFallback("  "), "1.0");
    EXPECT_EQ(AboutInfo::buildOrFallback(""), "1");
    EXPECT_EQ(AboutInfo::buildOrFallback("42"), "42");
    // Footer layout: "v", version, build in parentheses, a newline, then the application id.
    EXPECT_EQ(AboutInfo::footerText("2.3.1", "42"), "v2.3.1 (42)\norg.farlook.Farlook");
    // The window footer must be that same layout filled with the live version and build.
    EXPECT_EQ(SettingsWindowModel::footerText(),
        QStringLiteral("v%1 (%2)\norg.farlook.Farlook")
            .arg(AboutInfo::appVersion(), AboutInfo::buildNumber()));
}

TEST(PaneTexts, NoTextNamesAnotherSystemsPlaces)
{
    QStringList texts;
    // Lists without captions contribute empty strings, which cannot match the pattern.
    for (const QVariantList &list : {EnforcementPaneModel::levelCards(),
             PausingPaneModel::systemEventRows(), AppearancePaneModel::options(),
             OnboardingFlow::promises(), CadencePageModel::presets(), SettingsWindowModel::panes()})
        texts << labelsOf(list) << labelsOf(list, "caption");
    texts << EnforcementPaneModel::lockRowTitle() << PausingPaneModel::subtitle()
          << CadencePageModel::launchAtLoginCaption() << TimingPaneModel::launchAtLoginCaption()
          << AboutInfo::description();
    // Word boundaries keep the short alternative from matching inside longer words.
    const QRegularExpression foreign(
        QStringLiteral("\\bMac\\b|macOS|SMAppService|System Settings"));
    for (const QString &text : texts)
        EXPECT_FALSE(foreign.match(text).hasMatch()) << text.toStdString();
}
