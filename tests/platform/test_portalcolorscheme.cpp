// PortalColorScheme against a mocked desktop portal on a private session bus
// (python3-dbusmock with the portal_settings template).
#include "dbusmock.h"
#include "platform/linux/portal-appearance/portalcolorscheme.h"
#include "privatebus.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace
{

using Scheme = ColorSchemeSource::Scheme;

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString schemeKey = QStringLiteral("color-scheme");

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
    QDBusConnection connect() const { return m_bus.connect(QStringLiteral("portal-test")); }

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
    // thread as posted events in the order they came, so once the answer to a ping
    // sent now has been handled here, so has all that came before it. On a busy
    // machine that takes more than one pass of the event loop.
    void roundTrip(const QDBusConnection &connection) const
    {
        const QString peer = m_mock ? portalService : QStringLiteral("org.freedesktop.DBus");
        const QString path = m_mock ? portalPath : QStringLiteral("/org/freedesktop/DBus");
        QDBusPendingCallWatcher ping(connection.asyncCall(QDBusMessage::createMethodCall(
            peer, path, QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"))));
        bool answered = false;
        QObject::connect(
            &ping, &QDBusPendingCallWatcher::finished, [&answered] { answered = true; });
        EXPECT_TRUE(QTest::qWaitFor([&answered] { return answered; }, 10000))
            << "no answer to a ping";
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

} // namespace
