/*
 * Checks what the settings do when their file cannot be saved: values stay in force for the
 * session, the failure is logged once and published once through saveError and saveErrorChanged,
 * and the disk is left unchanged. The cases cover a folder at the path, a read-only file or
 * folder, and a FIFO or a link to one. A plain symlink is not a failure: the save moves the link
 * aside and writes a plain file in its place. Read-only cases go through runUnprivileged, which
 * forks a child without root because permission bits do not stop root, and the child sends its
 * failures back as text over a pipe. Every case ends by pointing the shared settings at a fresh
 * closed.json, so the next case starts clean.
 */
#include "config/settings.h"
#include "config/settingskeys.h"
#include "support/logcapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace
{

// The child exits with this status when it cannot give up root, and the parent turns that into a
// skip rather than a failure.
constexpr int kCannotDropPrivileges = 77;

// Runs `check` (which returns its failures) as an unprivileged user: root
// writes read-only files anyway, so the read-only cases run in a child
// process that has given up root. Without root it runs here.
QStringList runUnprivileged(const std::function<QStringList()> &check, bool *skipped)
{
    *skipped = false;
    if (geteuid() != 0)
        return check();
    int fds[2];
    if (pipe(fds) != 0)
        return {QStringLiteral("no pipe")};
    const pid_t child = fork();
    // fork returns 0 in the child, which runs check and reports through the pipe; the parent
    // carries on below.
    if (child == 0) {
        close(fds[0]);
        // The group is dropped first, because once setuid has given up root, setgid is no longer
        // permitted.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(kCannotDropPrivileges);
        // Failures are joined with newlines so the parent can split them back; an empty list
        // writes nothing.
        const QByteArray failures = check().join(QLatin1Char('\n')).toUtf8();
        const bool written
            = write(fds[1], failures.constData(), failures.size()) == failures.size();
        // _exit ends the child without running atexit handlers or flushing stdio buffers copied
        // from the parent; status 1 tells the parent that the report was cut short.
        _exit(written ? 0 : 1);
    }
    // The parent closes its own copy of the write end, or read below would never see end-of-file.
    close(fds[1]);
    QByteArray output;
    char buffer[4096];
    // Reading to end-of-file before waitpid means a report larger than the pipe holds cannot leave
    // the child blocked in write while the parent waits.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDropPrivileges) {
        *skipped = true;
        return {};
    }
    // Any other non-zero status, or death by a signal, becomes a single failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {QStringLiteral("the unprivileged check crashed")};
    // An empty report means no failures, because splitting empty text would yield one empty entry.
    return output.isEmpty() ? QStringList() : QString::fromUtf8(output).split(QLatin1Char('\n'));
}

// Permissions are applied only after the bytes are written and the file is closed, so a read-only
// mode does not block its own setup.
void makeFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    file.setPermissions(permissions);
}

const QFile::Permissions kReadOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
// Open to every user, so a child running under other ids can enter the folder and write in it.
const QFile::Permissions kOpenFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
    | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
    | QFile::ExeOther;
// The folder can be listed and entered, but with no write bit nothing can be created or removed in
// it.
const QFile::Permissions kReadOnlyFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

struct Case {
    const char *name;
    // Prepares the folder and returns the settings path.
    std::function<QString(const QString &folder)> setUp;
    // What the log line and saveError name.
    const char *reason;
    // What must still be true of the disk afterwards.
    std::function<bool(const QString &path)> untouched;
    // Set when only permission bits make the path unsaveable, since root would ignore them.
    bool needsUnprivileged;
};

// Writes, syncs, writes again and syncs again; returns what went wrong.
QStringList writeToUnsaveable(const QString &path, const char *reason)
{
    QStringList failures;
    Settings::useFile(path);
    // The log and the spy start after useFile, so only what the writes and syncs report is
    // counted.
    LogCapture log("org.farlook.Farlook.Settings");
    QSignalSpy changed(Settings::instance(), &Settings::saveErrorChanged);
    Settings::setValue(SettingsKeys::hasCompletedOnboarding, true);
    Settings::sync();
    Settings::setValue(SettingsKeys::workIntervalSeconds, 900);
    Settings::sync();

    // Both values must still read back from memory even though neither was saved.
    if (!Settings::value(SettingsKeys::hasCompletedOnboarding)
        || Settings::value(SettingsKeys::workIntervalSeconds) != 900)
        failures << QStringLiteral("the session lost its values");
    const QString error = Settings::instance()->saveError();
    if (!error.contains(QLatin1String(reason)))
        failures << QStringLiteral("saveError is \"%1\"").arg(error);
    // Two failed syncs must give one signal and one log line: a repeated failure is not reported
    // again.
    if (changed.count() != 1)
        failures << QStringLiteral("saveErrorChanged fired %1 times").arg(changed.count());
    const QStringList lines = log.lines();
    if (lines.size() != 1 || !lines.first().contains(QLatin1String("cannot be saved"))
        || !lines.first().contains(QLatin1String(reason)))
        failures << QStringLiteral("logged: ") + lines.join(QLatin1String(" | "));
    return failures;
}

} // namespace

TEST(UnsaveableSettings, KeptForTheSessionLoggedOnceAndPublished)
{
    const Case cases[] = {
        {"settings path is a folder",
            [](const QString &folder) {
                // A directory with the file's name cannot be written as a file even by root, so
                // this case runs in this process.
                QDir(folder).mkdir(QStringLiteral("settings.json"));
                return folder + QStringLiteral("/settings.json");
            },
            "is a folder", [](const QString &path) { return QFileInfo(path).isDir(); }, false},
        {"read-only file",
            [](const QString &folder) {
                // Opened to every user so the child, running under other ids, can reach the file
                // inside.
                QFile::setPermissions(folder, kOpenFolder);
                const QString path = folder + QStringLiteral("/settings.json");
                makeFile(path, "{\"breakDurationSeconds\": 30}", kReadOnly);
                return path;
            },
            "is read-only",
            [](const QString &path) {
                QFile file(path);
                return file.open(QIODevice::ReadOnly)
                    && file.readAll() == "{\"breakDurationSeconds\": 30}";
            },
            true},
        {"read-only folder",
            [](const QString &folder) {
                QFile::setPermissions(folder, kOpenFolder);
                const QString inner = folder + QStringLiteral("/farlook");
                QDir(folder).mkdir(QStringLiteral("farlook"));
                const QString path = inner + QStringLiteral("/settings.json");
                makeFile(path, "{}",
                    kOpenFolder & ~(QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
                // Set last, because a read-only folder would have blocked the mkdir and the file
                // creation above.
                QFile::setPermissions(inner, kReadOnlyFolder);
                return path;
            },
            "is read-only",
            [](const QString &path) {
                QFile file(path);
                return file.open(QIODevice::ReadOnly) && file.readAll() == "{}"
                    && QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files).size() == 1;
            },
            true},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        const QString path = row.setUp(folder.path());
        bool skipped = false;
        // Read-only cases run in a forked child only when this process is root; otherwise they run
        // here.
        const QStringList failures = row.needsUnprivileged
            ? runUnprivileged([&] { return writeToUnsaveable(path, row.reason); }, &skipped)
            : writeToUnsaveable(path, row.reason);
        // Points the shared settings away from the case's path before the next case and before the
        // folder is deleted.
        Settings::useFile(folder.path() + QStringLiteral("/closed.json"));
        if (skipped) {
            std::cout << "skipped " << row.name << ": cannot drop root\n";
            continue;
        }
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
        EXPECT_TRUE(row.untouched(path));
        // Restores write permission on the folder so QTemporaryDir can delete its contents at the
        // end of scope.
        QFile::setPermissions(QFileInfo(path).absolutePath(), kOpenFolder);
    }
}

TEST(UnsaveableSettings, AWritableFileReportsNothing)
{
    QTemporaryDir folder;
    LogCapture log("org.farlook.Farlook.Settings");
    Settings::useFile(folder.filePath(QStringLiteral("settings.json")));
    Settings::setValue(SettingsKeys::hasCompletedOnboarding, true);
    Settings::sync();
    EXPECT_TRUE(Settings::instance()->saveError().isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());
    // Leaves the shared settings on a fresh path, as every test here does on its way out.
    Settings::useFile(folder.filePath(QStringLiteral("closed.json")));
}

// What is at the settings path is no regular file: opening a FIFO would block
// the main thread, and a save through a link would replace what it points to.
// Nothing of it is opened or written; the session runs on in memory.
TEST(UnsaveableSettings, NoRegularFileIsNeverOpenedNorReplaced)
{
    struct NotRegular {
        const char *name;
        // Puts something that is no regular file at `path` (over what is there).
        std::function<void(const QString &folder, const QString &path)> place;
        bool whileRunning;
        const char *reason;
    };
    // Removes whatever is at the path first, since mkfifo fails on a name that already exists.
    const auto fifo = [](const QString &, const QString &path) {
        QFile::remove(path);
        ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    };
    const auto linkToFifo = [](const QString &folder, const QString &path) {
        const QString target = folder + QStringLiteral("/pipe");
        ASSERT_EQ(mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        QFile::remove(path);
        // QFile::link makes path a symlink to the pipe named target.
        ASSERT_TRUE(QFile::link(target, path));
    };
    const NotRegular cases[] = {
        {"FIFO at start", fifo, false, "is a FIFO, not a regular file"},
        {"link to a FIFO at start", linkToFifo, false, "is a link to a FIFO"},
        {"FIFO put there while running", fifo, true, "is a FIFO, not a regular file"},
    };
    for (const NotRegular &row : cases) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("settings.json"));
        // In the while-running case a regular file is loaded first, so its values are in memory
        // before the FIFO replaces it.
        if (row.whileRunning) {
            makeFile(path, "{\"workIntervalSeconds\": 1500}", kOpenFolder);
            Settings::useFile(path);
            ASSERT_EQ(Settings::value(SettingsKeys::workIntervalSeconds), 1500);
        }
        row.place(folder.path(), path);
        // In the at-start cases the capture begins before useFile, so the single allowed line
        // covers both loading and saving; the spy starts after useFile, so its one signal comes
        // from the saves.
        LogCapture log("org.farlook.Farlook.Settings");
        if (!row.whileRunning)
            Settings::useFile(path);
        QSignalSpy changed(Settings::instance(), &Settings::saveErrorChanged);

        Settings::setValue(SettingsKeys::hasCompletedOnboarding, true);
        Settings::sync();
        Settings::setValue(SettingsKeys::breakDurationSeconds, 40);
        Settings::sync();

        EXPECT_TRUE(Settings::value(SettingsKeys::hasCompletedOnboarding));
        EXPECT_EQ(Settings::value(SettingsKeys::breakDurationSeconds), 40);
        // Values read before the path changed stay in force; at start the
        // defaults do.
        EXPECT_EQ(Settings::value(SettingsKeys::workIntervalSeconds),
            row.whileRunning ? 1500 : SettingsKeys::workIntervalSeconds.defaultValue);
        EXPECT_TRUE(Settings::instance()->saveError().contains(QLatin1String(row.reason)))
            << Settings::instance()->saveError().toStdString();
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(log.lines().size(), 1) << log.lines().join(" | ").toStdString();
        struct stat after {
        };
        // stat follows links, so in the link case this checks the pipe the link points to.
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
        EXPECT_TRUE(S_ISFIFO(after.st_mode)) << "the FIFO was replaced";
        // QDir::System is needed for a FIFO to be listed; the link case holds the link and its
        // pipe, the others just the FIFO.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::System).size(),
            QString(row.name).contains(QLatin1String("link")) ? 2 : 1)
            << "a file appeared beside the settings";
        Settings::useFile(folder.filePath(QStringLiteral("closed.json")));
    }
}

// A link at the settings' path (a dotfile manager's, one put there while
// running, one to nothing) is never written through: the save sets it
// aside with a line and writes the settings in force to a plain file in its
// place; what the link points to keeps its bytes.
TEST(UnsaveableSettings, ALinkIsSetAsideNeverWrittenThrough)
{
    struct Case {
        const char *name;
        bool whileRunning;
        bool dangling;
    };
    const Case cases[] = {
        {"a link at start", false, false},
        {"a link put there while running", true, false},
        {"a link to nothing", false, true},
    };
    // The contents of the link's target, which must come through the save unchanged.
    const QByteArray theirs = "{\"workIntervalSeconds\": 1500}";
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("dotfiles-settings.json"));
        const QString path = folder.filePath(QStringLiteral("settings.json"));
        if (!row.dangling)
            makeFile(target, theirs, kOpenFolder);
        // While running, a regular file is loaded and then deleted, so the link appears under a
        // path already in use.
        if (row.whileRunning) {
            makeFile(path, "{\"breakDurationSeconds\": 25}", kOpenFolder);
            Settings::useFile(path);
            ASSERT_EQ(Settings::value(SettingsKeys::breakDurationSeconds), 25);
            ASSERT_TRUE(QFile::remove(path));
        }
        // In the dangling case target was never created, so the link points to nothing.
        ASSERT_TRUE(QFile::link(target, path));
        LogCapture log("org.farlook.Farlook.Settings");
        if (!row.whileRunning)
            Settings::useFile(path);
        Settings::setValue(SettingsKeys::hasCompletedOnboarding, true);
        Settings::sync();

        // Setting a link aside is not a save failure: saveError stays empty, and the only report
        // is the log line naming the .set-aside path.
        EXPECT_TRUE(Settings::instance()->saveError().isEmpty())
            << Settings::instance()->saveError().toStdString();
        ASSERT_EQ(log.lines().size(), 1) << log.lines().join(" | ").toStdString();
        EXPECT_TRUE(log.lines().first().contains(
            QLatin1String("set aside as ") + path + QLatin1String(".set-aside")))
            << log.lines().first().toStdString();
        // The path is now a plain file, and the link itself survives under the .set-aside name.
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_TRUE(QFileInfo(path + QStringLiteral(".set-aside")).isSymLink());
        if (!row.dangling) {
            QFile kept(target);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), theirs);
        } else {
            EXPECT_FALSE(QFileInfo::exists(target));
        }
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        EXPECT_TRUE(bytes.contains("\"hasCompletedOnboarding\"")) << bytes.constData();
        // What was in force before the save is in the new file too.
        const char *inForce = row.whileRunning ? "\"breakDurationSeconds\""
            : row.dangling                     ? "\"hasCompletedOnboarding\""
                                               : "\"workIntervalSeconds\"";
        EXPECT_TRUE(bytes.contains(inForce)) << bytes.constData();
        // Moves the shared settings off this folder before it is deleted.
        Settings::useFile(folder.filePath(QStringLiteral("closed.json")));
    }
}
