#pragma once

#include "config/settingkey.h"
#include "config/storedenums.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantMap>

#include <limits>

// Every key of settings.json, each with its type, the value a reader gets
// when the key holds nothing usable, and the bounds of numbers (those of the
// settings panes' controls). Numbers are seconds unless noted.
namespace SettingsKeys
{

inline constexpr double kLargestCount = 9007199254740992.0; // 2^53: every whole double

// Timing and cadence. The engine has always raised the long-break cadence to
// at least 2, so that key clamps; the other lengths fall back to the default.
inline const SettingKey<double> workIntervalSeconds {
    QStringLiteral("workIntervalSeconds"), 1200, SettingBounds {60, 7200}};
inline const SettingKey<double> breakDurationSeconds {
    QStringLiteral("breakDurationSeconds"), 20, SettingBounds {5, 300}};
inline const SettingKey<double> longBreakDurationSeconds {
    QStringLiteral("longBreakDurationSeconds"), 300, SettingBounds {5, 3600}};
inline const SettingKey<qint64> longBreakEvery {
    QStringLiteral("longBreakEvery"), 4, SettingBounds {2, 12, OutOfBounds::clamp}};
inline const SettingKey<double> preBreakWarningLeadSeconds {
    QStringLiteral("preBreakWarningLeadSeconds"), 10, SettingBounds {0, 300}};
inline const SettingKey<bool> debugFastCycle {QStringLiteral("debugFastCycle"), false};

// Enforcement. Quotas: -1 no limit, 0 none, else the count allowed.
inline const SettingKey<EnforcementLevel::Value> enforcementLevel {
    QStringLiteral("enforcementLevel"), EnforcementLevel::balanced};
inline const SettingKey<DoubleEscapeAction::Value> doubleEscapeAction {
    QStringLiteral("doubleEscapeAction"), DoubleEscapeAction::nothing};
inline const SettingKey<bool> showSkipButton {QStringLiteral("showSkipButton"), true};
inline const SettingKey<bool> allowEndBreakEarly {QStringLiteral("allowEndBreakEarly"), true};
inline const SettingKey<double> snoozeDurationSeconds {
    QStringLiteral("snoozeDurationSeconds"), 300, SettingBounds {60, 300}};
inline const SettingKey<qint64> snoozesPerDay {
    QStringLiteral("snoozesPerDay"), -1, SettingBounds {-1, 5}};
inline const SettingKey<qint64> snoozesPerBreak {
    QStringLiteral("snoozesPerBreak"), -1, SettingBounds {-1, 5}};
inline const SettingKey<qint64> advanceSkipsPerDay {
    QStringLiteral("advanceSkipsPerDay"), -1, SettingBounds {-1, 5}};
inline const SettingKey<bool> lockOnBreakStart {QStringLiteral("lockOnBreakStart"), false};

// The per-day counters of snoozes and advance skips: the day start the count
// belongs to, and the count (no day stored means 0).
struct DailyCounterKeys {
    SettingKey<QDateTime> day;
    SettingKey<qint64> count;
};
inline const DailyCounterKeys snoozesPerDayCounter {
    {QStringLiteral("snoozesPerDay.day"), QDateTime()},
    {QStringLiteral("snoozesPerDay.count"), 0, SettingBounds {0, kLargestCount}}};
inline const DailyCounterKeys advanceSkipsPerDayCounter {
    {QStringLiteral("advanceSkipsPerDay.day"), QDateTime()},
    {QStringLiteral("advanceSkipsPerDay.count"), 0, SettingBounds {0, kLargestCount}}};

// Pausing and smart pause.
inline const SettingKey<bool> pauseOnSystemSleep {QStringLiteral("pauseOnSystemSleep"), true};
inline const SettingKey<bool> pauseOnScreenLock {QStringLiteral("pauseOnScreenLock"), true};
inline const SettingKey<bool> pauseOnDisplaySleep {QStringLiteral("pauseOnDisplaySleep"), true};
inline const SettingKey<bool> resumeAutomatically {QStringLiteral("resumeAutomatically"), true};
// Read through IdleMode::current(), which falls back to the legacy switch.
inline const SettingKey<IdleMode::Value> idleMode {QStringLiteral("idleMode"), IdleMode::automatic};
// Legacy, read only: consulted when "idleMode" holds no case name.
inline const SettingKey<bool> pauseOnIdle {QStringLiteral("pauseOnIdle"), true};
inline const SettingKey<double> idleThresholdSeconds {
    QStringLiteral("idleThresholdSeconds"), 60, SettingBounds {15, 1800}};
inline const SettingKey<bool> smartPauseMeetings {QStringLiteral("smartPauseMeetings"), true};
inline const SettingKey<bool> smartPauseVideo {QStringLiteral("smartPauseVideo"), true};
inline const SettingKey<bool> smartPauseScreenSharing {
    QStringLiteral("smartPauseScreenSharing"), true};
inline const SettingKey<bool> smartPauseFocusApps {QStringLiteral("smartPauseFocusApps"), false};

// The smart-pause app lists, as desktop-entry ids. The defaults name each
// app by every id it goes by on Linux: its distribution or vendor package, its
// Flatpak and its snap (<snap>_<app>, the snap's desktop-entry id). Apps
// without a Linux build are left out. Lists are matched ignoring case.
inline const SettingKey<QStringList> meetingAppBundleIDs {QStringLiteral("meetingAppBundleIDs"),
    {QStringLiteral("zoom"), QStringLiteral("us.zoom.Zoom"),
        QStringLiteral("zoom-client_zoom-client"), QStringLiteral("teams"),
        QStringLiteral("teams-for-linux"),
        QStringLiteral("com.github.IsmaelMartinez.teams_for_linux"),
        QStringLiteral("teams-for-linux_teams-for-linux"), QStringLiteral("webex"),
        QStringLiteral("slack"), QStringLiteral("com.slack.Slack"), QStringLiteral("slack_slack"),
        QStringLiteral("discord"), QStringLiteral("com.discordapp.Discord"),
        QStringLiteral("discord_discord"), QStringLiteral("skypeforlinux"),
        QStringLiteral("com.skype.Client"), QStringLiteral("skype_skypeforlinux")}};
inline const SettingKey<QStringList> videoAppBundleIDs {QStringLiteral("videoAppBundleIDs"),
    {QStringLiteral("google-chrome"), QStringLiteral("com.google.Chrome"),
        QStringLiteral("firefox"), QStringLiteral("firefox-esr"),
        QStringLiteral("org.mozilla.firefox"), QStringLiteral("firefox_firefox"),
        QStringLiteral("brave-browser"), QStringLiteral("com.brave.Browser"),
        QStringLiteral("brave_brave"), QStringLiteral("vlc"), QStringLiteral("org.videolan.VLC"),
        QStringLiteral("vlc_vlc"), QStringLiteral("tv.plex.PlexDesktop"),
        QStringLiteral("plex-desktop_plex-desktop")}};
// The desktop's own screen-capture tools.
inline const SettingKey<QStringList> captureAppBundleIDs {QStringLiteral("captureAppBundleIDs"),
    {QStringLiteral("org.gnome.Screenshot"), QStringLiteral("org.kde.spectacle"),
        QStringLiteral("spectacle_spectacle")}};
inline const SettingKey<QStringList> focusAppBundleIDs {QStringLiteral("focusAppBundleIDs"), {}};

// Website statistics: one switch per browser, named by the browser's raw value.
inline SettingKey<bool> websiteStats(const QString &browserRawValue)
{
    return {QStringLiteral("websiteStats.") + browserRawValue, false};
}
// The person's answer to the browser's page-address consent: "granted",
// "denied", or nothing asked yet (empty).
inline SettingKey<QString> websiteStatsConsent(const QString &browserRawValue)
{
    return {QStringLiteral("websiteStatsConsent.") + browserRawValue, QString()};
}

// Notifications, data, appearance and dashboards.
inline const SettingKey<bool> warningHUDEnabled {QStringLiteral("warningHUDEnabled"), true};
inline const SettingKey<bool> soundOnBreakStart {QStringLiteral("soundOnBreakStart"), false};
inline const SettingKey<bool> dailySummaryEnabled {QStringLiteral("dailySummaryEnabled"), true};
// Local hour of the day from which the summary may go out; 24 means never.
// An hour outside 0 to 24 acts as the nearest of the two, as it always has.
inline const SettingKey<qint64> dailySummaryHour {
    QStringLiteral("dailySummaryHour"), 18, SettingBounds {0, 24, OutOfBounds::clamp}};
// Instants; an invalid QDateTime when none is stored.
inline const SettingKey<QDateTime> lastDailySummaryDay {
    QStringLiteral("lastDailySummaryDay"), QDateTime()};
inline const SettingKey<bool> didRequestNotificationAuthorization {
    QStringLiteral("didRequestNotificationAuthorization"), false};
// Days of history kept, 0 keeping everything. Any whole number of days is
// meaningful, so only a negative count falls back to the default.
inline const SettingKey<qint64> historyRetentionDays {
    QStringLiteral("historyRetentionDays"), 365, SettingBounds {0, kLargestCount}};
inline const SettingKey<QDateTime> lastPrunedDayStart {
    QStringLiteral("lastPrunedDayStart"), QDateTime()};
inline const SettingKey<AppAppearance::Value> appearance {
    QStringLiteral("appearance"), AppAppearance::system};
inline const SettingKey<bool> hasCompletedOnboarding {
    QStringLiteral("hasCompletedOnboarding"), false};
// The history store's id of the active task (a positive integer), 0 for none;
// read and written through Settings::activeTaskID().
inline const SettingKey<qint64> activeTaskID {
    QStringLiteral("activeTaskID"), 0, SettingBounds {1, kLargestCount}};
inline const SettingKey<double> dailyScreenTimeTargetSeconds {
    QStringLiteral("dailyScreenTimeTargetSeconds"), 18000, SettingBounds {1, 86400}};
inline const SettingKey<double> longestStretchTargetSeconds {
    QStringLiteral("longestStretchTargetSeconds"), 3600, SettingBounds {1, 86400}};
// App id → category name.
inline const SettingKey<QVariantMap> appCategoryOverrides {
    QStringLiteral("appCategoryOverrides"), {}};

} // namespace SettingsKeys
