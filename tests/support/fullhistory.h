#pragma once

#include "platform/workspace.h"

#include <QDateTime>
#include <QStringList>

#include <memory>

class FarlookStore;

// A history that fills every view to its limits, for checking that sheets,
// dialogs and menus hold their contents: 300 apps over the last 30 days,
// covering all six categories (table ids for five, unknown ids for the rest),
// 2,000 website domains, and tasks both open and completed; every app name,
// domain and task title is 80 characters long. The same history with ordinary
// names ("Files", "Slack", "docs.io", "youtube.com") shows that short names
// are shown whole.
namespace FullHistory
{

constexpr int appCount = 300;
constexpr int siteCount = 2000;
constexpr int nameLength = 80;

enum class Names { longest, ordinary };

// Writes the history into a new store at `path`, with `today` as the newest
// day, and waits until every write has landed.
std::unique_ptr<FarlookStore> make(
    const QString &path, const QDateTime &today, Names names = Names::longest);

// App ids of the history that its own overrides move to another category, as
// "appCategoryOverrides" holds them: a person who sorted a few apps by hand.
QVariantMap categoryOverrides();

// The history's apps as running apps, each with a window: what the app-list
// editor offers to add.
QList<RunningApp> runningApps(Names names = Names::longest);

// Installs the history's apps under the data folder `dataDir`
// (applications/<id>.desktop), named as the history names them; answers
// whether every entry was written.
bool writeDesktopEntries(const QString &dataDir, Names names = Names::longest);

} // namespace FullHistory
