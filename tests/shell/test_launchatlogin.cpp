/*
 * Tests LaunchAtLogin's login entry inside a temporary XDG_CONFIG_HOME. The tests cover switching
 * it on and off, the error text when the folder or entry path can't be changed, setting aside a
 * link or folder found at the entry's path, and the quoting of Exec, which desktop-file-validate
 * checks. Tests that rely on read-only folders call reranUnprivileged first. The fixture gives
 * each test a fresh config home.
 */
#include "shell/launchatlogin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{

// Root writes through read-only folders, and CI runs as root: there the
// current test is run again in a child process as the unprivileged "nobody".
// Returns true when it did so (the caller then stops).
bool reranUnprivileged()
{
    if (geteuid() != 0)
        return false;
    // Naming the current suite and test in --gtest_filter makes the child run just this one test;
    // running as non-root, its own call here returns false and it does the work.
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    // A copy in a folder "nobody" can reach: the build tree may sit under /root.
    QTemporaryDir copyFolder;
    const QString copy = copyFolder.path() + QStringLiteral("/test_shell");
    EXPECT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    // Others need read and search access to the folder, and read and execute access to the copy,
    // so it can be started under another identity.
    QFile::setPermissions(copyFolder.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
            | QFile::ExeOther);
    QFile::setPermissions(
        copy, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    QProcess child;
    child.setProgram(copy);
    child.setArguments(
        {QStringLiteral("--gtest_filter=%1.%2")
                .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
    // This runs in the child before the program starts. The group is dropped first because a
    // process that has given up root can no longer change it. On failure the child exits with 3
    // and the exit-code check fails.
    child.setChildProcessModifier([] {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
    });
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start();
    EXPECT_TRUE(child.waitForFinished(30000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << qPrintable(output);
    // A zero exit alone is not enough: a filter that matched no test also exits 0, so the summary
    // must report one passed test.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(output);
    return true;
}

class LaunchAtLoginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // The entry's place follows XDG_CONFIG_HOME, which Qt's test mode
        // would replace with its own folder.
        QStandardPaths::setTestModeEnabled(false);
        qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
    }
    void TearDown() override
    {
        // Owner write access comes back so the temporary folder can be deleted even after a test
        // made autostart read-only.
        QStandardPaths::setTestModeEnabled(true);
        QFile::setPermissions(m_home.path() + QStringLiteral("/autostart"),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString autostart() const { return m_home.path() + QStringLiteral("/autostart"); }

    QTemporaryDir m_home;
};

TEST_F(LaunchAtLoginTest, SwitchingOnWritesTheEntryAndOffRemovesIt)
{
    const QString entry = autostart() + QStringLiteral("/org.farlook.Farlook.desktop");
    // The entry path is derived from the XDG_CONFIG_HOME set in SetUp, and the fresh folder starts
    // with no entry.
    EXPECT_EQ(LaunchAtLogin::entryPath(), entry);
    EXPECT_FALSE(LaunchAtLogin::isEnabled());

    EXPECT_EQ(LaunchAtLogin::set(true), std::nullopt);
    ASSERT_TRUE(QFile::exists(entry));
    EXPECT_TRUE(LaunchAtLogin::isEnabled());
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nType=Application\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"") + QCoreApplication::applicationFilePath()
        + QStringLiteral("\"\n")));

    // Switching on twice keeps one entry.
    EXPECT_EQ(LaunchAtLogin::set(true), std::nullopt);
    // Exactly one file remains, so the second write replaced the entry rather than adding another
    // beside it.
    EXPECT_EQ(QDir(autostart()).entryList(QDir::Files).size(), 1);

    EXPECT_EQ(LaunchAtLogin::set(false), std::nullopt);
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(LaunchAtLogin::isEnabled());
    // Removing what is not there is not an error.
    EXPECT_EQ(LaunchAtLogin::set(false), std::nullopt);
}

TEST_F(LaunchAtLoginTest, ReadOnlyFolderGivesTheErrorText)
{
    if (reranUnprivileged())
        return;
    // The folder gets owner read and search only, so the entry cannot be created inside it.
    ASSERT_TRUE(QDir().mkpath(autostart()));
    ASSERT_TRUE(QFile::setPermissions(autostart(), QFile::ReadOwner | QFile::ExeOwner));

    const std::optional<QString> error = LaunchAtLogin::set(true);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->startsWith(QStringLiteral("Couldn't update the login item: ")))
        << qPrintable(*error);
    // The text must go on past the prefix, carrying some detail of the failure.
    EXPECT_GT(error->size(), QStringLiteral("Couldn't update the login item: ").size());
    EXPECT_FALSE(LaunchAtLogin::isEnabled());
}

TEST_F(LaunchAtLoginTest, ReadOnlyFolderKeepsAnEntryAndSaysSo)
{
    if (reranUnprivileged())
        return;
    ASSERT_EQ(LaunchAtLogin::set(true), std::nullopt);
    // The entry exists, then its folder loses write access, so removing the entry must fail.
    ASSERT_TRUE(QFile::setPermissions(autostart(), QFile::ReadOwner | QFile::ExeOwner));

    const std::optional<QString> error = LaunchAtLogin::set(false);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->startsWith(QStringLiteral("Couldn't update the login item: ")));
    EXPECT_TRUE(LaunchAtLogin::isEnabled());
}

// What stands at the entry's path and is no plain file (a link to a
// person's file, a folder) is set aside, never written through.
TEST_F(LaunchAtLoginTest, WhatIsNoPlainFileAtTheEntryIsSetAside)
{
    const QString entry = autostart() + QStringLiteral("/org.farlook.Farlook.desktop");
    const QString theirs = m_home.path() + QStringLiteral("/notes.txt");
    // One setup puts a symbolic link to the person's file at the entry path, the other a folder.
    const std::function<void()> puts[] = {
        [&] { ASSERT_TRUE(QFile::link(theirs, entry)); },
        [&] { ASSERT_TRUE(QDir().mkpath(entry)); },
    };
    for (const auto &put : puts) {
        // Each round starts from an empty autostart folder and a freshly written notes file,
        // closed by the inner block before the entry path is taken.
        QDir(autostart()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(autostart()));
        {
            QFile file(theirs);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("a person's notes\n");
        }
        put();
        EXPECT_EQ(LaunchAtLogin::set(true), std::nullopt);
        EXPECT_TRUE(QFileInfo(entry).isFile() && !QFileInfo(entry).isSymLink());
        const QString aside = entry + QStringLiteral(".set-aside");
        // What stood at the entry path moves to the same name with .set-aside appended, still a
        // link or a folder.
        EXPECT_TRUE(QFileInfo(aside).isSymLink() || QFileInfo(aside).isDir());
        QFile file(theirs);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The notes keep their bytes, so nothing was written through the link.
        EXPECT_EQ(file.readAll(), "a person's notes\n");
    }
}

// Paths no user, root included, can write through.
TEST_F(LaunchAtLoginTest, BlockedPathsGiveTheErrorText)
{
    struct Row {
        const char *name;
        bool enable;
        std::function<void(const QString &autostart)> block;
    };
    const Row rows[] = {
        {"autostart is a file", true,
            [](const QString &folder) {
                QFile file(folder);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }},
        {"entry to remove is a non-empty folder", false,
            [](const QString &folder) {
                ASSERT_TRUE(
                    QDir().mkpath(folder + QStringLiteral("/org.farlook.Farlook.desktop/x")));
            }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Leftovers from an earlier row are cleared, whether a folder or the plain file that the
        // first row creates.
        QDir(autostart()).removeRecursively();
        QFile::remove(autostart());
        row.block(autostart());
        const std::optional<QString> error = LaunchAtLogin::set(row.enable);
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->startsWith(QStringLiteral("Couldn't update the login item: ")))
            << qPrintable(*error);
    }
}

// What desktop-file-validate says about `text` saved as our entry; empty when
// it passes. Session autostart reads entries with the same rules.
QString validatorComplaints(const QString &text)
{
    const QString validator
        = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // A missing tool returns text, not emptiness, so the caller's expectation fails instead of
    // passing unchecked.
    if (validator.isEmpty())
        return QStringLiteral("desktop-file-validate is not installed");
    QTemporaryDir folder;
    QFile entry(folder.path() + QStringLiteral("/org.farlook.Farlook.desktop"));
    if (!entry.open(QIODevice::WriteOnly) || entry.write(text.toUtf8()) < 0)
        return entry.errorString();
    entry.close();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(validator, {entry.fileName()});
    if (!process.waitForFinished(30000))
        return QStringLiteral("desktop-file-validate did not finish");
    const QString output = QString::fromUtf8(process.readAll());
    // Any output at all, warnings included, counts as a complaint, and so does a non-zero exit.
    if (process.exitCode() != 0 || !output.isEmpty())
        return output.isEmpty() ? QStringLiteral("desktop-file-validate failed") : output;
    return QString();
}

TEST(LaunchAtLoginEntry, ExecQuotesWhateverThePathHolds)
{
    struct Row {
        QString path;
        QString exec;
    };
    // The literals are C++-escaped, so each backslash in the file shows here as two. In the file,
    // % is doubled, and $, `, a double quote and a backslash take a backslash inside the quotes.
    // Every backslash is then doubled again, so one backslash in the path becomes four in the
    // file, and a newline becomes a backslash and n.
    const Row rows[] = {
        {QStringLiteral("/usr/bin/farlook"), QStringLiteral("Exec=\"/usr/bin/farlook\"")},
        {QStringLiteral("/home/a b/farlook"), QStringLiteral("Exec=\"/home/a b/farlook\"")},
        {QStringLiteral("/opt/100%/farlook"), QStringLiteral("Exec=\"/opt/100%%/farlook\"")},
        {QStringLiteral("/x/$HOME/`id`/\"q\"/farlook"),
            QStringLiteral("Exec=\"/x/\\\\$HOME/\\\\`id\\\\`/\\\\\"q\\\\\"/farlook\"")},
        {QStringLiteral("/x/back\\slash"), QStringLiteral("Exec=\"/x/back\\\\\\\\slash\"")},
        {QStringLiteral("/x/new\nline"), QStringLiteral("Exec=\"/x/new\\nline\"")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(qPrintable(row.path));
        // Splitting on newlines and matching whole lines means an escaped newline must keep Exec
        // on one line.
        const QStringList lines = LaunchAtLogin::entryText(row.path).split(QLatin1Char('\n'));
        EXPECT_TRUE(lines.contains(row.exec)) << qPrintable(lines.join(QLatin1Char('|')));
        EXPECT_EQ(validatorComplaints(LaunchAtLogin::entryText(row.path)), QString());
    }
}

} // namespace
