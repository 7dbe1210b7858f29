#include "platform/linux/x11-workspace/procapps.h"

#include "platform/desktopentryresolver.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The start of a small file (a /proc entry), read with plain calls: QFile
// would stat it three times and read it three times first. Empty when
// unreadable.
QByteArray readSmallFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char text[1024];
    const ssize_t size = ::read(fd, text, sizeof text);
    ::close(fd);
    return size > 0 ? QByteArray(text, size) : QByteArray();
}

// Field 22 of /proc/<pid>/stat: start time in clock ticks since boot. The
// command name (field 2) may hold spaces and parentheses, so fields are
// counted after its closing parenthesis.
std::optional<quint64> startTime(const QString &dir)
{
    const QByteArray line = readSmallFile(dir + QStringLiteral("/stat"));
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // After the name: state is field 3, so start time (22) is index 19.
    if (fields.size() <= 19)
        return std::nullopt;
    return fields[19].toULongLong();
}

QString commandName(const QString &dir)
{
    return QString::fromUtf8(readSmallFile(dir + QStringLiteral("/comm"))).trimmed();
}

// The numeric entries of `procRoot` with their inode numbers, as one
// directory listing returns them.
QHash<qint64, quint64> listPids(const QString &procRoot)
{
    QHash<qint64, quint64> pids;
    DIR *dir = opendir(QFile::encodeName(procRoot).constData());
    if (!dir)
        return pids;
    while (const dirent *entry = readdir(dir)) {
        bool numeric = false;
        const qint64 pid = QByteArray(entry->d_name).toLongLong(&numeric);
        if (numeric && pid > 0)
            pids.insert(pid, entry->d_ino);
    }
    closedir(dir);
    return pids;
}

} // namespace

QString processExecutableName(qint64 pid, const QString &procRoot)
{
    // One readlink; QFileInfo would stat the link as well.
    const QByteArray link = QFile::encodeName(QStringLiteral("%1/%2/exe").arg(procRoot).arg(pid));
    char target[PATH_MAX];
    const ssize_t size = ::readlink(link.constData(), target, sizeof target);
    if (size <= 0)
        return {};
    QString name = QFileInfo(QFile::decodeName(QByteArray(target, size))).fileName();
    // An executable replaced on disk while running reads as "name (deleted)".
    if (name.endsWith(QStringLiteral(" (deleted)")))
        name.chop(10);
    return name;
}

ProcApps::ProcApps(const DesktopEntryResolver &resolver, QString procRoot)
    : m_resolver(resolver)
    , m_procRoot(std::move(procRoot))
{
}

std::optional<ProcApps::Process> ProcApps::read(qint64 pid, quint64 inode) const
{
    const QString dir = m_procRoot + QLatin1Char('/') + QString::number(pid);
    struct stat info;
    if (::stat(QFile::encodeName(dir).constData(), &info) != 0)
        return std::nullopt; // gone meanwhile
    Process process;
    process.inode = inode;
    if (info.st_uid != getuid()) {
        process.settled = true; // not ours: never named, so never read again
        return process;
    }
    QString id = m_resolver.appIdForExecutable(processExecutableName(pid, m_procRoot));
    if (id.isEmpty())
        id = m_resolver.appIdForExecutable(commandName(dir));
    if (id.isEmpty())
        return process;
    // Only an app needs its start time, to be ordered among the others.
    const std::optional<quint64> started = startTime(dir);
    if (!started)
        return std::nullopt;
    process.startTime = *started;
    const QString name = m_resolver.displayName(id);
    process.app = RunningApp {id, name.isEmpty() ? id : name, pid};
    return process;
}

// The fifth field of loadavg: the pid most recently handed out in this pid
// namespace.
std::optional<qint64> ProcApps::lastPid() const
{
    // Read with plain calls: QFile would stat the file three times first.
    const int fd = ::open(QFile::encodeName(m_procRoot + QStringLiteral("/loadavg")).constData(),
        O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char text[128];
    const ssize_t size = ::read(fd, text, sizeof text);
    ::close(fd);
    if (size <= 0)
        return std::nullopt;
    const QList<QByteArray> fields = QByteArray(text, size).trimmed().split(' ');
    if (fields.size() < 5)
        return std::nullopt;
    bool ok = false;
    const qint64 pid = fields[4].toLongLong(&ok);
    return ok ? std::optional<qint64>(pid) : std::nullopt;
}

QList<RunningApp> ProcApps::look(const QHash<qint64, RunningApp> &knownByPid)
{
    m_readAtLastLook = 0;
    const std::optional<qint64> last = lastPid();
    const bool nothingStarted = last && m_lastPid == last && !m_processes.isEmpty()
        && m_looksSinceListing + 1 < fullLookEvery;
    m_listedAtLastLook = !nothingStarted;
    m_processes = nothingStarted ? recheck(knownByPid) : listAndRead(knownByPid);
    m_looksSinceListing = nothingStarted ? m_looksSinceListing + 1 : 0;
    m_lastPid = last;
    m_namedByWindows.clear();
    for (auto it = knownByPid.cbegin(); it != knownByPid.cend(); ++it)
        m_namedByWindows.insert(it.key());
    return ordered();
}

QHash<qint64, ProcApps::Process> ProcApps::listAndRead(const QHash<qint64, RunningApp> &knownByPid)
{
    const QHash<qint64, quint64> pids = listPids(m_procRoot);
    QHash<qint64, Process> processes;
    processes.reserve(pids.size());
    for (auto it = pids.cbegin(); it != pids.cend(); ++it) {
        const qint64 pid = it.key();
        const auto seen = m_processes.constFind(pid);
        const bool known = seen != m_processes.cend() && seen->inode == it.value();
        if (known && (seen->settled || seen->app)) {
            processes.insert(pid, *seen);
            continue;
        }
        // Already named by its window: nothing to read. It is read once its
        // window is gone, if it still runs then.
        if (knownByPid.contains(pid))
            continue;
        ++m_readAtLastLook;
        if (std::optional<Process> process = read(pid, it.value())) {
            process->settled = process->settled || known;
            processes.insert(pid, *process);
        }
    }
    return processes;
}

QHash<qint64, ProcApps::Process> ProcApps::recheck(const QHash<qint64, RunningApp> &knownByPid)
{
    QHash<qint64, Process> processes;
    processes.reserve(m_processes.size());
    const auto alive = [this](qint64 pid) {
        struct stat info;
        const QString dir = m_procRoot + QLatin1Char('/') + QString::number(pid);
        return ::stat(QFile::encodeName(dir).constData(), &info) == 0;
    };
    for (auto it = m_processes.cbegin(); it != m_processes.cend(); ++it) {
        if (it->settled && !it->app) {
            processes.insert(it.key(), *it);
        } else if (it->app) {
            if (alive(it.key())) // no new process, so the pid is still this one
                processes.insert(it.key(), *it);
        } else if (!knownByPid.contains(it.key())) {
            // Caught before it exec'd at the last look: its second read names it.
            ++m_readAtLastLook;
            if (std::optional<Process> process = read(it.key(), it->inode)) {
                process->settled = true;
                processes.insert(it.key(), *process);
            }
        }
    }
    for (const qint64 pid : std::as_const(m_namedByWindows)) {
        if (knownByPid.contains(pid) || processes.contains(pid))
            continue;
        ++m_readAtLastLook;
        if (std::optional<Process> process = read(pid, 0))
            processes.insert(pid, *process);
    }
    return processes;
}

QList<RunningApp> ProcApps::ordered() const
{
    QList<const Process *> byStart;
    for (const Process &process : std::as_const(m_processes)) {
        if (process.app)
            byStart.append(&process);
    }
    std::sort(byStart.begin(), byStart.end(), [](const Process *a, const Process *b) {
        return a->startTime != b->startTime ? a->startTime < b->startTime
                                            : a->app->pid < b->app->pid;
    });
    QList<RunningApp> apps;
    QSet<QString> seenIds;
    for (const Process *process : std::as_const(byStart)) {
        if (!seenIds.contains(process->app->bundleIdentifier)) {
            seenIds.insert(process->app->bundleIdentifier);
            apps.append(*process->app);
        }
    }
    return apps;
}
