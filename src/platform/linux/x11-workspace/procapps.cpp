#include "platform/linux/x11-workspace/procapps.h"

#include "platform/desktopentryresolver.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The start of a small file (a /proc entry), read with plain calls: QFile
// would stat it three times and read it three times first. Empty when
// unreadable.
QByteArray readSmallFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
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
std::optional<quint64> startTime(const QByteArray &dir)
{
    const QByteArray line = readSmallFile(dir + "/stat");
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // After the name: state is field 3, so start time (22) is index 19.
    if (fields.size() <= 19)
        return std::nullopt;
    return fields[19].toULongLong();
}

// The value of `name` in the environment the process started with; empty
// when it has none or the file is unreadable.
QByteArray environmentValue(const QByteArray &dir, const QByteArray &name)
{
    QFile file(QFile::decodeName(dir + "/environ"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray prefix = name + '=';
    for (const QByteArray &entry : file.readAll().split('\0')) {
        if (entry.startsWith(prefix))
            return entry.mid(prefix.size());
    }
    return {};
}

QString commandName(const QByteArray &dir)
{
    return QString::fromUtf8(readSmallFile(dir + "/comm")).trimmed();
}

// A directory entry's name as a pid: digits only, none for anything else.
std::optional<qint64> pidOf(const char *name)
{
    qint64 pid = 0;
    const char *c = name;
    for (; *c >= '0' && *c <= '9'; ++c) {
        if (pid > (std::numeric_limits<qint64>::max() - 9) / 10)
            return std::nullopt;
        pid = pid * 10 + (*c - '0');
    }
    if (c == name || *c != '\0' || pid <= 0)
        return std::nullopt;
    return pid;
}

// The file name of process `pid`'s executable, read from its link in
// `encodedRoot` (a /proc path in the file system's encoding).
QString executableName(qint64 pid, const QByteArray &encodedRoot)
{
    // One readlink; QFileInfo would stat the link as well.
    const QByteArray link = encodedRoot + '/' + QByteArray::number(pid) + "/exe";
    char target[PATH_MAX];
    const ssize_t size = ::readlink(link.constData(), target, sizeof target);
    if (size <= 0)
        return {};
    const char *slash = static_cast<const char *>(memrchr(target, '/', size_t(size)));
    const qsizetype start = slash ? slash - target + 1 : 0;
    QString name = QFile::decodeName(QByteArray(target + start, size - start));
    // An executable replaced on disk while running reads as "name (deleted)".
    if (name.endsWith(QStringLiteral(" (deleted)")))
        name.chop(10);
    return name;
}

// The numeric entries of `encodedRoot` with their inode numbers, as one
// directory listing returns them.
QList<std::pair<qint64, quint64>> listPids(const QByteArray &encodedRoot)
{
    QList<std::pair<qint64, quint64>> pids;
    DIR *dir = opendir(encodedRoot.constData());
    if (!dir)
        return pids;
    while (const dirent *entry = readdir(dir)) {
        if (const std::optional<qint64> pid = pidOf(entry->d_name))
            pids.append({*pid, entry->d_ino});
    }
    closedir(dir);
    return pids;
}

} // namespace

QString processExecutableName(qint64 pid, const QString &procRoot)
{
    return executableName(pid, QFile::encodeName(procRoot));
}

ProcApps::ProcApps(const DesktopEntryResolver &resolver, QString procRoot, QByteArray session)
    : m_resolver(resolver)
    , m_procRoot(std::move(procRoot))
    , m_encodedRoot(QFile::encodeName(m_procRoot))
    , m_session(std::move(session))
    , m_uid(getuid())
{
}

std::optional<ProcApps::Process> ProcApps::read(qint64 pid, quint64 inode) const
{
    const QByteArray dir = m_encodedRoot + '/' + QByteArray::number(pid);
    struct stat info;
    if (::stat(dir.constData(), &info) != 0)
        return std::nullopt; // gone meanwhile
    Process process;
    process.inode = inode;
    if (info.st_uid != m_uid) {
        process.settled = true; // not ours: never named, so never read again
        return process;
    }
    QString id = m_resolver.appIdForExecutable(executableName(pid, m_encodedRoot));
    if (id.isEmpty())
        id = m_resolver.appIdForExecutable(commandName(dir));
    if (id.isEmpty())
        return process;
    if (!m_session.isEmpty()) {
        const QByteArray session = environmentValue(dir, "XDG_SESSION_ID");
        if (!session.isEmpty() && session != m_session) {
            process.settled = true; // another session's: never an app here
            return process;
        }
    }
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
    const int fd = ::open((m_encodedRoot + "/loadavg").constData(), O_RDONLY | O_CLOEXEC);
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
    if (nothingStarted)
        recheck(knownByPid);
    else
        listAndRead(knownByPid);
    m_looksSinceListing = nothingStarted ? m_looksSinceListing + 1 : 0;
    m_lastPid = last;
    m_namedByWindows.clear();
    for (auto it = knownByPid.cbegin(); it != knownByPid.cend(); ++it)
        m_namedByWindows.insert(it.key());
    return ordered();
}

void ProcApps::listAndRead(const QHash<qint64, RunningApp> &knownByPid)
{
    // Updated in place: most processes are known, and rebuilding the table
    // for each look cost more than reading the few new ones. Entries the
    // listing does not keep are dropped at the end.
    const quint64 listing = ++m_listings;
    const QList<std::pair<qint64, quint64>> pids = listPids(m_encodedRoot);
    for (const auto &[pid, inode] : pids) {
        const auto seen = m_processes.find(pid);
        const bool known = seen != m_processes.end() && seen->inode == inode;
        if (known && (seen->settled || seen->app)) {
            seen->listing = listing;
            continue;
        }
        // Already named by its window: nothing to read. It is read once its
        // window is gone, if it still runs then.
        if (knownByPid.contains(pid))
            continue;
        ++m_readAtLastLook;
        if (std::optional<Process> process = read(pid, inode)) {
            process->settled = process->settled || known;
            process->listing = listing;
            m_processes.insert(pid, *process);
        }
    }
    m_processes.removeIf([listing](const auto &entry) { return entry.value().listing != listing; });
}

void ProcApps::recheck(const QHash<qint64, RunningApp> &knownByPid)
{
    // In place, as a listing is: copying the table at every look cost more
    // than the few checks it holds.
    const auto alive = [this](qint64 pid) {
        struct stat info;
        const QByteArray dir = m_encodedRoot + '/' + QByteArray::number(pid);
        return ::stat(dir.constData(), &info) == 0;
    };
    m_processes.removeIf([&](const auto &entry) {
        const qint64 pid = entry.key();
        Process &known = entry.value();
        if (known.app)
            return !alive(pid); // no new process, so the pid is still this one
        if (known.settled)
            return false;
        if (knownByPid.contains(pid))
            return true;
        // Caught before it exec'd at the last look: its second read names it.
        ++m_readAtLastLook;
        std::optional<Process> process = read(pid, known.inode);
        if (!process)
            return true;
        process->settled = true;
        known = *process;
        return false;
    });
    for (const qint64 pid : std::as_const(m_namedByWindows)) {
        if (knownByPid.contains(pid) || m_processes.contains(pid))
            continue;
        ++m_readAtLastLook;
        if (std::optional<Process> process = read(pid, 0))
            m_processes.insert(pid, *process);
    }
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
