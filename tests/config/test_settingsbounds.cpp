/*
 * Checks that every numeric settings key reads, through Settings::value, as its default or one of
 * its bounds whenever what is stored is not a number in range, and that such reads leave the
 * file's bytes as written. NumericKey flattens each typed SettingKey into doubles plus a reader
 * closure, so one loop covers every listed key whatever its C++ type. Each case gets its own
 * TempSettings. Values are put in place either as a hand-made JSON file loaded with useFile or
 * through setRawValue, which stores a value as given. The last test checks that a bad stored value
 * is logged once per key until a new value is stored.
 */
#include "config/settings.h"
#include "config/settingskeys.h"
#include "support/filebytes.h"
#include "support/logcapture.h"
#include "support/tempsettings.h"

#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace
{

// One numeric key seen through a uniform reader, whatever its type.
struct NumericKey {
    // The JSON key the file is written under, used both in the built file and in the traces.
    QString name;
    double defaultValue;
    // An empty optional means the key has no bounds; the first test asserts that every listed key
    // has them.
    std::optional<SettingBounds> bounds;
    bool whole;
    // Returns the value in force as a double, after the settings have applied their own checks.
    std::function<double()> read;
};

// The lambda captures key by value, so the reader stays valid after the argument goes; whole is
// set only for qint64 keys.
template<typename T> NumericKey numeric(const SettingKey<T> &key)
{
    return {key.name, static_cast<double>(key.defaultValue), key.bounds, std::is_same_v<T, qint64>,
        [key] { return static_cast<double>(Settings::value(key)); }};
}

// Every number the settings hold.
std::vector<NumericKey> allNumericKeys()
{
    using namespace SettingsKeys;
    // A numeric key not listed here is left out of both loops below; the two counters take part
    // through their count sub-key.
    return {numeric(workIntervalSeconds), numeric(breakDurationSeconds),
        numeric(longBreakDurationSeconds), numeric(longBreakEvery),
        numeric(preBreakWarningLeadSeconds), numeric(snoozeDurationSeconds), numeric(snoozesPerDay),
        numeric(snoozesPerBreak), numeric(advanceSkipsPerDay), numeric(snoozesPerDayCounter.count),
        numeric(advanceSkipsPerDayCounter.count), numeric(idleThresholdSeconds),
        numeric(dailySummaryHour), numeric(historyRetentionDays), numeric(activeTaskID),
        numeric(dailyScreenTimeTargetSeconds), numeric(longestStretchTargetSeconds)};
}

} // namespace

// Whatever a hand-edited file holds, the value in force is the key's default
// or one of its bounds: never a wrong type read as 0, never a number the
// panes could not set. The file stays as the person wrote it.
TEST(SettingsBounds, NonsenseReadsAsDefaultOrBoundAndTheFileIsKept)
{
    struct Stored {
        const char *name;
        QByteArray json;
        bool isNumber;
    };
    const Stored stored[] = {
        {"text with unit", "\"60s\"", false},
        {"empty text", "\"\"", false},
        {"numeric text", "\"60\"", false},
        {"null", "null", false},
        {"bool", "true", false},
        {"list", "[60]", false},
        {"map", "{\"seconds\": 60}", false},
        {"huge", "1e300", true},
        {"huge negative", "-1e300", true},
        {"zero", "0", true},
        {"negative", "-5", true},
    };
    for (const NumericKey &key : allNumericKeys()) {
        // ASSERT ends the whole test at the first key without bounds, since the bounds are
        // dereferenced below.
        ASSERT_TRUE(key.bounds.has_value()) << key.name.toStdString() << " has no bounds";
        for (const Stored &row : stored) {
            SCOPED_TRACE(key.name.toStdString() + " = " + row.name);
            TempSettings temp;
            // For longBreakEvery and the "zero" row this builds {"longBreakEvery": 0}.
            const QByteArray bytes = "{\"" + key.name.toUtf8() + "\": " + row.json + "}";
            writeFile(temp.path(), bytes);
            Settings::useFile(temp.path());

            const double inForce = key.read();
            if (!row.isNumber) {
                EXPECT_EQ(inForce, key.defaultValue);
                continue;
            }
            const double number = row.json.toDouble();
            // Inside is inclusive at both ends. Out of range, clamp keys take the nearer bound and
            // the others fall back to the default: longBreakEvery reads 0 as 2 and 1e300 as 12,
            // while idleThresholdSeconds reads -5 as its default 60, as the named test below
            // expects.
            const bool inside = number >= key.bounds->lowest && number <= key.bounds->highest;
            if (inside)
                EXPECT_EQ(inForce, number);
            else if (key.bounds->outside == OutOfBounds::clamp)
                EXPECT_EQ(inForce,
                    number < key.bounds->lowest ? key.bounds->lowest : key.bounds->highest);
            else
                EXPECT_EQ(inForce, key.defaultValue);
            // Syncing after the read and then comparing bytes shows that replacing a value on read
            // does not write the correction back.
            Settings::sync();
            EXPECT_EQ(readFile(temp.path()), bytes);
        }
    }
}

// JSON cannot carry them, but a value written in this session can.
TEST(SettingsBounds, NotFiniteReadsAsDefault)
{
    // A JSON file cannot hold these, so setRawValue puts them straight into the session.
    const double notFinite[] = {std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const NumericKey &key : allNumericKeys()) {
        for (double value : notFinite) {
            SCOPED_TRACE(key.name.toStdString() + " = " + std::to_string(value));
            TempSettings temp;
            Settings::setRawValue(key.name, value);
            EXPECT_EQ(key.read(), key.defaultValue);
        }
    }
}

// The readers the timer depends on, named: the faults a bad file used to cause.
TEST(SettingsBounds, TimingKeysByName)
{
    using namespace SettingsKeys;
    // Each Row keeps a reference to one of these locals, so they must outlive rows.
    const NumericKey idle = numeric(idleThresholdSeconds);
    const NumericKey lead = numeric(preBreakWarningLeadSeconds);
    const NumericKey every = numeric(longBreakEvery);
    const NumericKey hour = numeric(dailySummaryHour);
    struct Row {
        const char *name;
        const NumericKey &key;
        QVariant stored;
        double expected;
    };
    // The expected numbers pin each key's rule: the idle threshold rejects 0 and negatives in
    // favour of its default 60, the warning lead accepts 0 and defaults to 10, long break every
    // clamps to 2 through 12 and truncates 4.9 to 4, and the summary hour accepts 24, clamps 30 to
    // it and defaults to 18.
    const Row rows[] = {
        {"idle threshold as text", idle, QStringLiteral("60s"), 60},
        {"idle threshold zero", idle, 0, 60},
        {"idle threshold negative", idle, -5, 60},
        {"idle threshold in range", idle, 45, 45},
        {"warning lead as text", lead, QStringLiteral("ten"), 10},
        {"warning lead zero is allowed", lead, 0, 0},
        {"long break every zero clamps", every, 0, 2},
        {"long break every huge clamps", every, 1e12, 12},
        {"long break every fraction truncates", every, 4.9, 4},
        {"summary hour 24 means never", hour, 24, 24},
        {"summary hour 30 clamps", hour, 30, 24},
        {"summary hour as text", hour, QStringLiteral("18:00"), 18},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TempSettings temp;
        Settings::setRawValue(row.key.name, row.stored);
        EXPECT_EQ(row.key.read(), row.expected);
    }
}

// Three reads of each of two bad keys must give two lines, in first-read order; storing a
// different bad value makes the next read log again.
TEST(SettingsBounds, EachUnfitKeyIsLoggedOnceUntilItIsWritten)
{
    TempSettings temp;
    LogCapture log("org.farlook.Farlook.Settings");
    Settings::setRawValue(SettingsKeys::idleThresholdSeconds, QStringLiteral("60s"));
    Settings::setRawValue(SettingsKeys::snoozeDurationSeconds, -1);
    for (int i = 0; i < 3; ++i) {
        Settings::value(SettingsKeys::idleThresholdSeconds);
        Settings::value(SettingsKeys::snoozeDurationSeconds);
    }
    // ASSERT so the at() calls below cannot run past the list.
    ASSERT_EQ(log.lines().size(), 2) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.lines().at(0).contains("idleThresholdSeconds"));
    EXPECT_TRUE(log.lines().at(1).contains("snoozeDurationSeconds"));

    // A new value is a new mistake.
    Settings::setRawValue(SettingsKeys::idleThresholdSeconds, -3);
    Settings::value(SettingsKeys::idleThresholdSeconds);
    EXPECT_EQ(log.lines().size(), 3);
}
