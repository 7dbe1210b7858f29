#include "dbusmock.h"
#include "platform/linux/dbus-idle/dbusidlesource.h"
#include "platform/linux/xss-idle/xscreensaveridlesource.h"
#include "privatebus.h"

#include <gtest/gtest.h>

namespace
{
QString templatePath(const char *name)
{
    return QStringLiteral(FARLOOK_TEST_DATA "/engine/") + QLatin1String(name);
}
} // namespace

TEST(DBusIdleSource, ReadsMutterIdleMonitorInMilliseconds)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    DBusMock mutter(bus, DBusMock::Role::SessionBus, templatePath("mutter_idle_monitor.py"),
        "org.gnome.Mutter.IdleMonitor");
    ASSERT_TRUE(mutter.isReady());

    auto source = DBusIdleSource::create(bus.connect("idle"));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->service(), DBusIdleSource::Service::mutterIdleMonitor);
    EXPECT_EQ(source->secondsSinceLastInput(), 4.2);

    mutter.control("/org/gnome/Mutter/IdleMonitor/Core", "AddMethod",
        {"org.gnome.Mutter.IdleMonitor", "GetIdletime", "", "t", "ret = 90500"});
    EXPECT_EQ(source->secondsSinceLastInput(), 90.5);

    mutter.control("/org/gnome/Mutter/IdleMonitor/Core", "AddMethod",
        {"org.gnome.Mutter.IdleMonitor", "GetIdletime", "", "t",
            "raise dbus.exceptions.DBusException('gone', name='org.example.Error')"});
    EXPECT_FALSE(source->secondsSinceLastInput().has_value());
}

TEST(DBusIdleSource, FallsBackToTheScreenSaverService)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    DBusMock saver(bus, DBusMock::Role::SessionBus, templatePath("freedesktop_screensaver.py"),
        "org.freedesktop.ScreenSaver");
    ASSERT_TRUE(saver.isReady());

    auto source = DBusIdleSource::create(bus.connect("idle"));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->service(), DBusIdleSource::Service::freedesktopScreenSaver);
    EXPECT_EQ(source->secondsSinceLastInput(), 61.0);
}

TEST(DBusIdleSource, NoServiceGivesNoSource)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    EXPECT_FALSE(DBusIdleSource::create(bus.connect("idle")));
}

// Runs under tests/support/with-xvfb.sh, which sets DISPLAY.
TEST(XScreenSaverIdleSource, ReadsTheServersIdleTime)
{
    auto source = XScreenSaverIdleSource::create();
    ASSERT_TRUE(source) << "DISPLAY=" << qgetenv("DISPLAY").constData();
    const std::optional<double> first = source->secondsSinceLastInput();
    ASSERT_TRUE(first.has_value());
    EXPECT_GE(*first, 0.0);
    EXPECT_LT(*first, 600.0) << "a fresh server has seen no input since it started";
}

TEST(XScreenSaverIdleSource, NoDisplayGivesNoSource)
{
    EXPECT_FALSE(XScreenSaverIdleSource::create(":65000"));
}
