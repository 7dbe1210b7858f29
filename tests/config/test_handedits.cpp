#include "config/settings.h"
#include "config/settingskeys.h"
#include "support/filebytes.h"
#include "support/logcapture.h"
#include "support/qtprinters.h"
#include "support/tempsettings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace
{

constexpr const char *kCategory = "org.farlook.Farlook.Settings";

// What a person saves by hand; the modification time moves a minute on so
// the edit is seen whatever the file system's clock resolution.
void handEdit(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(
        QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime));
}

QStringList corruptCopies(const TempSettings &temp)
{
    return QDir(temp.dir()).entryList({"settings.json.corrupt-*"}, QDir::Files);
}

QStringList matching(const QStringList &lines, const char *text)
{
    return lines.filter(QString::fromUtf8(text));
}

// Over the 1 MiB a settings file may hold, still one valid JSON object.
QByteArray oversizedObject()
{
    QByteArray json = "{\"hasCompletedOnboarding\": true";
    for (int i = 0; json.size() <= 1024 * 1024; ++i)
        json += ", \"key" + QByteArray::number(i) + "\": " + QByteArray::number(i);
    return json + "}";
}

const QByteArray kInForce = R"({"hasCompletedOnboarding": true, "workIntervalSeconds": 1500,
 "breakDurationSeconds": 30, "appearance": "dark"})";

} // namespace

struct UnreadableEdit {
    const char *name;
    QByteArray bytes;
    const char *reason;
};

void PrintTo(const UnreadableEdit &edit, std::ostream *os)
{
    *os << edit.name;
}

class UnreadableHandEdit : public ::testing::TestWithParam<UnreadableEdit>
{
};

// A hand edit that cannot be read while the app runs, then a change made in
// the app: the values in force stay, the file is written back with all of
// them and the change, the broken text is kept aside, and one line says so.
TEST_P(UnreadableHandEdit, WhileRunningKeepsTheValuesInForce)
{
    const UnreadableEdit &row = GetParam();
    TempSettings temp;
    handEdit(temp.path(), kInForce);
    Settings::useFile(temp.path());
    ASSERT_EQ(Settings::value(SettingsKeys::workIntervalSeconds), 1500);
    Settings::setValue(SettingsKeys::longBreakEvery, 6); // in force since it was written
    Settings::sync();

    LogCapture log(kCategory);
    handEdit(temp.path(), row.bytes);
    Settings::sync(); // the event loop's check for edits
    Settings::setValue(SettingsKeys::snoozesPerDayCounter.count, 1);
    Settings::sync();

    EXPECT_TRUE(Settings::value(SettingsKeys::hasCompletedOnboarding));
    EXPECT_EQ(Settings::value(SettingsKeys::workIntervalSeconds), 1500);
    EXPECT_EQ(Settings::value(SettingsKeys::breakDurationSeconds), 30);
    EXPECT_EQ(Settings::value(SettingsKeys::longBreakEvery), 6);
    const QJsonObject onDisk = QJsonDocument::fromJson(readFile(temp.path())).object();
    EXPECT_TRUE(onDisk.value("hasCompletedOnboarding").toBool());
    EXPECT_EQ(onDisk.value("workIntervalSeconds").toInt(), 1500);
    EXPECT_EQ(onDisk.value("appearance").toString(), "dark");
    EXPECT_EQ(onDisk.value("longBreakEvery").toInt(), 6);
    EXPECT_EQ(onDisk.value("snoozesPerDay.count").toInt(), 1);

    const QStringList copies = corruptCopies(temp);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readFile(temp.dir() + "/" + copies.first()), row.bytes);
    const QStringList said = matching(log.lines(), "cannot be read");
    ASSERT_EQ(said.size(), 1) << log.lines().join('\n').left(2000).toStdString();
    EXPECT_TRUE(said.first().contains(row.reason)) << said.first().toStdString();
    EXPECT_TRUE(said.first().contains("settings in force stay"));
    EXPECT_TRUE(said.first().contains(temp.dir() + "/" + copies.first()));
    EXPECT_TRUE(matching(log.lines(), "changed on disk").isEmpty()) << "nothing in force changed";
}

// The same file read first, as at a start: the defaults, the copy aside, one line.
TEST_P(UnreadableHandEdit, AtStartGivesTheDefaultsSaidOnce)
{
    const UnreadableEdit &row = GetParam();
    TempSettings temp;
    handEdit(temp.path(), row.bytes);
    LogCapture log(kCategory);
    Settings::useFile(temp.path());

    EXPECT_FALSE(Settings::value(SettingsKeys::hasCompletedOnboarding));
    EXPECT_EQ(Settings::value(SettingsKeys::workIntervalSeconds),
        SettingsKeys::workIntervalSeconds.defaultValue);
    Settings::sync();
    Settings::setValue(SettingsKeys::debugFastCycle, true);
    Settings::sync();

    ASSERT_EQ(corruptCopies(temp).size(), 1);
    const QStringList said = matching(log.lines(), "cannot be read");
    ASSERT_EQ(said.size(), 1) << log.lines().join('\n').left(2000).toStdString();
    EXPECT_TRUE(said.first().contains(row.reason)) << said.first().toStdString();
    EXPECT_TRUE(said.first().contains("starting from the defaults"));
    EXPECT_LT(readFile(temp.path()).size(), 1024) << "the oversized text is not written back";
}

INSTANTIATE_TEST_SUITE_P(Settings, UnreadableHandEdit,
    ::testing::Values(
        UnreadableEdit {"trailingComma",
            R"({"hasCompletedOnboarding": true, "workIntervalSeconds": 60,})", "not a JSON object"},
        UnreadableEdit {
            "halfWritten", R"({"hasCompletedOnboarding": true, "workInterv)", "not a JSON object"},
        UnreadableEdit {"list", "[1, 2]", "not a JSON object"},
        UnreadableEdit {"oversized", oversizedObject(), "larger than 1048576 bytes"}),
    [](const auto &info) { return std::string(info.param.name); });

// A readable hand edit after an unreadable one is taken as it is.
TEST(Settings, ReadableEditAfterAnUnreadableOneIsTaken)
{
    TempSettings temp;
    handEdit(temp.path(), kInForce);
    Settings::useFile(temp.path());
    ASSERT_EQ(Settings::value(SettingsKeys::workIntervalSeconds), 1500);
    handEdit(temp.path(), "{\"workIntervalSeconds\": 1500,");
    Settings::sync();
    handEdit(temp.path(), R"({"hasCompletedOnboarding": true, "workIntervalSeconds": 900})");
    Settings::sync();
    EXPECT_EQ(Settings::value(SettingsKeys::workIntervalSeconds), 900);
    EXPECT_EQ(Settings::value(SettingsKeys::breakDurationSeconds),
        SettingsKeys::breakDurationSeconds.defaultValue);
}

// A megabyte of text where a number belongs: the log shows its start only.
TEST(Settings, UnfitValueIsLoggedShort)
{
    TempSettings temp;
    const QByteArray huge(1000 * 1000, 'x');
    handEdit(temp.path(), "{\"workIntervalSeconds\": \"" + huge + "\"}");
    Settings::useFile(temp.path());
    LogCapture log(kCategory);
    EXPECT_EQ(Settings::value(SettingsKeys::workIntervalSeconds),
        SettingsKeys::workIntervalSeconds.defaultValue);
    ASSERT_EQ(log.lines().size(), 1);
    const QString line = log.lines().first();
    EXPECT_LT(line.size(), 200) << line.left(300).toStdString();
    EXPECT_TRUE(line.contains("workIntervalSeconds holds \"xxxx")) << line.toStdString();
    EXPECT_TRUE(line.contains("1000002 characters")) << line.toStdString();
    EXPECT_TRUE(line.contains("which is not a number - using 1200")) << line.toStdString();
}
