/*
 * Checks that SettingsProperties emits a key's change signal whenever that key is written,
 * removed, or set through the property's own setter, and never when another key changes. It also
 * checks that its getters apply the same bounds and defaults as Settings::value. Each test builds
 * its TempSettings before the properties object.
 */
#include "config/settings.h"
#include "config/settingskeys.h"
#include "config/settingsproperties.h"
#include "support/tempsettings.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

// A view bound to a property redraws when its key changes, whoever writes it,
// and only then.
TEST(SettingsProperties, NotifyWhenTheirKeyChangesWhoeverWrites)
{
    TempSettings temp;
    SettingsProperties properties;
    QSignalSpy work(&properties, &SettingsProperties::workIntervalSecondsChanged);
    QSignalSpy onboarding(&properties, &SettingsProperties::hasCompletedOnboardingChanged);

    Settings::setValue(SettingsKeys::workIntervalSeconds, 900);
    EXPECT_EQ(work.count(), 1);
    EXPECT_EQ(properties.workIntervalSeconds(), 900);
    EXPECT_EQ(onboarding.count(), 0);

    Settings::setValue(SettingsKeys::breakDurationSeconds, 30);
    EXPECT_EQ(work.count(), 1) << "another key does not notify";

    // The property setter writes through to Settings, so the stored value and the signal both
    // change.
    properties.setHasCompletedOnboarding(true);
    EXPECT_EQ(onboarding.count(), 1);
    EXPECT_TRUE(Settings::value(SettingsKeys::hasCompletedOnboarding));

    // Removing a key counts as a change: the second signal fires and the getter falls back to the
    // default.
    Settings::remove(SettingsKeys::workIntervalSeconds);
    EXPECT_EQ(work.count(), 2);
    EXPECT_EQ(properties.workIntervalSeconds(), SettingsKeys::workIntervalSeconds.defaultValue);
}

TEST(SettingsProperties, ReadThroughTheKeysBounds)
{
    TempSettings temp;
    SettingsProperties properties;
    Settings::setRawValue(SettingsKeys::longBreakEvery, 40);
    Settings::setRawValue(SettingsKeys::workIntervalSeconds, QStringLiteral("20 min"));
    // 40 is above the clamp bound 12; "20 min" is not a number, so the key's default applies,
    // which this test expects to be 1200.
    EXPECT_EQ(properties.longBreakEvery(), 12);
    EXPECT_EQ(properties.workIntervalSeconds(), 1200);
}
