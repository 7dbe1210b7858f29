#include "fullhistory.h"

#include "store/farlookstore.h"

#include <QDir>
#include <QFile>
#include <QVariantMap>

namespace
{

// Ids the built-in table sorts into each category but "other", so every
// category has apps of its own; none of them has a desktop entry in the
// test data, so they keep the long names recorded here.
const char *const tableIds[] = {
    "org.kde.konsole", "org.kde.kate", "xfce4-terminal", // work
    "org.kde.kmail2", "org.kde.neochat", "org.kde.konversation", // communication
    "org.kde.falkon", "org.kde.konqueror", "xfce4-web-browser", // browsing
    "org.kde.elisa", "org.kde.haruna", "org.xfce.Parole", // media
    "org.kde.ark", "org.kde.kcalc", "org.kde.filelight", // utilities
};
constexpr int tableIdCount = int(std::size(tableIds));

const char *const overriddenCategories[]
    = {"work", "communication", "browsing", "media", "utilities"};

// Text of exactly `length` characters: `lead` and then as much of `filler`,
// repeated, as fits.
QString fitted(const QString &lead, const QString &filler, int length)
{
    QString text = lead;
    while (text.size() < length)
        text += filler;
    return text.left(length);
}

QString appId(int index)
{
    return index < tableIdCount
        ? QString::fromLatin1(tableIds[index])
        : QStringLiteral("org.example.Workbench%1").arg(index, 3, 10, QLatin1Char('0'));
}

// Every fifth app past the table's is sorted by hand.
bool isOverridden(int index)
{
    return index >= tableIdCount && index % 5 == 0;
}

// Names as people's desktops have them, the ones first that were seen cut
// short with room to spare; the rest numbered.
const char *const ordinaryApps[]
    = {"Files", "Slack", "Microsoft Teams", "Frobnicator 9000", "Terminal", "Calculator", "Mail",
        "Chat", "Web", "Music", "Videos", "Archives", "Disk Usage", "Text Editor", "Calendar"};
const char *const ordinarySites[] = {"docs.io", "news.ycombinator.com", "en.wikipedia.org",
    "youtube.com", "github.com", "mail.example.org", "x.org"};
const char *const ordinaryTasks[] = {"Files", "Call Sam", "Write the report", "Microsoft Teams"};

template<std::size_t size>
QString ordinary(const char *const (&names)[size], int index, const QString &numbered)
{
    return index < int(size) ? QString::fromLatin1(names[index]) : numbered.arg(index);
}

QString appName(int index, FullHistory::Names names)
{
    if (names == FullHistory::Names::ordinary)
        return ordinary(ordinaryApps, index, QStringLiteral("Notes %1"));
    return fitted(QStringLiteral("Workbench %1 ").arg(index, 3, 10, QLatin1Char('0')),
        QStringLiteral("Collaborative Planning and Documentation Suite for Teams "),
        FullHistory::nameLength);
}

// "site0001-…" in labels of at most 63 characters, ending in a top-level domain.
QString domain(int index, FullHistory::Names names)
{
    if (names == FullHistory::Names::ordinary)
        return ordinary(ordinarySites, index, QStringLiteral("site%1.org"));
    const QString tail = QStringLiteral(".example.org");
    const QString first = fitted(QStringLiteral("site%1-").arg(index, 4, 10, QLatin1Char('0')),
        QStringLiteral("knowledge-base-and-reference-"), 40);
    return fitted(first + QStringLiteral(".documentation-"), QStringLiteral("portal-and-wiki-"),
               FullHistory::nameLength - int(tail.size()))
        + tail;
}

QString taskTitle(int index, FullHistory::Names names)
{
    if (names == FullHistory::Names::ordinary)
        return ordinary(ordinaryTasks, index, QStringLiteral("Task %1"));
    return fitted(QStringLiteral("Task %1: ").arg(index, 2, 10, QLatin1Char('0')),
        QStringLiteral("Review the quarterly accessibility audit findings with design "),
        FullHistory::nameLength);
}

} // namespace

std::unique_ptr<FarlookStore> FullHistory::make(
    const QString &path, const QDateTime &today, Names names)
{
    std::unique_ptr<FarlookStore> store = FarlookStore::make(path);
    if (!store)
        return nullptr;
    // The store works through its queue in order, so the last write's answer
    // means all have landed.
    for (int day = 0; day < 30; day += 3) {
        const QDateTime dayStart = today.addDays(-day);
        for (int index = 0; index < appCount; ++index) {
            // Larger first, each app a little less than the one before.
            const double seconds = 60.0 * (appCount - index) + 7;
            store->addActiveTime(seconds, appId(index), appName(index, names), 1, dayStart);
        }
    }
    for (int index = 0; index < siteCount; ++index)
        store->addWebsiteTime(5.0 * (siteCount - index) + 3, domain(index, names), today);
    for (int index = 0; index < siteCount; index += 7)
        store->addWebsiteTime(40, domain(index, names), today.addDays(-4));

    const QDateTime now = today.addSecs(9 * 3600);
    for (int index = 0; index < 40; ++index) {
        const auto created = store->createTask(
            taskTitle(index, names), taskTitle(index, names), now.addDays(3), 4, now);
        if (index % 3 == 0) {
            const std::optional<TaskSummary> task = created.result();
            if (task)
                store->setTaskCompleted(task->id, true, now);
        }
    }
    store->summary(today).waitForFinished();
    return store;
}

QVariantMap FullHistory::categoryOverrides()
{
    QVariantMap overrides;
    for (int index = 0; index < appCount; ++index) {
        if (isOverridden(index))
            overrides.insert(
                appId(index), QString::fromLatin1(overriddenCategories[index / 5 % 5]));
    }
    return overrides;
}

QList<RunningApp> FullHistory::runningApps(Names names)
{
    QList<RunningApp> apps;
    for (int index = 0; index < appCount; ++index)
        apps.append({appId(index), appName(index, names), 1000 + index});
    return apps;
}

bool FullHistory::writeDesktopEntries(const QString &dataDir, Names names)
{
    const QString folder = dataDir + QStringLiteral("/applications/");
    if (!QDir().mkpath(folder))
        return false;
    for (int index = 0; index < appCount; ++index) {
        QFile entry(folder + appId(index) + QStringLiteral(".desktop"));
        const QByteArray text = "[Desktop Entry]\nType=Application\nName="
            + appName(index, names).toUtf8() + "\nExec=true\n";
        if (!entry.open(QIODevice::WriteOnly) || entry.write(text) != text.size())
            return false;
    }
    return true;
}
