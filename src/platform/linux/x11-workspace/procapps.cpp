#include "platform/linux/x11-workspace/procapps.h"

#include "platform/desktopentryresolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Field 22 of /proc/<pid>/stat: start time in clock ticks since boot. The
// command name (field 2) may hold spaces and parentheses, so fields are
// counted after its closing parenthesis.
quint64 startTime(const QString &dir)
{
    QFile stat(dir + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // After the name: state is field 3, so start time (22) is index 19.
    return fields.size() > 19 ? fields[19].toULongLong() : 0;
}

QString commandName(const QString &dir)
{
    QFile comm(dir + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(comm.readAll()).trimmed();
}

} // namespace

QString processExecutableName(qint64 pid, const QString &procRoot)
{
    const QString target
        = QFileInfo(QStringLiteral("%1/%2/exe").arg(procRoot).arg(pid)).symLinkTarget();
    QString name = QFileInfo(target).fileName();
    // An executable replaced on disk while running reads as "name (deleted)".
    if (name.endsWith(QStringLiteral(" (deleted)")))
        name.chop(10);
    return name;
}

QList<RunningApp> scanProcApps(const DesktopEntryResolver &resolver, const QString &procRoot)
{
    struct Found {
        RunningApp app;
        quint64 started;
    };
    QList<Found> found;
    const uid_t me = getuid();
    const QStringList pids = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : pids) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString dir = procRoot + QLatin1Char('/') + entry;
        struct stat info;
        if (::stat(QFile::encodeName(dir).constData(), &info) != 0 || info.st_uid != me)
            continue;
        QString id = resolver.appIdForExecutable(processExecutableName(pid, procRoot));
        if (id.isEmpty())
            id = resolver.appIdForExecutable(commandName(dir));
        if (id.isEmpty())
            continue;
        const QString name = resolver.displayName(id);
        found.append({RunningApp {id, name.isEmpty() ? id : name, pid}, startTime(dir)});
    }
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return a.started != b.started ? a.started < b.started : a.app.pid < b.app.pid;
    });
    QList<RunningApp> apps;
    QSet<QString> seen;
    for (const Found &f : std::as_const(found)) {
        if (!seen.contains(f.app.bundleIdentifier)) {
            seen.insert(f.app.bundleIdentifier);
            apps.append(f.app);
        }
    }
    return apps;
}
