// ThemeBinding: the stored appearance and the desktop's scheme reach the Theme,
// live, whoever writes the setting.
#include "app/themebinding.h"
#include "config/settings.h"
#include "config/settingskeys.h"
#include "config/storedenums.h"
#include "platform/fake/fakecolorschemesource.h"
#include "tempsettings.h"
#include "ui/kit/theme.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace
{

using Scheme = ColorSchemeSource::Scheme;

void setWindowColour(const QColor &colour)
{
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, colour);
    QGuiApplication::setPalette(palette);
    QCoreApplication::processEvents();
}

TEST(ThemeBinding, FollowsTheStoredAppearanceSetting)
{
    TempSettings settings;
    setWindowColour(QColor(0xef, 0xef, 0xef));
    AppAppearance::store(AppAppearance::dark);
    Theme theme(nullptr);
    ThemeBinding binding(theme, nullptr);
    EXPECT_EQ(theme.appearance(), QStringLiteral("dark"));
    EXPECT_TRUE(theme.isDark());

    QSignalSpy appearanceChanged(&theme, &Theme::appearanceChanged);
    AppAppearance::store(AppAppearance::light);
    EXPECT_EQ(theme.appearance(), QStringLiteral("light"));
    EXPECT_FALSE(theme.isDark());

    // Hand-edited text naming no case, or a removed key, reads as the default.
    Settings::setRawValue(SettingsKeys::appearance, QStringLiteral("Dark"));
    EXPECT_EQ(theme.appearance(), QStringLiteral("system"));
    AppAppearance::store(AppAppearance::dark);
    Settings::remove(SettingsKeys::appearance);
    EXPECT_EQ(theme.appearance(), QStringLiteral("system"));
    EXPECT_EQ(appearanceChanged.count(), 4);

    // Another key's write changes nothing.
    Settings::setValue(SettingsKeys::hasCompletedOnboarding, true);
    EXPECT_EQ(appearanceChanged.count(), 4);
}

TEST(ThemeBinding, PushesTheDesktopSchemeLive)
{
    TempSettings settings; // no stored appearance: "system"
    setWindowColour(QColor(0xef, 0xef, 0xef));
    FakeColorSchemeSource desktop;
    desktop.setScheme(Scheme::PreferDark);
    Theme theme(nullptr);
    ThemeBinding binding(theme, &desktop);
    EXPECT_TRUE(theme.isDark());

    desktop.setScheme(Scheme::PreferLight);
    EXPECT_FALSE(theme.isDark());
    setWindowColour(QColor(0x2a, 0x2e, 0x32));
    EXPECT_FALSE(theme.isDark()); // a stated preference wins over the palette
    desktop.setScheme(Scheme::NoPreference);
    EXPECT_TRUE(theme.isDark());
    setWindowColour(QColor(0xef, 0xef, 0xef));
}

} // namespace
