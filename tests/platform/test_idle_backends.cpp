#include "dbusmock.h"
#include "platform/linux/dbus-idle/dbusidlesource.h"
#include "platform/linux/x11/x11connection.h"
#include "platform/linux/xss-idle/xscreensaveridlesource.h"
#include "privatebus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace
{
QString templatePath(const char *name)
{
    return QStringLiteral(FARLOOK_TEST_DATA "/engine/") + QLatin1String(name);
}

// Readings are answered in the background: each call returns the latest
// answer and asks again, so a new value shows once its reply has arrived.
bool readsEventually(IdleSource &source, std::optional<double> expected)
{
    QDeadlineTimer deadline(10'000);
    while (!deadline.hasExpired()) {
        if (source.secondsSinceLastInput() == expected)
            return true;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return false;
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
    EXPECT_TRUE(readsEventually(*source, 90.5));

    mutter.control("/org/gnome/Mutter/IdleMonitor/Core", "AddMethod",
        {"org.gnome.Mutter.IdleMonitor", "GetIdletime", "", "t",
            "raise dbus.exceptions.DBusException('gone', name='org.example.Error')"});
    EXPECT_TRUE(readsEventually(*source, std::nullopt));
}

// Nor does it pass an old answer off as new: the idle monitor bounds the idle
// time by a reading plus its age, so the age counts from when the answered
// request was sent.
TEST(DBusIdleSource, AReadingNeverWaitsForTheService)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    DBusMock mutter(bus, DBusMock::Role::SessionBus, templatePath("mutter_idle_monitor.py"),
        "org.gnome.Mutter.IdleMonitor");
    ASSERT_TRUE(mutter.isReady());
    auto source = DBusIdleSource::create(bus.connect("idle"));
    ASSERT_TRUE(source);
    QThread::msleep(300);
    const double firstAge = source->readingAgeSeconds();
    EXPECT_GE(firstAge, 0.3) << "the first answer was asked for at creation";

    mutter.control("/org/gnome/Mutter/IdleMonitor/Core", "AddMethod",
        {"org.gnome.Mutter.IdleMonitor", "GetIdletime", "", "t", "ret = 7000"});
    // Without a turn of the event loop no reply can be taken in: a reading
    // that waited for the service would already see the new value.
    for (int tick = 0; tick < 3; ++tick)
        EXPECT_EQ(source->secondsSinceLastInput(), 4.2) << "tick " << tick;
    EXPECT_GE(source->readingAgeSeconds(), firstAge) << "still the first answer";
    EXPECT_TRUE(readsEventually(*source, 7.0));
    EXPECT_LT(source->readingAgeSeconds(), firstAge) << "a newer answer is younger";
}

// GNOME Shell busy starting on a loaded machine: its first answer comes
// after the creation's short wait, and it is the source all the same.
TEST(DBusIdleSource, AServiceThatAnswersLateIsStillTheSource)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    DBusMock mutter(bus, DBusMock::Role::SessionBus, templatePath("mutter_idle_monitor.py"),
        "org.gnome.Mutter.IdleMonitor");
    ASSERT_TRUE(mutter.isReady());
    mutter.control("/org/gnome/Mutter/IdleMonitor/Core", "AddMethod",
        {"org.gnome.Mutter.IdleMonitor", "GetIdletime", "", "t",
            "calls = getattr(self, 'idle_calls', 0)\n"
            "self.idle_calls = calls + 1\n"
            "if calls == 0: __import__('time').sleep(1)\n"
            "ret = 3000"});

    auto source = DBusIdleSource::create(bus.connect("idle"));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->service(), DBusIdleSource::Service::mutterIdleMonitor);
    EXPECT_TRUE(readsEventually(*source, 3.0));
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
    X11Connection x;
    auto source = XScreenSaverIdleSource::create(x);
    ASSERT_TRUE(source) << "DISPLAY=" << qgetenv("DISPLAY").constData();
    const std::optional<double> first = source->secondsSinceLastInput();
    ASSERT_TRUE(first.has_value());
    EXPECT_GE(*first, 0.0);
    EXPECT_LT(*first, 600.0) << "a fresh server has seen no input since it started";
}
