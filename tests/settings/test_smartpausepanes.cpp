/*
 * Exercises the smart-pause app-list editor and the smart-pause pane. AppListEditorModel is built
 * for one SmartPauseKind over a workspace and a desktop-entry resolver, either of which may be
 * null. Its listed model follows the kind's stored bundle IDs, and its running model holds the
 * workspace's unlisted apps. add, remove and restoreDefaults write the stored list, which reopened
 * editors read back. TempSettings gives each test an isolated store. SmartPausePaneModel reads
 * per-kind switches and captions from settings and takes its live status from a SmartPauseMonitor,
 * which sees a frontmost app only once sample is called.
 */
#include "config/settings.h"
#include "config/settingskeys.h"
#include "engine/smartpausemonitor.h"
#include "platform/desktopentryresolver.h"
#include "platform/fake/fakeworkspace.h"
#include "settings/applisteditormodel.h"
#include "settings/knownappnames.h"
#include "settings/smartpausepanemodel.h"
#include "support/qtprinters.h"
#include "support/tempsettings.h"

#include "tracker/browser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// Flattens a list model's rows into their ids, in row order.
QStringList ids(const AppChoiceListModel &list)
{
    QStringList out;
    for (const AppChoice &row : list.rows())
        out << row.bundleID;
    return out;
}

// Flattens a list model's rows into their names, in row order.
QStringList names(const AppChoiceListModel &list)
{
    QStringList out;
    for (const AppChoice &row : list.rows())
        out << row.name;
    return out;
}

} // namespace

TEST(AppListEditor, NamesFromIds)
{
    struct Row {
        const char *id;
        const char *name;
    };
    // A name is derived from the last dot-separated part of the id, capitalised with the rest
    // lowercased (an all-caps "ÉCOLE" → "École"). An id without dots is capitalised whole, and a
    // dots-only or empty id passes through unchanged.
    for (const Row row :
        {Row {"com.apple.FaceTime", "Facetime"}, Row {"tv.plex.desktop", "Desktop"},
            Row {"zoom", "Zoom"}, Row {"...", "..."}, Row {"", ""}, Row {"org.é.ÉCOLE", "École"}}) {
        EXPECT_EQ(
            AppListEditorModel::nameFromId(QString::fromUtf8(row.id)), QString::fromUtf8(row.name))
            << row.id;
    }
}

// Apps are named as the desktop's menus name them, in the person's language,
// even while running under a name the workspace made up; a derived name only
// for an app without a desktop entry.
TEST(AppListEditor, DesktopEntriesNameTheApps)
{
    // Created first so that every model below reads and writes an isolated store.
    TempSettings settings;
    FakeWorkspace workspace;
    // Each running entry gives an id, the workspace's own name and a pid. The third has neither a
    // desktop entry nor a name.
    workspace.setRunning({{"brave_brave", "brave_brave", 1},
        {"com.raggesilver.BlackBox", "blackbox", 2}, {"org.example.NoEntry", "", 3}});
    // The resolver reads the test data directory under a German locale, so a localized entry name
    // is expected over the plain one.
    const DesktopEntryResolver entries(
        {QStringLiteral(FARLOOK_TEST_DESKTOP_DATA)}, QStringLiteral("de_DE.UTF-8"));
    AppListEditorModel video(SmartPauseKind::video, &workspace, &entries);

    // A missing row returns "(not listed)" so the failure shows a readable value instead of an
    // empty one.
    const auto nameOf = [](const AppChoiceListModel &list, const char *id) {
        for (const AppChoice &row : list.rows()) {
            if (row.bundleID == QLatin1String(id))
                return row.name;
        }
        return QStringLiteral("(not listed)");
    };
    // These ids come from the built-in video list. Those with an entry take its name. The two
    // without fall back to a browser's name or a known app's name, not one derived from the id.
    const std::pair<const char *, const char *> listed[] = {
        {"firefox_firefox", "Firefox-Webbrowser"}, {"brave_brave", "Brave Web Browser"},
        {"org.videolan.VLC", "VLC Media Player"},
        {"com.brave.Browser", "Brave"}, // no entry: a browser still goes by its name
        {"tv.plex.PlexDesktop", "Plex"}, // no entry: the known app's name
    };
    for (const auto &[id, name] : listed)
        EXPECT_EQ(nameOf(*video.listed(), id), QString::fromUtf8(name)) << id;
    // The running list also takes the entry's name over the workspace's own.
    EXPECT_EQ(nameOf(*video.running(), "com.raggesilver.BlackBox"), "Black Box");
}

// Every app of the built-in lists goes by its own name where it is not
// installed, whichever packaging's id the list holds: never a name made from
// the id ("Client" for the Flatpak com.skype.Client, "Discord_discord" for a
// snap).
TEST(AppListEditor, BuiltInAppsHaveTheirOwnNamesWhenNotInstalled)
{
    TempSettings settings;
    // With no workspace or resolver, a name can come only from built-in knowledge. Every default
    // id of every kind must therefore match a browser or have a KnownAppNames entry.
    for (const SmartPauseKind::Value kind : SmartPauseKind::allCases) {
        const AppListEditorModel editor(kind, nullptr, nullptr);
        for (const QString &id : SmartPauseKind::defaultBundleIDs(kind)) {
            EXPECT_TRUE(Browser::matching(id) || !KnownAppNames::name(id).isEmpty())
                << qPrintable(id) << " has no name of its own";
        }
    }
    // Different packaging ids of one app must all map to the same name.
    const std::pair<const char *, const char *> seen[] = {{"com.skype.Client", "Skype"},
        {"skypeforlinux", "Skype"}, {"skype_skypeforlinux", "Skype"},
        {"teams-for-linux_teams-for-linux", "Teams for Linux"}, {"discord_discord", "Discord"},
        {"org.kde.spectacle", "Spectacle"}};
    const AppListEditorModel meetings(SmartPauseKind::meetings, nullptr, nullptr);
    for (const auto &[id, name] : seen)
        EXPECT_EQ(meetings.displayName(QString::fromLatin1(id)), QString::fromUtf8(name)) << id;
}

// Only apps a person would list are offered: entries hidden from the menus
// (an interpreter, the portals, which two packages both name "Portal") and
// programs the session runs from libexec are not, though they run and have
// entries.
TEST(AppListEditor, HelpersAndSessionServicesAreNotOffered)
{
    TempSettings settings;
    QTemporaryDir data;
    ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("applications")));
    // Of these entries, three are NoDisplay=true and one executes from a libexec path nested under
    // lib with no NoDisplay line. Only the entry with NoDisplay=false and a plain Exec should be
    // offered.
    const std::pair<const char *, const char *> entries[] = {
        {"python3.11", "Name=Python (v3.11)\nExec=/usr/bin/python3.11\nNoDisplay=true"},
        {"xdg-desktop-portal-gtk",
            "Name=Portal\nExec=/usr/libexec/xdg-desktop-portal-gtk\nNoDisplay=true"},
        {"xdg-desktop-portal-gnome",
            "Name=Portal\nExec=/usr/libexec/xdg-desktop-portal-gnome\nNoDisplay=true"},
        {"org.example.Agent", "Name=Agent\nExec=/usr/lib/x86_64-linux-gnu/libexec/agent"},
        {"org.gnome.TextEditor", "Name=Text Editor\nExec=gnome-text-editor\nNoDisplay=false"},
    };
    for (const auto &[id, body] : entries) {
        QFile file(data.filePath(QStringLiteral("applications/%1.desktop").arg(id)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each file gets the required group header and Type line before its own keys.
        file.write(QByteArray("[Desktop Entry]\nType=Application\n") + body + "\n");
    }
    // This resolver covers the temporary directory only and is given no locale.
    const DesktopEntryResolver resolver({data.path()});
    FakeWorkspace workspace;
    QList<RunningApp> running;
    qint64 pid = 100;
    // Every entry is also running, named by the resolver, with distinct pids from 101 up.
    for (const auto &[id, body] : entries)
        running.append(
            {QString::fromLatin1(id), resolver.displayName(QString::fromLatin1(id)), ++pid});
    workspace.setRunning(running);

    AppListEditorModel focus(SmartPauseKind::focusApps, &workspace, &resolver);
    EXPECT_EQ(ids(*focus.running()), QStringList {"org.gnome.TextEditor"});
    // The filter limits what is offered, not how things are named: a hidden entry still resolves
    // to its name.
    EXPECT_EQ(resolver.displayName(QStringLiteral("python3.11")), "Python (v3.11)")
        << "still named where it is met";
}

TEST(AppListEditor, AddRemoveRestoreKeepAnEmptyListDistinctFromAbsent)
{
    TempSettings settings;
    FakeWorkspace workspace;
    // The running set mixes an id from the default video list, two processes sharing one id, and a
    // process with an empty id.
    workspace.setRunning(
        {{"org.gnome.TextEditor", "Text Editor", 10}, {"vlc", "VLC media player", 11},
            {"alacritty", "Alacritty", 12}, {"alacritty", "Alacritty", 13}, {"", "nameless", 14}});

    AppListEditorModel video(SmartPauseKind::video, &workspace, nullptr);
    // With nothing stored, the listed model shows the kind's full default list.
    EXPECT_EQ(ids(*video.listed()).size(), SettingsKeys::videoAppBundleIDs.defaultValue.size());
    EXPECT_TRUE(names(*video.listed()).contains("VLC media player")) << "a running app's own name";
    // Running offers one row per process, ordered by name, and leaves out listed ids and the empty
    // id.
    EXPECT_EQ(names(*video.running()), (QStringList {"Alacritty", "Alacritty", "Text Editor"}))
        << "listed and nameless apps are not offered; one row per process";

    // Removing from the defaults stores the remaining defaults explicitly, sorted.
    video.remove(QStringLiteral("vlc"));
    QStringList expected = SettingsKeys::videoAppBundleIDs.defaultValue;
    expected.removeAll(QStringLiteral("vlc"));
    expected.sort();
    EXPECT_EQ(Settings::value(SettingsKeys::videoAppBundleIDs), expected);
    // A removed id whose app is running reappears among the running rows.
    EXPECT_TRUE(ids(*video.running()).contains("vlc")) << "back among the running apps";

    // An id with two processes is stored once, and both of its rows leave the running list.
    video.add(QStringLiteral("alacritty"));
    EXPECT_EQ(Settings::value(SettingsKeys::videoAppBundleIDs).count("alacritty"), 1);
    EXPECT_FALSE(ids(*video.running()).contains("alacritty")) << "neither process offered now";

    // Focus apps: removing the last app stores an empty list, which stays empty.
    AppListEditorModel focus(SmartPauseKind::focusApps, &workspace, nullptr);
    // Focus apps start with no listed apps.
    EXPECT_EQ(focus.listed()->rowCount(), 0);
    focus.add(QStringLiteral("org.gnome.TextEditor"));
    focus.remove(QStringLiteral("org.gnome.TextEditor"));
    // The key is present though empty: an explicit empty list, distinct from an absent key.
    EXPECT_TRUE(Settings::contains(SettingsKeys::focusAppBundleIDs));
    EXPECT_EQ(focus.listed()->rowCount(), 0);

    // Screen sharing emptied by hand is not its built-in list; restoring brings it back.
    AppListEditorModel sharing(SmartPauseKind::screenSharing, &workspace, nullptr);
    // ids() returns a copy first, so the removals do not change the list being iterated.
    for (const QString &id : ids(*sharing.listed()))
        sharing.remove(id);
    EXPECT_TRUE(Settings::value(SettingsKeys::captureAppBundleIDs).isEmpty());
    // A fresh editor shows that the emptied list persisted instead of returning to the built-in
    // one.
    AppListEditorModel reopened(SmartPauseKind::screenSharing, &workspace, nullptr);
    EXPECT_EQ(reopened.listed()->rowCount(), 0);
    // restoreDefaults stores the default list, sorted.
    reopened.restoreDefaults();
    QStringList defaults = SettingsKeys::captureAppBundleIDs.defaultValue;
    defaults.sort();
    EXPECT_EQ(Settings::value(SettingsKeys::captureAppBundleIDs), defaults);
}

TEST(AppListEditor, ListedNamesSortInPlainTextOrder)
{
    TempSettings settings;
    FakeWorkspace workspace;
    // Plain text order compares code points, so the uppercase "Z" sorts before the lowercase "i".
    workspace.setRunning({{"com.googlecode.iterm2", "iTerm", 1}, {"zoom", "Zoom", 2}});
    SmartPauseKind::setBundleIDs(SmartPauseKind::focusApps, {"com.googlecode.iterm2", "zoom"});
    AppListEditorModel focus(SmartPauseKind::focusApps, &workspace, nullptr);
    EXPECT_EQ(names(*focus.listed()), (QStringList {"Zoom", "iTerm"}));
}

TEST(SmartPausePane, CaptionsConfigureAndLiveStatus)
{
    TempSettings settings;
    FakeWorkspace workspace;
    // The monitor watches the fake workspace. The null second argument leaves it without an audio
    // source, as the last checks rely on.
    SmartPauseMonitor monitor(workspace, nullptr);
    SmartPausePaneModel pane(&monitor);

    // The defaults in a fresh store: three kinds are on and focus apps is off.
    EXPECT_TRUE(pane.meetings());
    EXPECT_TRUE(pane.video());
    EXPECT_TRUE(pane.sharing());
    EXPECT_FALSE(pane.focusApps());
    EXPECT_EQ(SmartPausePaneModel::caption(SmartPauseKind::focusApps),
        "Add the apps that mean you're heads-down");

    // An emptied screen-sharing list still has its row, and "Configure" opens it.
    SmartPauseKind::setBundleIDs(SmartPauseKind::screenSharing, {});
    // A caption is a fixed phrase, a middle dot and the list's size, with "apps" even for zero.
    EXPECT_EQ(SmartPausePaneModel::caption(SmartPauseKind::screenSharing),
        "Pauses while a capture process is running \u00b7 0 apps");
    // openEditor takes a kind's raw name, and an unknown name leaves nothing being edited.
    pane.openEditor(QStringLiteral("screenSharing"));
    EXPECT_EQ(pane.editing(), "screenSharing");
    pane.closeEditor();
    EXPECT_TRUE(pane.editing().isEmpty());
    pane.openEditor(QStringLiteral("nonsense"));
    EXPECT_TRUE(pane.editing().isEmpty());

    SmartPauseKind::setBundleIDs(SmartPauseKind::focusApps, {"org.gnome.TextEditor"});
    // With exactly one app the caption says "1 app", in the singular.
    EXPECT_EQ(SmartPausePaneModel::caption(SmartPauseKind::focusApps),
        "Pauses while one of your chosen apps is frontmost \u00b7 1 app");

    // Before any sample the status is the idle text and nothing is detected.
    EXPECT_EQ(pane.statusText(), "Nothing detected right now");
    EXPECT_FALSE(pane.detecting());

    // A frontmost focus app counts only once its kind is switched on and the monitor has sampled.
    pane.setFocusApps(true);
    workspace.setFrontmost(RunningApp {"org.gnome.TextEditor", "Text Editor", 7});
    monitor.sample(QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC));
    EXPECT_TRUE(pane.detecting());
    // The status joins the kind's title and the detected app's name with an em dash.
    EXPECT_EQ(pane.statusText(), "Deep Focus Apps detected \u2014 Text Editor");
    EXPECT_FALSE(pane.audioProbeSupported()) << "no audio source: the Reduced notice";
    // The static form with no app name gives the kind's title alone.
    EXPECT_EQ(SmartPausePaneModel::statusText(SmartPauseKind::screenSharing, std::nullopt),
        "Screen Recording or Sharing detected");
}
