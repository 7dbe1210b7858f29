#include "config/settings.h"
#include "config/settingskeys.h"
#include "engine/smartpausemonitor.h"
#include "platform/desktopentryresolver.h"
#include "platform/fake/fakeworkspace.h"
#include "settings/applisteditormodel.h"
#include "settings/smartpausepanemodel.h"
#include "support/qtprinters.h"
#include "support/tempsettings.h"

#include <gtest/gtest.h>

namespace
{

QStringList ids(const AppChoiceListModel &list)
{
    QStringList out;
    for (const AppChoice &row : list.rows())
        out << row.bundleID;
    return out;
}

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
    TempSettings settings;
    FakeWorkspace workspace;
    workspace.setRunning({{"brave_brave", "brave_brave", 1},
        {"com.raggesilver.BlackBox", "blackbox", 2}, {"org.example.NoEntry", "", 3}});
    const DesktopEntryResolver entries(
        {QStringLiteral(FARLOOK_TEST_DESKTOP_DATA)}, QStringLiteral("de_DE.UTF-8"));
    AppListEditorModel video(SmartPauseKind::video, &workspace, &entries);

    const auto nameOf = [](const AppChoiceListModel &list, const char *id) {
        for (const AppChoice &row : list.rows()) {
            if (row.bundleID == QLatin1String(id))
                return row.name;
        }
        return QStringLiteral("(not listed)");
    };
    const std::pair<const char *, const char *> listed[] = {
        {"firefox_firefox", "Firefox-Webbrowser"}, {"brave_brave", "Brave Web Browser"},
        {"org.videolan.VLC", "VLC Media Player"},
        {"com.brave.Browser", "Brave"}, // no entry: a browser still goes by its name
        {"tv.plex.PlexDesktop", "Plexdesktop"}, // no entry: the name derived from the id
    };
    for (const auto &[id, name] : listed)
        EXPECT_EQ(nameOf(*video.listed(), id), QString::fromUtf8(name)) << id;
    EXPECT_EQ(nameOf(*video.running(), "com.raggesilver.BlackBox"), "Black Box");
}

TEST(AppListEditor, AddRemoveRestoreKeepAnEmptyListDistinctFromAbsent)
{
    TempSettings settings;
    FakeWorkspace workspace;
    workspace.setRunning(
        {{"org.gnome.TextEditor", "Text Editor", 10}, {"vlc", "VLC media player", 11},
            {"alacritty", "Alacritty", 12}, {"alacritty", "Alacritty", 13}, {"", "nameless", 14}});

    AppListEditorModel video(SmartPauseKind::video, &workspace, nullptr);
    EXPECT_EQ(ids(*video.listed()).size(), SettingsKeys::videoAppBundleIDs.defaultValue.size());
    EXPECT_TRUE(names(*video.listed()).contains("VLC media player")) << "a running app's own name";
    EXPECT_EQ(names(*video.running()), (QStringList {"Alacritty", "Alacritty", "Text Editor"}))
        << "listed and nameless apps are not offered; one row per process";

    video.remove(QStringLiteral("vlc"));
    QStringList expected = SettingsKeys::videoAppBundleIDs.defaultValue;
    expected.removeAll(QStringLiteral("vlc"));
    expected.sort();
    EXPECT_EQ(Settings::value(SettingsKeys::videoAppBundleIDs), expected);
    EXPECT_TRUE(ids(*video.running()).contains("vlc")) << "back among the running apps";

    video.add(QStringLiteral("alacritty"));
    EXPECT_EQ(Settings::value(SettingsKeys::videoAppBundleIDs).count("alacritty"), 1);
    EXPECT_FALSE(ids(*video.running()).contains("alacritty")) << "neither process offered now";

    // Focus apps: removing the last app stores an empty list, which stays empty.
    AppListEditorModel focus(SmartPauseKind::focusApps, &workspace, nullptr);
    EXPECT_EQ(focus.listed()->rowCount(), 0);
    focus.add(QStringLiteral("org.gnome.TextEditor"));
    focus.remove(QStringLiteral("org.gnome.TextEditor"));
    EXPECT_TRUE(Settings::contains(SettingsKeys::focusAppBundleIDs));
    EXPECT_EQ(focus.listed()->rowCount(), 0);

    // Screen sharing emptied by hand is not its built-in list; restoring brings it back.
    AppListEditorModel sharing(SmartPauseKind::screenSharing, &workspace, nullptr);
    for (const QString &id : ids(*sharing.listed()))
        sharing.remove(id);
    EXPECT_TRUE(Settings::value(SettingsKeys::captureAppBundleIDs).isEmpty());
    AppListEditorModel reopened(SmartPauseKind::screenSharing, &workspace, nullptr);
    EXPECT_EQ(reopened.listed()->rowCount(), 0);
    reopened.restoreDefaults();
    QStringList defaults = SettingsKeys::captureAppBundleIDs.defaultValue;
    defaults.sort();
    EXPECT_EQ(Settings::value(SettingsKeys::captureAppBundleIDs), defaults);
}

TEST(AppListEditor, ListedNamesSortInPlainTextOrder)
{
    TempSettings settings;
    FakeWorkspace workspace;
    workspace.setRunning({{"com.googlecode.iterm2", "iTerm", 1}, {"zoom", "Zoom", 2}});
    SmartPauseKind::setBundleIDs(SmartPauseKind::focusApps, {"com.googlecode.iterm2", "zoom"});
    AppListEditorModel focus(SmartPauseKind::focusApps, &workspace, nullptr);
    EXPECT_EQ(names(*focus.listed()), (QStringList {"Zoom", "iTerm"}));
}

TEST(SmartPausePane, CaptionsConfigureAndLiveStatus)
{
    TempSettings settings;
    FakeWorkspace workspace;
    SmartPauseMonitor monitor(workspace, nullptr);
    SmartPausePaneModel pane(&monitor);

    EXPECT_TRUE(pane.meetings());
    EXPECT_TRUE(pane.video());
    EXPECT_TRUE(pane.sharing());
    EXPECT_FALSE(pane.focusApps());
    EXPECT_EQ(SmartPausePaneModel::caption(SmartPauseKind::focusApps),
        "Add the apps that mean you're heads-down");

    // An emptied screen-sharing list still has its row, and "Configure" opens it.
    SmartPauseKind::setBundleIDs(SmartPauseKind::screenSharing, {});
    EXPECT_EQ(SmartPausePaneModel::caption(SmartPauseKind::screenSharing),
        "Pauses while a capture process is running \u00b7 0 apps");
    pane.openEditor(QStringLiteral("screenSharing"));
    EXPECT_EQ(pane.editing(), "screenSharing");
    pane.closeEditor();
    EXPECT_TRUE(pane.editing().isEmpty());
    pane.openEditor(QStringLiteral("nonsense"));
    EXPECT_TRUE(pane.editing().isEmpty());

    SmartPauseKind::setBundleIDs(SmartPauseKind::focusApps, {"org.gnome.TextEditor"});
    EXPECT_EQ(SmartPausePaneModel::caption(SmartPauseKind::focusApps),
        "Pauses while one of your chosen apps is frontmost \u00b7 1 app");

    EXPECT_EQ(pane.statusText(), "Nothing detected right now");
    EXPECT_FALSE(pane.detecting());

    pane.setFocusApps(true);
    workspace.setFrontmost(RunningApp {"org.gnome.TextEditor", "Text Editor", 7});
    monitor.sample(QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC));
    EXPECT_TRUE(pane.detecting());
    EXPECT_EQ(pane.statusText(), "Deep Focus Apps detected \u2014 Text Editor");
    EXPECT_FALSE(pane.audioProbeSupported()) << "no audio source: the Reduced notice";
    EXPECT_EQ(SmartPausePaneModel::statusText(SmartPauseKind::screenSharing, std::nullopt),
        "Screen Recording or Sharing detected");
}
