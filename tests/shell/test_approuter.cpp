/*
 * Checks AppRouter's starting tab and pane, that its setters announce only real changes, that raw
 * text converts both ways only on an exact match, and that unknown raw text is ignored.
 */
#include "shell/approuter.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(AppRouter, StartsOnScreenTimeAndTimingWithNoRequest)
{
    AppRouter router;
    EXPECT_EQ(router.mainTab(), AppRouter::MainTab::screenTime);
    EXPECT_EQ(router.settingsPane(), AppRouter::SettingsPane::timing);
    EXPECT_FALSE(router.pendingUsageDetail().has_value());
    EXPECT_EQ(router.pendingUsageDetailRawValue(), QString());
}

TEST(AppRouter, WritingTheHeldValueNotifiesNothing)
{
    AppRouter router;
    QSignalSpy tab(&router, &AppRouter::mainTabChanged);
    QSignalSpy pane(&router, &AppRouter::settingsPaneChanged);
    QSignalSpy detail(&router, &AppRouter::pendingUsageDetailChanged);

    router.setMainTab(AppRouter::MainTab::screenTime);
    router.setSettingsPane(AppRouter::SettingsPane::timing);
    router.setPendingUsageDetail(std::nullopt);
    EXPECT_EQ(tab.count() + pane.count() + detail.count(), 0);

    // Repeating the same raw text counts once: the second write holds the current value, so the
    // tab spy ends at 1.
    router.setMainTabRawValue(QStringLiteral("tasks"));
    router.setMainTabRawValue(QStringLiteral("tasks"));
    // The detail spy ends at 2: the raw text sets apps, the typed setter repeats it silently, and
    // empty raw text clears it back to no request.
    router.setPendingUsageDetailRawValue(QStringLiteral("apps"));
    router.setPendingUsageDetail(UsageSource::apps);
    router.setPendingUsageDetailRawValue(QString());
    EXPECT_EQ(tab.count(), 1);
    EXPECT_EQ(detail.count(), 2);
    EXPECT_EQ(router.mainTab(), AppRouter::MainTab::tasks);
    EXPECT_FALSE(router.pendingUsageDetail().has_value());
}

TEST(AppRouter, RawValuesRoundTripAndUnknownTextYieldsNothing)
{
    const QStringList panes {"timing", "enforcement", "smartPause", "pausing", "websiteStats",
        "notifications", "appearance", "about"};
    for (const QString &text : panes) {
        const auto pane = AppRouter::settingsPaneFromRawValue(text);
        ASSERT_TRUE(pane.has_value()) << text.toStdString();
        EXPECT_EQ(AppRouter::rawValue(*pane), text);
    }
    // The main tab names round-trip the same way as the panes.
    for (const char *text : {"screenTime", "breaks", "tasks"})
        EXPECT_EQ(AppRouter::rawValue(*AppRouter::mainTabFromRawValue(QString::fromLatin1(text))),
            QString::fromLatin1(text));

    struct Row {
        const char *text;
    };
    // Each row differs from a known value only by case, emptiness or a trailing space, so matching
    // is exact.
    for (const Row row : {Row {"Timing"}, Row {""}, Row {"screentime"}, Row {"apps "}}) {
        EXPECT_FALSE(AppRouter::settingsPaneFromRawValue(row.text)) << row.text;
        EXPECT_FALSE(AppRouter::mainTabFromRawValue(row.text)) << row.text;
        EXPECT_FALSE(UsageSources::fromRawValue(row.text)) << row.text;
    }
}

TEST(AppRouter, UnknownRawValueFromQmlKeepsTheCurrentTab)
{
    AppRouter router;
    router.setMainTabRawValue(QStringLiteral("breaks"));
    QSignalSpy tab(&router, &AppRouter::mainTabChanged);
    // Wrong case counts as unknown text: the tab stays on breaks and nothing is announced.
    router.setMainTabRawValue(QStringLiteral("Breaks"));
    router.setSettingsPaneRawValue(QStringLiteral("nope"));
    EXPECT_EQ(router.mainTab(), AppRouter::MainTab::breaks);
    EXPECT_EQ(tab.count(), 0);
}
