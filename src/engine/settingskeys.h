#pragma once

#include <QString>

// Every key of settings.json, with the value a reader assumes when the key
// holds nothing. Readers and writers everywhere use these names and these
// defaults; the stored enumerations and app lists have their own types
// (storedenums.h, smartpausekind.h, cadencepreset.h).
namespace SettingsKeys
{

// Timing and cadence (seconds unless noted).
inline const QString workIntervalSeconds = QStringLiteral("workIntervalSeconds"); // 1200
inline const QString breakDurationSeconds = QStringLiteral("breakDurationSeconds"); // 20
inline const QString longBreakDurationSeconds = QStringLiteral("longBreakDurationSeconds"); // 300
inline const QString longBreakEvery = QStringLiteral("longBreakEvery"); // int, 4
inline const QString preBreakWarningLeadSeconds
    = QStringLiteral("preBreakWarningLeadSeconds"); // 10
inline const QString debugFastCycle = QStringLiteral("debugFastCycle"); // false

// Enforcement.
inline const QString enforcementLevel = QStringLiteral("enforcementLevel"); // "balanced"
inline const QString doubleEscapeAction = QStringLiteral("doubleEscapeAction"); // "nothing"
inline const QString showSkipButton = QStringLiteral("showSkipButton"); // true
inline const QString allowEndBreakEarly = QStringLiteral("allowEndBreakEarly"); // true
inline const QString snoozeDurationSeconds = QStringLiteral("snoozeDurationSeconds"); // 300
inline const QString snoozesPerDay = QStringLiteral("snoozesPerDay"); // int quota, -1
inline const QString snoozesPerBreak = QStringLiteral("snoozesPerBreak"); // int quota, -1
inline const QString advanceSkipsPerDay = QStringLiteral("advanceSkipsPerDay"); // int quota, -1
inline const QString lockOnBreakStart = QStringLiteral("lockOnBreakStart"); // false

// Pausing and smart pause.
inline const QString pauseOnSystemSleep = QStringLiteral("pauseOnSystemSleep"); // true
inline const QString pauseOnScreenLock = QStringLiteral("pauseOnScreenLock"); // true
inline const QString pauseOnDisplaySleep = QStringLiteral("pauseOnDisplaySleep"); // true
inline const QString resumeAutomatically = QStringLiteral("resumeAutomatically"); // true
inline const QString idleMode = QStringLiteral("idleMode"); // "automatic"
inline const QString pauseOnIdle = QStringLiteral("pauseOnIdle"); // legacy bool, read only
inline const QString idleThresholdSeconds = QStringLiteral("idleThresholdSeconds"); // 60
inline const QString smartPauseMeetings = QStringLiteral("smartPauseMeetings"); // true
inline const QString smartPauseVideo = QStringLiteral("smartPauseVideo"); // true
inline const QString smartPauseScreenSharing = QStringLiteral("smartPauseScreenSharing"); // true
inline const QString smartPauseFocusApps = QStringLiteral("smartPauseFocusApps"); // false
inline const QString meetingAppBundleIDs = QStringLiteral("meetingAppBundleIDs"); // built-in list
inline const QString videoAppBundleIDs = QStringLiteral("videoAppBundleIDs"); // built-in list
inline const QString captureAppBundleIDs = QStringLiteral("captureAppBundleIDs"); // built-in list
inline const QString focusAppBundleIDs = QStringLiteral("focusAppBundleIDs"); // empty

// Website statistics: one bool per browser, this prefix + the browser's raw value (false).
inline const QString websiteStatsPrefix = QStringLiteral("websiteStats.");

// Notifications, data, appearance and dashboards.
inline const QString warningHUDEnabled = QStringLiteral("warningHUDEnabled"); // true
inline const QString soundOnBreakStart = QStringLiteral("soundOnBreakStart"); // false
inline const QString dailySummaryEnabled = QStringLiteral("dailySummaryEnabled"); // true
inline const QString dailySummaryHour = QStringLiteral("dailySummaryHour"); // int, 18
inline const QString lastDailySummaryDay = QStringLiteral("lastDailySummaryDay"); // instant, none
inline const QString didRequestNotificationAuthorization
    = QStringLiteral("didRequestNotificationAuthorization"); // false
inline const QString historyRetentionDays = QStringLiteral("historyRetentionDays"); // int, 365
inline const QString lastPrunedDayStart = QStringLiteral("lastPrunedDayStart"); // instant, none
inline const QString appearance = QStringLiteral("appearance"); // "system"
inline const QString hasCompletedOnboarding = QStringLiteral("hasCompletedOnboarding"); // false
inline const QString activeTaskID = QStringLiteral("activeTaskID"); // none
inline const QString dailyScreenTimeTargetSeconds
    = QStringLiteral("dailyScreenTimeTargetSeconds"); // 18000
inline const QString longestStretchTargetSeconds
    = QStringLiteral("longestStretchTargetSeconds"); // 3600
inline const QString appCategoryOverrides
    = QStringLiteral("appCategoryOverrides"); // map app id → category name, empty

} // namespace SettingsKeys

// The values readers assume for absent keys.
namespace SettingsDefaults
{

inline constexpr double workIntervalSeconds = 1200;
inline constexpr double breakDurationSeconds = 20;
inline constexpr double longBreakDurationSeconds = 300;
inline constexpr qint64 longBreakEvery = 4;
inline constexpr double preBreakWarningLeadSeconds = 10;
inline constexpr bool debugFastCycle = false;
inline constexpr bool showSkipButton = true;
inline constexpr bool allowEndBreakEarly = true;
inline constexpr double snoozeDurationSeconds = 300;
inline constexpr qint64 snoozesPerDay = -1;
inline constexpr qint64 snoozesPerBreak = -1;
inline constexpr qint64 advanceSkipsPerDay = -1;
inline constexpr bool lockOnBreakStart = false;
inline constexpr bool pauseOnSystemSleep = true;
inline constexpr bool pauseOnScreenLock = true;
inline constexpr bool pauseOnDisplaySleep = true;
inline constexpr bool resumeAutomatically = true;
inline constexpr double idleThresholdSeconds = 60;
inline constexpr bool smartPauseMeetings = true;
inline constexpr bool smartPauseVideo = true;
inline constexpr bool smartPauseScreenSharing = true;
inline constexpr bool smartPauseFocusApps = false;
inline constexpr bool websiteStats = false;
inline constexpr bool warningHUDEnabled = true;
inline constexpr bool soundOnBreakStart = false;
inline constexpr bool dailySummaryEnabled = true;
inline constexpr qint64 dailySummaryHour = 18;
inline constexpr bool didRequestNotificationAuthorization = false;
inline constexpr qint64 historyRetentionDays = 365;
inline constexpr bool hasCompletedOnboarding = false;
inline constexpr double dailyScreenTimeTargetSeconds = 18000;
inline constexpr double longestStretchTargetSeconds = 3600;

} // namespace SettingsDefaults
