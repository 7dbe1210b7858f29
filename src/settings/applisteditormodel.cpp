/*
 * Backs the editor of one smart-pause kind's app list. reload() rebuilds two list models together:
 * the apps on the list, and the running apps that could be added. Every edit builds the whole id
 * list from the listed rows, stores it through SmartPauseKind and reloads, so the view shows what
 * storage holds. Names come from the desktop entry first, then the running app, known browsers and
 * known names, and last from the id itself.
 */
#include "settings/applisteditormodel.h"

#include "platform/desktopentryresolver.h"
#include "platform/workspace.h"
#include "settings/knownappnames.h"
#include "tracker/browser.h"

#include <QSet>

#include <algorithm>

int AppChoiceListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invalid root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AppChoiceListModel::data(const QModelIndex &index, int role) const
{
    // checkIndex rejects indexes from other models, rows out of range and child indexes, so at()
    // below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AppChoice &row = m_rows.at(index.row());
    switch (role) {
    case bundleIDRole:
        return row.bundleID;
    case nameRole:
    // The display role gives the same name, so plain views show it too.
    case Qt::DisplayRole:
        return row.name;
    default:
        return {};
    }
}

QHash<int, QByteArray> AppChoiceListModel::roleNames() const
{
    return {{bundleIDRole, "bundleID"}, {nameRole, "name"}};
}

void AppChoiceListModel::setRows(QList<AppChoice> rows)
{
    // countChanged is emitted only when the number of rows differs, not when rows are only renamed
    // or reordered.
    const bool countChanges = rows.size() != m_rows.size();
    replaceRows(m_rows, rows, [](const AppChoice &row) { return row.bundleID; });
    if (countChanges)
        Q_EMIT countChanged();
}

AppListEditorModel::AppListEditorModel(SmartPauseKind::Value kind, const Workspace *workspace,
    const DesktopEntryResolver *entries, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_workspace(workspace)
    , m_entries(entries)
{
    // Rows are filled at construction, so the pane shows the stored list at once.
    reload();
}

QString AppListEditorModel::title(SmartPauseKind::Value kind)
{
    switch (kind) {
    case SmartPauseKind::meetings:
        return QStringLiteral("Meetings or Calls");
    case SmartPauseKind::video:
        return QStringLiteral("Video Playback");
    case SmartPauseKind::screenSharing:
        return QStringLiteral("Screen Recording or Sharing");
    case SmartPauseKind::focusApps:
        return QStringLiteral("Deep Focus Apps");
    }
    return {};
}

QString AppListEditorModel::explanation(SmartPauseKind::Value kind)
{
    switch (kind) {
    case SmartPauseKind::meetings:
        return QStringLiteral("Apps whose microphone use counts as a call");
    case SmartPauseKind::video:
        return QStringLiteral("Apps whose audio counts as video playback");
    case SmartPauseKind::screenSharing:
        return QStringLiteral(
            "Apps that only run while capturing \u2014 not ones that idle in the tray");
    case SmartPauseKind::focusApps:
        return QStringLiteral("Apps that mean you're in deep focus");
    }
    return {};
}

QString AppListEditorModel::nameFromId(const QString &bundleID)
{
    // The last dot-separated piece names the app: "org.gnome.TextEditor" gives "Texteditor". An id
    // made only of dots, or an empty one, is returned unchanged.
    const QStringList pieces = bundleID.split(u'.', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return bundleID;
    // Locale-independent: every letter lower-cased, the first of each word upper-cased.
    QString name = pieces.last();
    bool startOfWord = true;
    for (QChar &c : name) {
        c = startOfWord ? c.toUpper() : c.toLower();
        // A space starts a new word, so a last piece "my app" becomes "My App".
        startOfWord = c.isSpace();
    }
    return name;
}

QString AppListEditorModel::displayName(const QString &bundleID) const
{
    // The desktop entry names the app as the desktop's menus do; lists written
    // by hand may spell its id in another case.
    if (m_entries) {
        const QString name = m_entries->displayName(m_entries->installedSpelling(bundleID));
        if (!name.isEmpty())
            return name;
    }
    if (m_workspace) {
        // A running app with the same id but no name is passed over.
        for (const RunningApp &app : m_workspace->runningApplications()) {
            if (app.bundleIdentifier == bundleID && !app.localizedName.isEmpty())
                return app.localizedName;
        }
    }
    // An app not installed here still goes by its own name in any packaging.
    if (const std::optional<Browser> browser = Browser::matching(bundleID))
        return browser->displayName();
    if (const QString known = KnownAppNames::name(bundleID); !known.isEmpty())
        return known;
    // nameFromId returns an empty name only for an empty id.
    return nameFromId(bundleID);
}

void AppListEditorModel::reload()
{
    QList<AppChoice> listed;
    // The ids are read from storage each time, so names are worked out again on every reload.
    for (const QString &id : SmartPauseKind::bundleIDs(m_kind))
        listed.append({id, displayName(id)});
    // Plain text order of the names (upper case before lower case), stable.
    std::stable_sort(listed.begin(), listed.end(),
        [](const AppChoice &a, const AppChoice &b) { return a.name < b.name; });

    // Holds the listed ids so that a running app already on the list is not offered again.
    QSet<QString> onList;
    for (const AppChoice &app : listed)
        onList.insert(app.bundleID);
    QList<AppChoice> running;
    if (m_workspace) {
        for (const RunningApp &app : m_workspace->runningApplications()) {
            // A running app with no resolved id could not be stored, so it is skipped.
            if (app.bundleIdentifier.isEmpty() || onList.contains(app.bundleIdentifier))
                continue;
            // Only apps a person meets in the desktop's menus, named as the
            // menus name them: helpers and session services have an entry too.
            if (m_entries) {
                const std::optional<DesktopEntryResolver::Entry> entry
                    = m_entries->entry(app.bundleIdentifier);
                // Without a resolver, every running app with an id is offered; with one, only apps
                // whose entry is listed are offered.
                if (!entry || !entry->listed)
                    continue;
            }
            running.append({app.bundleIdentifier, displayName(app.bundleIdentifier)});
        }
    }
    std::stable_sort(running.begin(), running.end(),
        [](const AppChoice &a, const AppChoice &b) { return a.name < b.name; });

    m_listed.setRows(std::move(listed));
    m_running.setRows(std::move(running));
}

void AppListEditorModel::add(const QString &bundleID)
{
    // An empty id is never stored.
    if (bundleID.isEmpty())
        return;
    QStringList ids;
    // The stored list is rebuilt from the rows as shown, so it is saved in name order rather than
    // in its earlier stored order.
    for (const AppChoice &app : m_listed.rows())
        ids.append(app.bundleID);
    ids.append(bundleID);
    store(ids);
}

void AppListEditorModel::remove(const QString &bundleID)
{
    QStringList ids;
    for (const AppChoice &app : m_listed.rows()) {
        // Every row with that id is dropped. An id that is not on the list leaves the list
        // unchanged, but it is still stored and reloaded.
        if (app.bundleID != bundleID)
            ids.append(app.bundleID);
    }
    store(ids);
}

void AppListEditorModel::restoreDefaults()
{
    // The kind's defaults replace the whole list, dropping anything that was added.
    store(SmartPauseKind::defaultBundleIDs(m_kind));
}

void AppListEditorModel::store(const QStringList &ids)
{
    SmartPauseKind::setBundleIDs(m_kind, ids);
    // reload() reads back what was stored, so the rows show the stored result rather than the ids
    // passed in.
    reload();
}
