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

// Names as the desktop entry spec localises them, from the messages locale.
TEST(DesktopEntryResolverNames, NameFollowsTheMessagesLocale)
{
    QTemporaryDir data;
    writeFile(data.path() + "/applications/org.gnome.Nautilus.desktop",
        "[Desktop Entry]\nType=Application\nName=Files\nName[de]=Dateien\n"
        "Name[pt_BR]=Arquivos\nName[pt]=Ficheiros\nName[sr@latin]=Datoteke\n"
        "Name[sr]=\xd0\x94\xd0\xb0\xd1\x82\xd0\xbe\xd1\x82\xd0\xb5\xd0\xba\xd0\xb5\n"
        "Name[ca@valencia]=Fitxers\nCategories=GNOME;GTK;Utility;Core;FileManager;\n"
        "[Desktop Action new-window]\nName[de]=Neues Fenster\n");
    const std::pair<const char *, const char *> rows[] = {
        {"", "Files"},
        {"C", "Files"},
        {"C.UTF-8", "Files"},
        {"en_US.UTF-8", "Files"},
        {"de_DE.UTF-8", "Dateien"},
        {"de", "Dateien"},
        {"pt_BR.UTF-8", "Arquivos"},
        {"pt_PT.UTF-8", "Ficheiros"},
        {"sr_RS@latin", "Datoteke"},
        {"sr_RS.UTF-8", "\u0414\u0430\u0442\u043e\u0442\u0435\u043a\u0435"},
        {"ca_ES.UTF-8@valencia", "Fitxers"},
        {"ca_ES.UTF-8", "Files"},
    };
    for (const auto &[locale, expected] : rows) {
        const DesktopEntryResolver resolver({data.path()}, QString::fromLatin1(locale));
        EXPECT_EQ(resolver.displayName("org.gnome.Nautilus"), QString::fromUtf8(expected))
            << locale;
    }
    const DesktopEntryResolver resolver({data.path()});
    EXPECT_EQ(resolver.categories("org.gnome.Nautilus"),
        (QStringList {"GNOME", "GTK", "Utility", "Core", "FileManager"}));
    EXPECT_EQ(resolver.categories("unknown"), QStringList());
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

namespace
{

// One app must get one id from its window, its process and its sound stream,
// on a system with the packagings that made them disagree: wrapper-started
// browsers, a Flatpak, a snap, a vendor entry with a capital letter.
TEST(DesktopEntryResolverIdentity, EverySourceNamesAnAppByOneId)
{
    QTemporaryDir data;
    const auto entry = [&](const QString &file, const QByteArray &body) {
        writeFile(
            data.path() + "/applications/" + file, "[Desktop Entry]\nType=Application\n" + body);
    };
    entry("google-chrome.desktop", "Name=Google Chrome\nExec=/usr/bin/google-chrome-stable %U\n");
    entry(
        "brave-browser.desktop", "Name=Brave Web Browser\nExec=/usr/bin/brave-browser-stable %U\n");
    entry("org.videolan.VLC.desktop",
        "Name=VLC\nExec=/usr/bin/flatpak run --branch=stable --arch=x86_64 --command=vlc "
        "--file-forwarding org.videolan.VLC @@u %U @@\nStartupWMClass=vlc\n");
    entry("org.gnome.Maps.desktop",
        "Name=Maps\nExec=/usr/bin/flatpak run --branch=stable --arch=x86_64 org.gnome.Maps\n");
    entry("firefox_firefox.desktop",
        "Name=Firefox\nExec=env BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/"
        "firefox_firefox.desktop /snap/bin/firefox %u\nStartupWMClass=firefox\n");
    entry("Zoom.desktop", "Name=Zoom\nExec=/usr/bin/zoom %U\nStartupWMClass=zoom\n");
    const DesktopEntryResolver installed({data.path()});
    const DesktopEntryResolver bare(QStringList {});

    enum class Source { window, process, stream };
    struct Row {
        const char *scenario;
        const DesktopEntryResolver *resolver;
        Source source;
        QStringList reported; // window: instance, class; process: file name; stream: app id, binary
        QString expected;
    };
    const Row rows[] = {
        {"chrome window", &installed, Source::window, {"google-chrome", "Google-chrome"},
            "google-chrome"},
        {"chrome process", &installed, Source::process, {"chrome"}, "google-chrome"},
        {"chrome stream", &installed, Source::stream, {"", "chrome"}, "google-chrome"},
        {"brave window", &installed, Source::window, {"brave-browser", "Brave-browser"},
            "brave-browser"},
        {"brave stream", &installed, Source::stream, {"", "brave"}, "brave-browser"},
        {"flatpak vlc window", &installed, Source::window, {"vlc", "vlc"}, "org.videolan.VLC"},
        {"flatpak vlc process", &installed, Source::process, {"vlc"}, "org.videolan.VLC"},
        {"flatpak vlc stream", &installed, Source::stream, {"org.videolan.VLC", "vlc"},
            "org.videolan.VLC"},
        {"flatpak id in another case", &installed, Source::stream, {"org.videolan.vlc", ""},
            "org.videolan.VLC"},
        {"the flatpak runner is no app", &installed, Source::process, {"flatpak"}, ""},
        {"snap firefox window", &installed, Source::window, {"Navigator", "firefox"},
            "firefox_firefox"},
        {"snap firefox process", &installed, Source::process, {"firefox"}, "firefox_firefox"},
        {"snap firefox stream", &installed, Source::stream, {"", "firefox"}, "firefox_firefox"},
        {"vendor zoom window", &installed, Source::window, {"zoom", "zoom"}, "Zoom"},
        {"vendor zoom stream", &installed, Source::stream, {"", "zoom"}, "Zoom"},
        {"chrome window, nothing installed", &bare, Source::window,
            {"google-chrome", "Google-chrome"}, "google-chrome"},
        {"chrome stream, nothing installed", &bare, Source::stream, {"", "chrome"},
            "google-chrome"},
        {"brave window, nothing installed", &bare, Source::window,
            {"brave-browser", "Brave-browser"}, "brave-browser"},
        {"brave stream, nothing installed", &bare, Source::stream, {"", "brave"}, "brave-browser"},
        {"unknown stream program", &bare, Source::stream, {"", "Pacat"}, "pacat"},
    };
    for (const Row &row : rows) {
        QString id;
        switch (row.source) {
        case Source::window:
            id = row.resolver->appIdForWindow({"", "", row.reported.at(0), row.reported.at(1)});
            break;
        case Source::process:
            id = row.resolver->appIdForExecutable(row.reported.at(0));
            break;
        case Source::stream:
            id = row.resolver->appIdForAudioStream(row.reported.at(0), row.reported.at(1));
            break;
        }
        EXPECT_EQ(id, row.expected) << row.scenario;
    }
}

} // namespace
