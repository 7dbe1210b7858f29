#include "platform/desktopentryresolver.h"
#include "tracker/browser.h"
#include "tracker/browserscripting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(BrowserTable, CasesKeysAndOrder)
{
    QStringList raw;
    for (Browser b : Browser::allCases())
        raw << b.rawValue();
    EXPECT_EQ(raw,
        QStringList({"safari", "chrome", "brave", "edge", "arc", "vivaldi", "opera", "comet",
            "firefox", "chromium"}));
    EXPECT_EQ(Browser(Browser::firefox).settingsKey().name, "websiteStats.firefox");
    EXPECT_EQ(Browser(Browser::chromium).settingsKey().name, "websiteStats.chromium");
    EXPECT_EQ(Browser(Browser::safari).settingsKey().name, "websiteStats.safari");
    EXPECT_EQ(Browser::fromRawValue("chrome"), Browser(Browser::chrome));
    EXPECT_EQ(Browser::fromRawValue("Chrome"), std::nullopt);
    EXPECT_EQ(Browser(Browser::firefox).documentUrlAttribute(), "DocURL");
    EXPECT_EQ(Browser(Browser::brave).documentUrlAttribute(), "URI");
    EXPECT_EQ(Browser(Browser::arc).documentUrlAttribute(), "");
}

TEST(BrowserTable, MatchingByLinuxIdentity)
{
    struct Row {
        const char *bundleID;
        std::optional<Browser> browser;
    };
    const Row rows[] = {
        {"firefox-esr", Browser::firefox},
        {"org.mozilla.firefox", Browser::firefox},
        {"chromium", Browser::chromium},
        {"org.chromium.Chromium", Browser::chromium},
        {"google-chrome", Browser::chrome},
        {"com.google.Chrome", Browser::chrome},
        {"brave-browser", Browser::brave},
        {"microsoft-edge", Browser::edge},
        {"vivaldi-stable", Browser::vivaldi},
        {"opera", Browser::opera},
        // Other letter case, macOS ids and strangers match nothing.
        {"Firefox-ESR", std::nullopt},
        {"ORG.CHROMIUM.CHROMIUM", std::nullopt},
        {"com.apple.Safari", std::nullopt},
        {"company.thebrowser.Browser", std::nullopt},
        {"", std::nullopt},
        {"org.gnome.Nautilus", std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.bundleID);
        EXPECT_EQ(Browser::matching(QString::fromLatin1(row.bundleID)), row.browser);
    }
}

// Each packaging of each browser, installed alone as its package installs it:
// the id the identity resolver gives its windows and its process must be one
// the browser table knows, or its website time is never counted.
TEST(BrowserTable, EveryPackagingResolvesToItsBrowser)
{
    struct Row {
        const char *entryId;
        const char *entry; // the [Desktop Entry] lines after Type=
        WindowIdentity window;
        const char *process;
        Browser browser;
    };
    const Row rows[] = {
        {"firefox-esr", "Exec=/usr/lib/firefox-esr/firefox-esr %u\nStartupWMClass=firefox-esr\n",
            {"", "", "Navigator", "firefox-esr"}, "firefox-esr", Browser::firefox},
        {"firefox", "Exec=firefox %u\n", {"", "", "Navigator", "firefox"}, "firefox",
            Browser::firefox},
        {"firefox_firefox",
            "Exec=env BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/"
            "firefox_firefox.desktop /snap/bin/firefox %u\nStartupWMClass=firefox\n",
            {"", "", "Navigator", "firefox"}, "firefox", Browser::firefox},
        {"org.mozilla.firefox",
            "Exec=/usr/bin/flatpak run --branch=stable --arch=x86_64 --command=firefox "
            "--file-forwarding org.mozilla.firefox @@u %u @@\nStartupWMClass=firefox\n",
            {"", "", "Navigator", "firefox"}, "firefox", Browser::firefox},
        {"chromium", "Exec=/usr/bin/chromium %U\nStartupWMClass=chromium\n",
            {"", "", "chromium", "Chromium"}, "chromium", Browser::chromium},
        {"chromium_chromium",
            "Exec=env BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/"
            "chromium_chromium.desktop /snap/bin/chromium %U\nStartupWMClass=chromium\n",
            {"", "", "chromium", "Chromium"}, "chromium", Browser::chromium},
        {"org.chromium.Chromium",
            "Exec=/usr/bin/flatpak run --branch=stable --arch=x86_64 --command=/app/bin/chromium "
            "--file-forwarding org.chromium.Chromium @@u %U @@\nStartupWMClass=chromium-browser\n",
            {"", "", "chromium-browser", "Chromium-browser"}, "chromium", Browser::chromium},
        {"google-chrome", "Exec=/usr/bin/google-chrome-stable %U\n",
            {"", "", "google-chrome", "Google-chrome"}, "chrome", Browser::chrome},
        {"com.google.Chrome",
            "Exec=/usr/bin/flatpak run --branch=stable --arch=x86_64 --command=/app/bin/chrome "
            "--file-forwarding com.google.Chrome @@u %U @@\nStartupWMClass=google-chrome\n",
            {"", "", "google-chrome", "Google-chrome"}, "chrome", Browser::chrome},
        {"brave-browser", "Exec=/usr/bin/brave-browser-stable %U\n",
            {"", "", "brave-browser", "Brave-browser"}, "brave", Browser::brave},
        {"brave_brave", "Exec=/snap/bin/brave %U\nStartupWMClass=brave-browser\n",
            {"", "", "brave-browser", "Brave-browser"}, "brave", Browser::brave},
        {"com.brave.Browser",
            "Exec=/usr/bin/flatpak run --branch=stable --arch=x86_64 --command=brave "
            "--file-forwarding com.brave.Browser @@u %U @@\nStartupWMClass=brave-browser\n",
            {"", "", "brave-browser", "Brave-browser"}, "brave", Browser::brave},
        {"microsoft-edge", "Exec=/usr/bin/microsoft-edge-stable %U\n",
            {"", "", "microsoft-edge", "Microsoft-edge"}, "msedge", Browser::edge},
        {"com.microsoft.Edge",
            "Exec=/usr/bin/flatpak run --branch=stable --arch=x86_64 --command=/app/bin/edge "
            "--file-forwarding com.microsoft.Edge @@u %U @@\nStartupWMClass=microsoft-edge\n",
            {"", "", "microsoft-edge", "Microsoft-edge"}, "msedge", Browser::edge},
        {"vivaldi-stable", "Exec=/usr/bin/vivaldi-stable %U\nStartupWMClass=vivaldi-stable\n",
            {"", "", "vivaldi-stable", "Vivaldi-stable"}, "vivaldi-bin", Browser::vivaldi},
        {"vivaldi_vivaldi-stable",
            "Exec=/snap/bin/vivaldi.vivaldi-stable %U\n"
            "StartupWMClass=vivaldi-stable\n",
            {"", "", "vivaldi-stable", "Vivaldi-stable"}, "vivaldi-bin", Browser::vivaldi},
        {"com.vivaldi.Vivaldi",
            "Exec=/usr/bin/flatpak run --branch=stable --arch=x86_64 --command=vivaldi "
            "com.vivaldi.Vivaldi %U\nStartupWMClass=vivaldi-stable\n",
            {"", "", "vivaldi-stable", "Vivaldi-stable"}, "vivaldi-bin", Browser::vivaldi},
        {"opera", "Exec=opera %U\n", {"", "", "opera", "Opera"}, "opera", Browser::opera},
        {"opera_opera", "Exec=/snap/bin/opera %U\nStartupWMClass=Opera\n",
            {"", "", "opera", "Opera"}, "opera", Browser::opera},
        {"com.opera.Opera",
            "Exec=/usr/bin/flatpak run --branch=stable --arch=x86_64 --command=opera "
            "com.opera.Opera %U\nStartupWMClass=Opera\n",
            {"", "", "opera", "Opera"}, "opera", Browser::opera},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.entryId);
        QTemporaryDir data;
        ASSERT_TRUE(QDir(data.path()).mkpath("applications"));
        QFile file(data.filePath(QStringLiteral("applications/%1.desktop").arg(row.entryId)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[Desktop Entry]\nType=Application\nName=A browser\n") + row.entry);
        file.close();
        const DesktopEntryResolver resolver({data.path()});

        const QString windowId = resolver.appIdForWindow(row.window);
        EXPECT_EQ(Browser::matching(windowId), row.browser)
            << "window id " << windowId.toStdString();
        const QString processId = resolver.appIdForExecutable(QString::fromLatin1(row.process));
        if (!processId.isEmpty()) {
            EXPECT_EQ(Browser::matching(processId), row.browser)
                << "process id " << processId.toStdString();
        }
    }
}

TEST(BrowserTable, InstalledWhenADesktopEntryOrExecutableExists)
{
    QTemporaryDir data;
    QTemporaryDir bin;
    ASSERT_TRUE(QDir(data.path()).mkpath("applications"));
    QFile entry(data.filePath("applications/org.chromium.Chromium.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nName=Chromium\nExec=chromium\nType=Application\n");
    entry.close();
    QFile brave(bin.filePath("brave-browser"));
    ASSERT_TRUE(brave.open(QIODevice::WriteOnly));
    brave.close();
    brave.setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner);

    const QByteArray oldData = qgetenv("XDG_DATA_DIRS");
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("XDG_DATA_DIRS", data.path().toUtf8());
    qputenv("PATH", bin.path().toUtf8());
    EXPECT_TRUE(Browser(Browser::chromium).isInstalled());
    EXPECT_TRUE(Browser(Browser::brave).isInstalled());
    EXPECT_FALSE(Browser(Browser::firefox).isInstalled());
    EXPECT_FALSE(Browser(Browser::safari).isInstalled());
    qputenv("XDG_DATA_DIRS", oldData);
    qputenv("PATH", oldPath);
}

TEST(WebsiteDomain, AwkwardAddresses)
{
    struct Row {
        const char *address;
        std::optional<QString> domain;
    };
    const Row rows[] = {
        {"https://WWW.Example.COM/Path?q=1#top", "example.com"},
        {"HTTPS://example.com", "example.com"},
        {"http://www.www.example.com", "www.example.com"},
        {"https://wwwx.example.com", "wwwx.example.com"},
        {"https://news.www.example.com", "news.www.example.com"},
        {"https://example.com:8443/a", "example.com"},
        {"http://192.168.0.1:8080/admin", "192.168.0.1"},
        {"http://[::1]:3000/", "::1"},
        {"https://user:secret@www.example.org/", "example.org"},
        {"https://bücher.de/", "bücher.de"},
        {"https://xn--bcher-kva.de/", "bücher.de"},
        {"https://grafana.example.com/d/x?var-host={a,b}&panel=1|2", "grafana.example.com"},
        {"https://wiki.example.org/Caret^Page", "wiki.example.org"},
        {"https://issues.example.com/search?q=\"crash on start\"", "issues.example.com"},
        {"https://www.example.com/?filter={\"a\":1}|x^y#{frag}", "example.com"},
        {"https://example.com/100%", "example.com"},
        {"https://exa|mple.com/", std::nullopt},
        {"https://exa{mple}.com/", std::nullopt},
        {"https://www.", std::nullopt},
        {"file:///home/me/page.html", std::nullopt},
        {"about:blank", std::nullopt},
        {"about:newtab", std::nullopt},
        {"ftp://example.com/file", std::nullopt},
        {"data:text/html,hello", std::nullopt},
        {"chrome://settings", std::nullopt},
        {"http://", std::nullopt},
        {"example.com", std::nullopt},
        {"not a url", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.address);
        EXPECT_EQ(BrowserScripting::domain(QString::fromUtf8(row.address)), row.domain);
    }
}
