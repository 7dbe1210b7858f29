#include "platform/desktopentryresolver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Two data directories as XDG_DATA_HOME and XDG_DATA_DIRS would give them.
class DesktopEntryResolverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeFile(home("firefox-esr.desktop"),
            "[Desktop Entry]\nType=Application\nName=Firefox ESR\n"
            "Exec=/usr/lib/firefox-esr/firefox-esr %u\n"
            "StartupWMClass=firefox-esr\n");
        writeFile(home("shadowed.desktop"), "[Desktop Entry]\nType=Application\nName=From home\n");
        writeFile(
            system("shadowed.desktop"), "[Desktop Entry]\nType=Application\nName=From system\n");
        writeFile(home("removed.desktop"), "[Desktop Entry]\nType=Application\nHidden=true\n");
        writeFile(system("removed.desktop"), "[Desktop Entry]\nType=Application\nName=Removed\n");
        writeFile(system("code.desktop"),
            "[Desktop Entry]\nType=Application\nName=Visual Studio Code\n"
            "Exec=env GDK_BACKEND=x11 /usr/share/code/code --unity-launch %F\n"
            "StartupWMClass=Code\n"
            "[Desktop Action new-empty-window]\nName=New Empty Window\n");
        writeFile(system("org.videolan.VLC.desktop"),
            "[Desktop Entry]\nType=Application\nName=VLC media player\n"
            "Exec=/usr/bin/vlc --started-from-file %U\n");
        writeFile(
            system("kde4/okular.desktop"), "[Desktop Entry]\nType=Application\nName=Okular\n");
        writeFile(system("link.desktop"), "[Desktop Entry]\nType=Link\nName=A link\n");
    }

    QString home(const QString &file) const { return m_home.path() + "/applications/" + file; }
    QString system(const QString &file) const { return m_system.path() + "/applications/" + file; }
    QStringList dirs() const { return {m_home.path(), m_system.path()}; }

    QTemporaryDir m_home;
    QTemporaryDir m_system;
};

TEST_F(DesktopEntryResolverTest, ReadsEntriesWithXdgPrecedence)
{
    const DesktopEntryResolver resolver(dirs());
    EXPECT_EQ(resolver.displayName("firefox-esr"), "Firefox ESR");
    EXPECT_EQ(resolver.displayName("code"), "Visual Studio Code"); // not the action's Name=
    EXPECT_EQ(resolver.displayName("shadowed"), "From home");
    EXPECT_FALSE(resolver.entry("removed")); // Hidden=true in an earlier dir deletes it
    EXPECT_FALSE(resolver.entry("link"));
    EXPECT_EQ(resolver.displayName("kde4-okular"), "Okular");
    EXPECT_EQ(resolver.displayName("unknown"), "");
}

TEST_F(DesktopEntryResolverTest, ResolvesWindows)
{
    const DesktopEntryResolver resolver(dirs());
    struct Case {
        const char *scenario;
        WindowIdentity window;
        QString expected;
    };
    const Case cases[] = {
        {"gtk application id wins", {"org.gnome.Nautilus", "", "nautilus", "Nautilus"},
            "org.gnome.Nautilus"},
        {"kde desktop file as a path",
            {"", "/usr/share/applications/org.kde.dolphin.desktop", "dolphin", "dolphin"},
            "org.kde.dolphin"},
        {"kde desktop file as an id", {"", "org.kde.konsole", "konsole", "konsole"},
            "org.kde.konsole"},
        {"class matches StartupWMClass", {"", "", "code", "Code"}, "code"},
        {"class matches a file name ignoring case", {"", "", "vlc", "org.videolan.vlc"},
            "org.videolan.VLC"},
        {"instance matches when the class does not", {"", "", "firefox-esr", "Navigator"},
            "firefox-esr"},
        {"no entry: lower-cased class", {"", "", "xterm", "XTerm"}, "xterm"},
        {"no class: lower-cased instance", {"", "", "Foo", ""}, "foo"},
        {"nothing set", {}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resolver.appIdForWindow(c.window), c.expected) << c.scenario;
}

TEST_F(DesktopEntryResolverTest, ResolvesExecutables)
{
    const DesktopEntryResolver resolver(dirs());
    struct Case {
        const char *scenario;
        QString fileName;
        QString expected;
    };
    const Case cases[] = {
        {"file name is the id", "firefox-esr", "firefox-esr"},
        {"Exec= program behind env", "code", "code"},
        {"Exec= program of a reverse-DNS entry", "vlc", "org.videolan.VLC"},
        {"unknown program", "pacat", ""},
        {"empty", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resolver.appIdForExecutable(c.fileName), c.expected) << c.scenario;
}

TEST_F(DesktopEntryResolverTest, DefaultsFollowXdgEnvironment)
{
    qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
    qputenv("XDG_DATA_DIRS", m_system.path().toUtf8());
    const DesktopEntryResolver resolver;
    EXPECT_EQ(resolver.displayName("shadowed"), "From home");
    EXPECT_EQ(resolver.displayName("org.videolan.VLC"), "VLC media player");
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_DIRS");
}

} // namespace
