#pragma once

#include "dashboards/history/appcategory.h"

#include <QStringList>

#include <optional>

// The built-in suggestions behind AppCategory: apps named by desktop-entry id,
// and the freedesktop menu categories of any other app's desktop entry. Pure
// lookups over constant tables. Any thread.
namespace AppCategoryTable
{

// The category the table gives the app with desktop-entry id `appId` (exact,
// case-sensitive), if it names it.
std::optional<AppCategory::Value> forAppId(const QString &appId);

// The category a desktop entry's Categories= suggests. The mapping is ordered,
// and the first of its rows the entry lists wins, so the precise additional
// categories come before the broad main ones:
//   WebBrowser → browsing;
//   Email, InstantMessaging, Chat, IRCClient, VideoConference, Telephony,
//     ContactManagement, News → communication;
//   TerminalEmulator, IDE, TextEditor, WordProcessor, Spreadsheet,
//     Presentation, Calendar, ProjectManagement → work;
//   FileManager, FileTransfer, Archiving, Compression, PackageManager,
//     Monitor, DiskBurning, Accessibility → utilities;
//   Player, Music, Recorder, TV, Photography → media;
//   then the main categories: Development, Office, Education, Science,
//     Graphics → work; AudioVideo, Audio, Video, Game → media; Network →
//     communication; System, Settings, Utility → utilities.
// Desktop-specific and unknown names (GNOME, KDE, X-…) are ignored.
std::optional<AppCategory::Value> forMenuCategories(const QStringList &menuCategories);

} // namespace AppCategoryTable
