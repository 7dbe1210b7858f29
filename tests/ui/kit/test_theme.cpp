// Theme and PortalColorScheme against a mocked desktop portal on a private session
// bus (python3-dbusmock with the portal_settings template), with a QGuiApplication so
// the palette fallback is real.
#include "config/settings.h"
#include "config/settingskeys.h"
#include "config/storedenums.h"
#include "dbusmock.h"
#include "privatebus.h"
#include "tempsettings.h"
#include "ui/kit/portalcolorscheme.h"
#include "ui/kit/theme.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace
{

using Scheme = PortalColorScheme::Scheme;

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString schemeKey = QStringLiteral("color-scheme");

void setWindowColour(const QColor &colour)
{
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, colour);
    QGuiApplication::setPalette(palette);
    QCoreApplication::processEvents();
}

// A private bus, optionally with the mocked portal on it.
class PortalPeer
{
public:
    explicit PortalPeer(bool withPortal)
    {
        if (withPortal)
            m_mock = std::make_unique<DBusMock>(m_bus, DBusMock::Role::SessionBus,
                QStringLiteral(FARLOOK_PORTAL_TEMPLATE), portalService);
    }

    bool isReady() const { return m_bus.isValid() && (!m_mock || m_mock->isReady()); }
    QDBusConnection connect() const { return m_bus.connect(QStringLiteral("theme-test")); }

    // Stores a value in the portal, which announces it with SettingChanged.
    void store(const QString &nameSpace, const QString &key, const QVariant &value) const
    {
        const QDBusMessage reply = m_mock->control(portalPath, QStringLiteral("SetSetting"),
            {nameSpace, key, QVariant::fromValue(QDBusVariant(value))});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
    void storeScheme(const QVariant &value) const { store(appearanceNamespace, schemeKey, value); }

    // Everything the portal (or the bus, without one) sent to `connection` before now
    // has been handled: a peer answers in order, and replies and signals reach the GUI
    // thread as posted events.
    void roundTrip(const QDBusConnection &connection) const
    {
        const QString peer = m_mock ? portalService : QStringLiteral("org.freedesktop.DBus");
        const QString path = m_mock ? portalPath : QStringLiteral("/org/freedesktop/DBus");
        connection.call(QDBusMessage::createMethodCall(
            peer, path, QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
        QCoreApplication::processEvents();
    }

private:
    PrivateBus m_bus;
    std::unique_ptr<DBusMock> m_mock;
};

struct StartRow {
    const char *name;
    bool withPortal;
    std::optional<QVariant> stored;
    Scheme expected;
};

class PortalColorSchemeStart : public ::testing::TestWithParam<StartRow>
{
};

TEST_P(PortalColorSchemeStart, ReadsTheStoredScheme)
{
    const StartRow &row = GetParam();
    PortalPeer portal(row.withPortal);
    ASSERT_TRUE(portal.isReady());
    if (row.stored)
        portal.storeScheme(*row.stored);
    const QDBusConnection connection = portal.connect();
    PortalColorScheme scheme(connection);
    portal.roundTrip(connection);
    EXPECT_EQ(scheme.scheme(), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, PortalColorSchemeStart,
    ::testing::Values(StartRow {"preferDark", true, QVariant(1u), Scheme::PreferDark},
        StartRow {"preferLight", true, QVariant(2u), Scheme::PreferLight},
        StartRow {"noPreference", true, QVariant(0u), Scheme::NoPreference},
        StartRow {"signedInteger", true, QVariant(1), Scheme::PreferDark},
        StartRow {"unknownNumber", true, QVariant(7u), Scheme::NoPreference},
        StartRow {"text", true, QVariant(QStringLiteral("1")), Scheme::NoPreference},
        StartRow {"keyNotStored", true, std::nullopt, Scheme::NoPreference},
        StartRow {"noPortalOnTheBus", false, std::nullopt, Scheme::NoPreference}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PortalColorScheme, WithoutABusStaysWithoutPreference)
{
    PortalColorScheme scheme(QDBusConnection(QStringLiteral("never-connected")));
    EXPECT_EQ(scheme.scheme(), Scheme::NoPreference);
}

TEST(PortalColorScheme, FollowsTheAppearanceSettingOnly)
{
    PortalPeer portal(true);
    ASSERT_TRUE(portal.isReady());
    portal.storeScheme(2u);
    const QDBusConnection connection = portal.connect();
    PortalColorScheme scheme(connection);
    portal.roundTrip(connection);
    ASSERT_EQ(scheme.scheme(), Scheme::PreferLight);
    QSignalSpy changed(&scheme, &PortalColorScheme::schemeChanged);

    portal.storeScheme(1u);
    portal.roundTrip(connection);
    EXPECT_EQ(scheme.scheme(), Scheme::PreferDark);
    EXPECT_EQ(changed.count(), 1);

    // Other keys and namespaces of the portal's settings leave the scheme alone.
    portal.store(appearanceNamespace, QStringLiteral("accent-color"), 2u);
    portal.store(QStringLiteral("org.gnome.desktop.interface"), schemeKey, 2u);
    portal.roundTrip(connection);
    EXPECT_EQ(scheme.scheme(), Scheme::PreferDark);
    EXPECT_EQ(changed.count(), 1);

    // A value of the wrong type reads as no preference rather than keeping a stale one.
    portal.storeScheme(QStringLiteral("dark"));
    portal.roundTrip(connection);
    EXPECT_EQ(scheme.scheme(), Scheme::NoPreference);
    EXPECT_EQ(changed.count(), 2);
}

TEST(PortalColorScheme, IgnoresTheSignalFromAnotherPeer)
{
    PortalPeer portal(true);
    ASSERT_TRUE(portal.isReady());
    portal.storeScheme(2u);
    const QDBusConnection connection = portal.connect();
    PortalColorScheme scheme(connection);
    portal.roundTrip(connection);

    QDBusConnection impostor = portal.connect();
    QDBusMessage forged = QDBusMessage::createSignal(
        portalPath, settingsInterface, QStringLiteral("SettingChanged"));
    forged << appearanceNamespace << schemeKey << QVariant::fromValue(QDBusVariant(1u));
    ASSERT_TRUE(impostor.send(forged));
    impostor.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus.Peer"),
        QStringLiteral("Ping")));
    portal.roundTrip(connection);
    EXPECT_EQ(scheme.scheme(), Scheme::PreferLight);
}

struct ThemeRow {
    const char *name;
    QString appearance;
    std::optional<uint> portalScheme;
    QColor windowColour;
    QString appliedAppearance;
    bool dark;
};

class ThemeDecision : public ::testing::TestWithParam<ThemeRow>
{
};

TEST_P(ThemeDecision, ChoosesTheAppearance)
{
    const ThemeRow &row = GetParam();
    setWindowColour(row.windowColour);
    PortalPeer portal(true);
    ASSERT_TRUE(portal.isReady());
    if (row.portalScheme)
        portal.storeScheme(*row.portalScheme);
    const QDBusConnection connection = portal.connect();
    Theme theme(new PortalColorScheme(connection));
    portal.roundTrip(connection);
    theme.setAppearance(row.appearance);
    EXPECT_EQ(theme.appearance(), row.appliedAppearance);
    EXPECT_EQ(theme.isDark(), row.dark);
}

const QColor lightWindow(0xef, 0xef, 0xef);
const QColor darkWindow(0x2a, 0x2e, 0x32);

INSTANTIATE_TEST_SUITE_P(Rows, ThemeDecision,
    ::testing::Values(ThemeRow {"lightOverDarkDesktop", "light", 1u, darkWindow, "light", false},
        ThemeRow {"darkOverLightDesktop", "dark", 2u, lightWindow, "dark", true},
        ThemeRow {"systemPrefersDark", "system", 1u, lightWindow, "system", true},
        ThemeRow {"systemPrefersLightOverDarkPalette", "system", 2u, darkWindow, "system", false},
        ThemeRow {"noPreferenceDarkPalette", "system", 0u, darkWindow, "system", true},
        ThemeRow {"noKeyLightPalette", "system", std::nullopt, lightWindow, "system", false},
        ThemeRow {"unknownTextReadsAsSystem", "Dark", 1u, lightWindow, "system", true},
        ThemeRow {"emptyTextReadsAsSystem", "", std::nullopt, darkWindow, "system", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Theme, FollowsTheDesktopLiveOnlyForSystem)
{
    setWindowColour(lightWindow);
    PortalPeer portal(true);
    ASSERT_TRUE(portal.isReady());
    portal.storeScheme(2u);
    const QDBusConnection connection = portal.connect();
    Theme theme(new PortalColorScheme(connection));
    portal.roundTrip(connection);
    ASSERT_FALSE(theme.isDark());
    QSignalSpy darkChanged(&theme, &Theme::darkChanged);

    portal.storeScheme(1u);
    portal.roundTrip(connection);
    EXPECT_TRUE(theme.isDark());
    EXPECT_EQ(darkChanged.count(), 1);

    // No preference: the palette decides, and a palette change is followed too.
    portal.storeScheme(0u);
    portal.roundTrip(connection);
    EXPECT_FALSE(theme.isDark());
    setWindowColour(darkWindow);
    EXPECT_TRUE(theme.isDark());
    EXPECT_EQ(darkChanged.count(), 3);

    theme.setAppearance(QStringLiteral("light"));
    portal.storeScheme(1u);
    portal.roundTrip(connection);
    EXPECT_FALSE(theme.isDark());
    setWindowColour(lightWindow);
}

TEST(Theme, FollowsTheStoredAppearanceSetting)
{
    TempSettings settings;
    setWindowColour(lightWindow);
    AppAppearance::store(AppAppearance::dark);
    Theme theme(nullptr);
    theme.followSettings();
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
    Settings::setRawValue(QStringLiteral("hasCompletedOnboarding"), true);
    EXPECT_EQ(appearanceChanged.count(), 4);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
