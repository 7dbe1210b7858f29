/*
 * Checks how an app id is mapped to a usage category. A per-app override in the settings file
 * comes first. Next comes the built-in table, then the menu categories of a desktop entry when a
 * resolver is passed, and otherwise other. Each test holds a TempSettings so reads and writes use
 * a throwaway file. writeSettingsFile replaces that file's text and points Settings at it before
 * any lookup, and storedOverrides syncs and rereads the file to see what was written back. The
 * lookup cases expect malformed overrides to be skipped entry by entry, and the write cases expect
 * setCategory and clearOverride to leave all other entries as they were.
 */
#include "config/settings.h"
#include "config/settingskeys.h"
#include "dashboards/history/appcategory.h"
#include "dashboards/history/appcategorytable.h"
#include "platform/desktopentryresolver.h"
#include "support/qtprinters.h"
#include "support/tempsettings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// Settings as a person might have hand-edited them: `json` is the whole file.
void writeSettingsFile(const TempSettings &settings, const char *json)
{
    QFile file(settings.path());
    // Truncate so the file holds only `json`, with nothing kept from what TempSettings or an
    // earlier write left in it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json);
    file.close();
    // Settings is pointed at the file only after close, so it reads the complete text and every
    // later lookup in the test sees exactly this content.
    Settings::useFile(settings.path());
}

// Reads back what reached the file rather than what Settings holds in memory: sync flushes pending
// writes first, and a missing key or a value that is no JSON object comes back as an empty object.
QJsonObject storedOverrides()
{
    Settings::sync();
    QFile file(Settings::filePath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll())
        .object()
        .value(SettingsKeys::appCategoryOverrides.name)
        .toObject();
}

} // namespace

// One lookup row: the whole settings text, the id to look up, and what category and hasOverride
// should return for it; name becomes the case's test name.
struct LookupCase {
    const char *name;
    const char *settingsFile;
    const char *appId;
    AppCategory::Value expected;
    // True whenever the map holds text under the id, even text that is no category name:
    // title-case "Work" and "" both count as overrides while the category falls back to the table.
    bool hasOverride;
};

class AppCategoryLookup : public ::testing::TestWithParam<LookupCase>
{
protected:
    // A file per case, so overrides written by one row never reach the next.
    TempSettings settings;
};

TEST_P(AppCategoryLookup, FollowsOverridesThenTheTable)
{
    const LookupCase &row = GetParam();
    // Written before either call so both read this row's overrides.
    writeSettingsFile(settings, row.settingsFile);
    const QString appId = QString::fromUtf8(row.appId);
    EXPECT_EQ(AppCategory::category(appId), row.expected);
    EXPECT_EQ(AppCategory::hasOverride(appId), row.hasOverride);
}

// Rows with "{}" test the table alone, and an id in different case is other because ids match
// case-sensitively. Malformed content is skipped at the smallest level possible: a number or null
// entry drops only that app, which then keeps the table's category and reports no override, while
// text, a number or a list in place of the whole map drops every override and each app falls back
// to the table.
INSTANTIATE_TEST_SUITE_P(Cases, AppCategoryLookup,
    ::testing::Values(
        LookupCase {"unknownAppIsOther", "{}", "org.example.Unknown", AppCategory::other, false},
        LookupCase {"tableMatch", "{}", "firefox-esr", AppCategory::browsing, false},
        LookupCase {"idsMatchCaseSensitively", "{}", "Firefox-ESR", AppCategory::other, false},
        LookupCase {
            "ownAppIsUtilities", "{}", "org.farlook.Farlook", AppCategory::utilities, false},
        LookupCase {"overrideWins", R"({"appCategoryOverrides": {"firefox-esr": "media"}})",
            "firefox-esr", AppCategory::media, true},
        LookupCase {"overrideOfUnknownApp",
            R"({"appCategoryOverrides": {"org.example.Editor": "work"}})", "org.example.Editor",
            AppCategory::work, true},
        LookupCase {"titleIsNoRawValue", R"({"appCategoryOverrides": {"firefox-esr": "Work"}})",
            "firefox-esr", AppCategory::browsing, true},
        LookupCase {"emptyTextIsNoRawValue", R"({"appCategoryOverrides": {"slack": ""}})", "slack",
            AppCategory::communication, true},
        // One entry that is not text is skipped on its own; the others still apply.
        LookupCase {"numberEntrySkipped",
            R"({"appCategoryOverrides": {"code": 3, "firefox-esr": "media"}})", "code",
            AppCategory::work, false},
        LookupCase {"validEntryBesideANumberApplies",
            R"({"appCategoryOverrides": {"code": 3, "firefox-esr": "media"}})", "firefox-esr",
            AppCategory::media, true},
        LookupCase {"validEntryBesideAMapApplies",
            R"({"appCategoryOverrides": {"vlc": {"x": 1}, "spotify": null, "zoom": "other"}})",
            "zoom", AppCategory::other, true},
        LookupCase {"nullEntrySkipped",
            R"({"appCategoryOverrides": {"spotify": null, "zoom": "other"}})", "spotify",
            AppCategory::media, false},
        LookupCase {"textInsteadOfMap", R"({"appCategoryOverrides": "firefox-esr=media"})",
            "firefox-esr", AppCategory::browsing, false},
        LookupCase {"numberInsteadOfMap", R"({"appCategoryOverrides": 7})", "vlc",
            AppCategory::media, false},
        LookupCase {"listInsteadOfMap", R"({"appCategoryOverrides": ["vlc", "work"]})", "vlc",
            AppCategory::media, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Each row is one app under several packaged ids (plain name, reverse-domain id,
// underscore-doubled id), and all must give the same category; capitalised and lower-case variants
// are checked separately since lookup is case-sensitive.
TEST(AppCategoryTable, PackagedFlatpakAndSnapIdsOfOneAppShareItsCategory)
{
    // Fresh settings so no stored override can change what the table returns.
    TempSettings settings;
    const std::pair<AppCategory::Value, QStringList> apps[] = {
        {AppCategory::work, {"code", "com.visualstudio.code", "code_code"}},
        {AppCategory::communication, {"slack", "com.slack.Slack", "slack_slack"}},
        {AppCategory::communication, {"discord", "com.discordapp.Discord", "discord_discord"}},
        {AppCategory::communication, {"Zoom", "zoom", "us.zoom.Zoom"}},
        {AppCategory::browsing,
            {"firefox", "firefox-esr", "org.mozilla.firefox", "firefox_firefox"}},
        {AppCategory::browsing, {"brave-browser", "com.brave.Browser", "brave_brave"}},
        {AppCategory::media, {"spotify", "com.spotify.Client", "spotify_spotify"}},
        {AppCategory::media, {"vlc", "org.videolan.VLC", "vlc_vlc"}},
    };
    for (const auto &[category, ids] : apps) {
        for (const QString &id : ids)
            EXPECT_EQ(AppCategory::category(id), category) << id.toStdString();
    }
}

// The desktop entry's menu categories, for apps the table does not name: the
// precise additional category wins over the broad main one.
TEST(AppCategoryTable, MenuCategoriesSuggestACategory)
{
    // Pairs a Categories= value with the suggestion expected from it. Both Graphics rows share a
    // main category, yet Photography gives media and VectorGraphics gives work; Network gives
    // browsing with WebBrowser but utilities with FileTransfer. An unknown X- name is passed over
    // so Education still counts, while a list of only unrecognised names, or no names, suggests
    // nothing.
    const std::pair<const char *, std::optional<AppCategory::Value>> rows[] = {
        {"GNOME;GTK;Network;WebBrowser;", AppCategory::browsing},
        {"GNOME;GTK;Office;Email;Calendar;ContactManagement;", AppCategory::communication},
        {"Network;InstantMessaging;Chat;", AppCategory::communication},
        {"GNOME;GTK;System;TerminalEmulator;", AppCategory::work},
        {"Office;WordProcessor;", AppCategory::work},
        {"Qt;KDE;Development;IDE;", AppCategory::work},
        {"GNOME;GTK;Utility;Core;FileManager;", AppCategory::utilities},
        {"Network;FileTransfer;P2P;", AppCategory::utilities},
        {"AudioVideo;Player;Recorder;", AppCategory::media},
        {"Graphics;Photography;", AppCategory::media},
        {"Graphics;2DGraphics;VectorGraphics;", AppCategory::work},
        {"Game;ArcadeGame;", AppCategory::media},
        {"GNOME;GTK;Settings;DesktopSettings;", AppCategory::utilities},
        {"X-Custom;Education;", AppCategory::work},
        {"GNOME;GTK;X-GNOME-Utilities;", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &[categories, expected] : rows) {
        // Splitting on ';' with SkipEmptyParts drops the empty piece after the trailing ';' and
        // turns "" into an empty list.
        EXPECT_EQ(AppCategoryTable::forMenuCategories(
                      QString::fromLatin1(categories).split(u';', Qt::SkipEmptyParts)),
            expected)
            << categories;
    }
}

// Desktop apps as a person's desktop lists them: the table names the common
// ones, the entry's Categories= the rest; the person's choice still wins.
TEST(AppCategoryTable, DesktopAppsHaveACategory)
{
    TempSettings settings;
    QTemporaryDir extra;
    // QTemporaryDir creates only its top folder, so applications/ is made before the entry is
    // written.
    QDir().mkpath(extra.path() + "/applications");
    QFile misfiled(extra.path() + "/applications/firefox-esr.desktop");
    ASSERT_TRUE(misfiled.open(QIODevice::WriteOnly));
    // A stray entry for an id the table names, claiming Utility, so the test can show the table
    // outranks entries.
    misfiled.write("[Desktop Entry]\nType=Application\nName=Firefox ESR\nCategories=Utility;\n");
    misfiled.close();
    // The temporary folder is listed before the shared test desktop data.
    const DesktopEntryResolver entries({extra.path(), QStringLiteral(FARLOOK_TEST_DESKTOP_DATA)});

    // Ids the table names sit beside ids known only through their desktop entry; the last row has
    // neither and falls to other.
    const std::pair<const char *, AppCategory::Value> rows[] = {
        {"com.raggesilver.BlackBox", AppCategory::work}, // only its Categories= say so
        {"org.gnome.Nautilus", AppCategory::utilities},
        {"thunderbird", AppCategory::communication},
        {"libreoffice-writer", AppCategory::work},
        {"firefox_firefox", AppCategory::browsing},
        {"org.chromium.Chromium", AppCategory::browsing},
        {"org.videolan.VLC", AppCategory::media},
        {"firefox-esr", AppCategory::browsing}, // the table wins over a stray entry
        {"org.gnome.Terminal", AppCategory::work},
        {"org.kde.dolphin", AppCategory::utilities},
        {"org.kde.kmail2", AppCategory::communication},
        {"thunar", AppCategory::utilities},
        {"xfce4-terminal", AppCategory::work},
        {"org.example.Unknown", AppCategory::other},
    };
    for (const auto &[appId, expected] : rows)
        EXPECT_EQ(AppCategory::category(QString::fromLatin1(appId), &entries), expected) << appId;

    // An override set through setCategory beats the entry, yet suggestion ignores overrides and
    // still reports the entry's work.
    AppCategory::setCategory(AppCategory::media, QStringLiteral("com.raggesilver.BlackBox"));
    EXPECT_EQ(AppCategory::category(QStringLiteral("com.raggesilver.BlackBox"), &entries),
        AppCategory::media);
    EXPECT_EQ(AppCategory::suggestion(QStringLiteral("com.raggesilver.BlackBox"), &entries),
        AppCategory::work);
    EXPECT_EQ(AppCategory::suggestion(QStringLiteral("com.raggesilver.BlackBox")), std::nullopt)
        << "without desktop entries only the table suggests";
}

TEST(AppCategoryRawValues, OnlyTheSixExactNamesAreCategories)
{
    // Only the exact lower-case stored names parse; title case and the empty string give nullopt,
    // and the stored name of other differs from its shown title.
    EXPECT_EQ(AppCategory::fromRawValue(QStringLiteral("other")), AppCategory::other);
    EXPECT_EQ(
        AppCategory::fromRawValue(QStringLiteral("communication")), AppCategory::communication);
    EXPECT_EQ(AppCategory::fromRawValue(QStringLiteral("Other")), std::nullopt);
    EXPECT_EQ(AppCategory::fromRawValue(QString()), std::nullopt);
    EXPECT_EQ(AppCategory::title(AppCategory::other), "Uncategorised");
}

class AppCategoryWrites : public ::testing::Test
{
protected:
    TempSettings settings;
};

TEST_F(AppCategoryWrites, AWriteKeepsEveryOtherEntryEvenBesideAMalformedOne)
{
    // Two malformed entries beside a valid one: a number, and title-case text that is no category
    // name.
    writeSettingsFile(settings,
        R"({"appCategoryOverrides": {"code": 3, "firefox-esr": "media", "slack": "Work"}})");
    // setCategory rewrites the map, and each entry it did not set, valid or not, must come back
    // unchanged.
    AppCategory::setCategory(AppCategory::utilities, QStringLiteral("vlc"));

    const QJsonObject stored = storedOverrides();
    EXPECT_EQ(stored.value("firefox-esr").toString(), "media");
    EXPECT_EQ(stored.value("slack").toString(), "Work");
    EXPECT_EQ(stored.value("vlc").toString(), "utilities");
    EXPECT_EQ(stored.value("code").toInt(), 3) << "a hand-edited entry is left as it was";
    EXPECT_EQ(AppCategory::category(QStringLiteral("firefox-esr")), AppCategory::media);
    EXPECT_EQ(AppCategory::category(QStringLiteral("vlc")), AppCategory::utilities);

    AppCategory::clearOverride(QStringLiteral("firefox-esr"));
    // clearOverride removes only its own key; QJsonObject keeps keys sorted, hence the
    // alphabetical list.
    EXPECT_EQ(storedOverrides().keys(), (QStringList {"code", "slack", "vlc"}));
}

TEST_F(AppCategoryWrites, AWriteOverAValueThatIsNoMapStartsAFreshMap)
{
    // The whole map is replaced by text, so the write has nothing to merge into.
    writeSettingsFile(settings, R"({"appCategoryOverrides": "garbage"})");
    AppCategory::setCategory(AppCategory::media, QStringLiteral("code"));
    // Only the new entry remains: the old text is discarded, not kept beside it.
    EXPECT_EQ(storedOverrides().toVariantMap(), (QVariantMap {{"code", "media"}}));
}

TEST_F(AppCategoryWrites, TheTablesOwnChoiceStillCountsAsAnOverrideUntilCleared)
{
    // browsing is what the table already gives, yet it is still stored and reported as an
    // override.
    AppCategory::setCategory(AppCategory::browsing, QStringLiteral("firefox"));
    EXPECT_TRUE(AppCategory::hasOverride(QStringLiteral("firefox")));
    EXPECT_EQ(AppCategory::category(QStringLiteral("firefox")), AppCategory::browsing);

    AppCategory::clearOverride(QStringLiteral("firefox"));
    EXPECT_FALSE(AppCategory::hasOverride(QStringLiteral("firefox")));
    ASSERT_TRUE(Settings::contains(SettingsKeys::appCategoryOverrides))
        << "the emptied map stays stored";
    EXPECT_TRUE(storedOverrides().isEmpty());

    // Clearing an id the map never held is no error and leaves the empty map stored.
    AppCategory::clearOverride(QStringLiteral("org.example.None"));
    EXPECT_TRUE(Settings::contains(SettingsKeys::appCategoryOverrides));
    EXPECT_TRUE(storedOverrides().isEmpty());
}
