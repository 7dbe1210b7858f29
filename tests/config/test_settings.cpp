/*
 * Tests Settings, a store of keyed values kept in a JSON file, together with DailyCounter, which
 * keeps a per-day count in two keys. Each test gets a TempSettings; values are set in memory,
 * written with sync and read back through useFile, so reopen proves a value survives JSON. Typed
 * SettingKey reads convert or fall back to the key's default, and every write and removal emits
 * valueChanged. A sync also reads hand edits made to the file and announces only the keys that
 * changed. An unreadable file is copied aside as settings.json.corrupt-* and reads as empty.
 */
#include "config/dailycounter.h"
#include "config/jsonsettingsformat.h"
#include "config/settings.h"
#include "config/settingskeys.h"
#include "support/filebytes.h"
#include "support/qtprinters.h"
#include "support/tempsettings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace
{

// Reopens the file, so a value has gone through JSON and back.
void reopen(const TempSettings &temp)
{
    // Sync first so the values set in memory are on disk before useFile reads the file back.
    Settings::sync();
    Settings::useFile(temp.path());
}

} // namespace

struct ReaderCase {
    const char *name;
    QByteArray json; // the stored value, or empty for absent
    bool boolResult;
    double doubleResult;
    qint64 intResult;
};

class TypedReaders : public ::testing::TestWithParam<ReaderCase>
{
};

// Defaults are true / 7.5 / -1, so a result equal to them shows the default
// applied. Booleans convert as a settings store converts them; a number key
// holding anything but a number reads as its default.
TEST_P(TypedReaders, BoolsConvertNumbersFallBack)
{
    TempSettings temp;
    const ReaderCase &row = GetParam();
    // An empty json leaves the file unwritten, so the key is absent and all three reads give their
    // defaults.
    if (!row.json.isEmpty())
        writeFile(temp.path(), "{\"k\": " + row.json + "}");
    Settings::useFile(temp.path());
    // One stored value is read as three types. For fraction, 2.75 gives bool true, double 2.75 and
    // qint64 2; for zero, every type reads its zero value rather than its default.
    EXPECT_EQ(Settings::value(SettingKey<bool> {"k", true}), row.boolResult);
    EXPECT_EQ(Settings::value(SettingKey<double> {"k", 7.5}), row.doubleResult);
    EXPECT_EQ(Settings::value(SettingKey<qint64> {"k", -1}), row.intResult);
}

// Text converts only to bool: "true" and "12.5" read as true and other text as false. Number reads
// of any text, list, map or null give 7.5 and -1.
INSTANTIATE_TEST_SUITE_P(Settings, TypedReaders,
    ::testing::Values(ReaderCase {"absent", "", true, 7.5, -1},
        ReaderCase {"zero", "0", false, 0, 0}, ReaderCase {"false", "false", false, 7.5, -1},
        ReaderCase {"true", "true", true, 7.5, -1}, ReaderCase {"fraction", "2.75", true, 2.75, 2},
        ReaderCase {"negative", "-3", true, -3, -3},
        ReaderCase {"boolAsText", "\"true\"", true, 7.5, -1},
        ReaderCase {"numberAsText", "\"12.5\"", true, 7.5, -1},
        ReaderCase {"otherText", "\"soon\"", false, 7.5, -1},
        ReaderCase {"instant", "\"2026-05-01T22:00:00.000Z\"", false, 7.5, -1},
        ReaderCase {"list", "[1]", false, 7.5, -1},
        ReaderCase {"map", "{\"a\": 1}", false, 7.5, -1},
        ReaderCase {"null", "null", false, 7.5, -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Settings, ValuesRoundTripThroughTheFile)
{
    TempSettings temp;
    // Stored as UTC text with milliseconds, which the last check of the file compares exactly.
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(1'777'000'000'123, Qt::UTC);
    Settings::setRawValue("emptyList", QStringList());
    Settings::setRawValue("oneItem", QStringList {"zoom"});
    Settings::setRawValue("map", QVariantMap {{"code", "Development"}});
    Settings::setRawValue("boolAsText", QStringLiteral("true"));
    Settings::setRawValue("flag", false);
    Settings::setRawValue("seconds", 1200.5);
    Settings::setRawValue("count", QVariant::fromValue<qint64>(3));
    Settings::setRawValue("when", instant);
    reopen(temp);

    const QStringList fallbackList {"fallback"};
    // A stored empty list reads as empty, not as the fallback, so absent and empty stay apart.
    EXPECT_EQ(Settings::value(SettingKey<QStringList> {"emptyList", fallbackList}), QStringList());
    EXPECT_EQ(Settings::value(SettingKey<QStringList> {"oneItem", {}}), QStringList {"zoom"});
    EXPECT_EQ(Settings::value(SettingKey<QVariantMap> {"map", {}}),
        (QVariantMap {{"code", "Development"}}));
    EXPECT_EQ(Settings::value(SettingKey<QString> {"boolAsText", {}}), QStringLiteral("true"));
    EXPECT_TRUE(Settings::value(SettingKey<bool> {"boolAsText", false}));
    EXPECT_FALSE(Settings::value(SettingKey<bool> {"flag", true}));
    EXPECT_EQ(Settings::value(SettingKey<double> {"seconds", 0}), 1200.5);
    EXPECT_EQ(Settings::value(SettingKey<qint64> {"count", 0}), 3);
    EXPECT_EQ(Settings::value(SettingKey<QDateTime> {"when", {}}), instant);
    EXPECT_EQ(Settings::value(SettingKey<QStringList> {"absent", fallbackList}), fallbackList);
    // A key holding the wrong type gives the fallback: a map read as a list does, and a number
    // read as an instant gives an invalid QDateTime.
    EXPECT_EQ(Settings::value(SettingKey<QStringList> {"map", fallbackList}), fallbackList);
    EXPECT_EQ(Settings::value(SettingKey<QDateTime> {"seconds", {}}), QDateTime());

    const QJsonObject onDisk = QJsonDocument::fromJson(readFile(temp.path())).object();
    EXPECT_TRUE(onDisk.value("emptyList").isArray());
    EXPECT_TRUE(onDisk.value("boolAsText").isString());
    EXPECT_TRUE(onDisk.value("flag").isBool());
    EXPECT_EQ(onDisk.value("when").toString(), "2026-04-24T03:06:40.123Z");
}

TEST(Settings, EveryWriteAndRemovalSignals)
{
    TempSettings temp;
    QSignalSpy spy(Settings::instance(), &Settings::valueChanged);
    Settings::setRawValue(SettingsKeys::showSkipButton, false);
    // Writing the same value twice still signals twice, and the removal signals with an invalid
    // QVariant as its value.
    Settings::setRawValue(SettingsKeys::showSkipButton, false);
    Settings::remove(SettingsKeys::showSkipButton);
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(0).at(0).toString(), SettingsKeys::showSkipButton.name);
    EXPECT_EQ(spy.at(0).at(1), QVariant(false));
    EXPECT_FALSE(spy.at(2).at(1).isValid());
}

// A person edits settings.json while the app runs. The next sync reads the
// edit, announces exactly the keys it changed (edited, added, removed), keeps
// the app's own pending write, and leaves the rest of the file as it was.
TEST(Settings, HandEditIsReadAndAnnouncedAtTheNextSync)
{
    TempSettings temp;
    Settings::setValue(SettingsKeys::workIntervalSeconds, 1200);
    Settings::setValue(SettingsKeys::breakDurationSeconds, 20);
    Settings::setValue(SettingsKeys::showSkipButton, true);
    Settings::setRawValue(QStringLiteral("personalNote"), QStringLiteral("mine"));
    Settings::sync();

    // The edit raises workIntervalSeconds from 1200 to 1500, adds longBreakEvery and an unfit
    // snoozesPerDay, and drops showSkipButton. It leaves breakDurationSeconds and personalNote as
    // they were.
    writeFile(temp.path(),
        R"({"workIntervalSeconds": 1500, "breakDurationSeconds": 20,)"
        R"( "personalNote": "mine", "longBreakEvery": 6, "snoozesPerDay": "lots"})");
    QSignalSpy spy(Settings::instance(), &Settings::valueChanged);
    // The app's own write made after the edit, before the flush.
    Settings::setValue(SettingsKeys::lockOnBreakStart, true);
    Settings::sync();

    QMap<QString, QVariant> announced;
    for (const QList<QVariant> &signal : spy)
        announced.insert(signal.at(0).toString(), signal.at(1));
    // Unchanged keys are not announced. The removed showSkipButton is announced with an invalid
    // QVariant, and the pending lockOnBreakStart write is announced alongside the edit's changes.
    const QMap<QString, QVariant> expected {
        {SettingsKeys::lockOnBreakStart.name, true},
        {SettingsKeys::workIntervalSeconds.name, 1500},
        {SettingsKeys::longBreakEvery.name, 6},
        {SettingsKeys::snoozesPerDay.name, QStringLiteral("lots")},
        {SettingsKeys::showSkipButton.name, QVariant()},
    };
    EXPECT_EQ(announced, expected);
    EXPECT_EQ(spy.count(), expected.size()) << "each change announced once";

    EXPECT_EQ(Settings::value(SettingsKeys::workIntervalSeconds), 1500);
    // "lots" is not a number, so reading it gives the default, yet the file keeps the text.
    EXPECT_EQ(
        Settings::value(SettingsKeys::snoozesPerDay), SettingsKeys::snoozesPerDay.defaultValue);
    EXPECT_FALSE(Settings::contains(SettingsKeys::showSkipButton));
    const QJsonObject onDisk = QJsonDocument::fromJson(readFile(temp.path())).object();
    EXPECT_EQ(onDisk.value("lockOnBreakStart"), QJsonValue(true));
    EXPECT_EQ(onDisk.value("personalNote"), QJsonValue("mine"));
    EXPECT_EQ(onDisk.value("snoozesPerDay"), QJsonValue("lots")) << "left as the person wrote it";

    spy.clear();
    Settings::sync();
    EXPECT_EQ(spy.count(), 0) << "nothing changed since";
}

TEST(Settings, CorruptFileIsKeptAsideAndReadsAsEmpty)
{
    TempSettings temp;
    // Two commas make the text unreadable, so workIntervalSeconds reads its default of 1200. The
    // later write and sync leave exactly one copy aside, holding the broken bytes unchanged.
    writeFile(temp.path(), "{\"workIntervalSeconds\": 60,,");
    Settings::useFile(temp.path());
    EXPECT_EQ(Settings::value(SettingsKeys::workIntervalSeconds), 1200);
    Settings::setValue(SettingsKeys::debugFastCycle, true);
    Settings::sync();
    const QStringList copies = QDir(temp.dir()).entryList({"settings.json.corrupt-*"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readFile(temp.dir() + "/" + copies.first()), "{\"workIntervalSeconds\": 60,,");
}

TEST(ActiveTaskID, StoresRemovesAndIgnoresGarbage)
{
    TempSettings temp;
    EXPECT_FALSE(Settings::activeTaskID().has_value());

    QSignalSpy spy(Settings::instance(), &Settings::valueChanged);
    Settings::setActiveTaskID(std::nullopt);
    EXPECT_EQ(spy.count(), 0) << "clearing an absent id writes nothing";

    Settings::setActiveTaskID(42);
    reopen(temp);
    EXPECT_EQ(Settings::activeTaskID(), 42);

    Settings::setActiveTaskID(std::nullopt);
    EXPECT_FALSE(Settings::contains(SettingsKeys::activeTaskID));
    EXPECT_FALSE(Settings::activeTaskID().has_value());

    // A value that is not an id reads as no id but is left in the file; only
    // setActiveTaskID(std::nullopt) removed the key above.
    Settings::setRawValue(SettingsKeys::activeTaskID, QStringLiteral("x-coredata://garbage"));
    EXPECT_FALSE(Settings::activeTaskID().has_value());
    EXPECT_TRUE(Settings::contains(SettingsKeys::activeTaskID)) << "stale data stays stored";
}

class DailyCounterTest : public ::testing::Test
{
protected:
    TempSettings temp;
    // A fixed instant, so the test does not depend on the clock.
    const QDateTime day = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
};

TEST_F(DailyCounterTest, CountsPerExactDay)
{
    EXPECT_EQ(DailyCounter::used(DailyCounter::snoozesPerDay, day), 0);
    DailyCounter::increment(DailyCounter::snoozesPerDay, day);
    DailyCounter::increment(DailyCounter::snoozesPerDay, day);
    reopen(temp);
    EXPECT_EQ(DailyCounter::used(DailyCounter::snoozesPerDay, day), 2);
    // Each counter has its own keys, so snoozes do not show in advanceSkipsPerDay.
    EXPECT_EQ(DailyCounter::used(DailyCounter::advanceSkipsPerDay, day), 0);

    // The day is compared as an exact instant: one second later counts as a new day. Incrementing
    // then stores that instant as the day and restarts the count at 1.
    const QDateTime secondLater = day.addSecs(1);
    EXPECT_EQ(DailyCounter::used(DailyCounter::snoozesPerDay, secondLater), 0);
    DailyCounter::increment(DailyCounter::snoozesPerDay, secondLater);
    EXPECT_EQ(DailyCounter::used(DailyCounter::snoozesPerDay, secondLater), 1);
    EXPECT_EQ(Settings::value(SettingsKeys::snoozesPerDayCounter.day), secondLater);
}

TEST_F(DailyCounterTest, DayThatIsNotAnInstantReadsZero)
{
    // With an unreadable day the stored count of 5 is ignored, so increment starts again at 1
    // instead of 6.
    Settings::setRawValue("snoozesPerDay.day", QStringLiteral("yesterday"));
    Settings::setRawValue("snoozesPerDay.count", 5);
    EXPECT_EQ(DailyCounter::used(DailyCounter::snoozesPerDay, day), 0);
    DailyCounter::increment(DailyCounter::snoozesPerDay, day);
    EXPECT_EQ(Settings::value(SettingsKeys::snoozesPerDayCounter.count), 1);
}
