#include "app/startupbuswatchdog.h"

#include "app/sessionbusprobe.h"

#include <QLoggingCategory>

#include <cstring>

#include <dirent.h>
#include <sys/socket.h>
#include <sys/un.h>

Q_LOGGING_CATEGORY(lcStartupBus, "org.farlook.Farlook.SessionBus")

namespace
{
constexpr std::chrono::milliseconds kRecheck(100);
}

StartupBusWatchdog::StartupBusWatchdog(
    QByteArray address, std::chrono::milliseconds bound, std::chrono::milliseconds probeBound)
    : m_address(std::move(address))
    , m_bound(bound)
    , m_probeBound(probeBound)
{
    if (!SessionBusProbe::socketName(m_address).isEmpty())
        m_thread = std::thread([this] { watch(); });
}

StartupBusWatchdog::~StartupBusWatchdog()
{
    finish();
}

void StartupBusWatchdog::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_finished.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void StartupBusWatchdog::watch()
{
    bool silent = false;
    for (;;) {
        {
            // Once the daemon is known silent, connections the start goes on
            // making to it (libpulse makes its own, and waits for ever) are
            // cut as soon as they appear.
            std::unique_lock lock(m_mutex);
            if (m_finished.wait_for(lock, silent ? kRecheck : m_bound, [this] { return m_done; }))
                return;
        }
        // Slow is not frozen: only a daemon that leaves a fresh probe
        // unanswered is cut off.
        if (!silent
            && SessionBusProbe::probe(m_address, m_probeBound) != SessionBusProbe::Verdict::silent)
            continue;
        std::lock_guard lock(m_mutex);
        if (m_done)
            return;
        cutConnectionsTo(SessionBusProbe::socketName(m_address));
        if (silent)
            continue;
        silent = true;
        qCWarning(lcStartupBus,
            "the session bus at %s stopped answering during the start; running without it (no "
            "tray icon, notifications or single-instance name until the next start)",
            m_address.constData());
    }
}

int StartupBusWatchdog::cutConnectionsTo(const QByteArray &socketName)
{
    if (socketName.isEmpty())
        return 0;
    DIR *fds = ::opendir("/proc/self/fd");
    if (!fds)
        return 0;
    int cut = 0;
    while (const dirent *entry = ::readdir(fds)) {
        char *end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == ::dirfd(fds))
            continue;
        sockaddr_un peer {};
        socklen_t length = sizeof peer;
        if (::getpeername(int(fd), reinterpret_cast<sockaddr *>(&peer), &length) != 0
            || peer.sun_family != AF_UNIX)
            continue;
        const auto nameLength = qsizetype(length) - qsizetype(offsetof(sockaddr_un, sun_path));
        if (nameLength <= 0)
            continue;
        QByteArray name(peer.sun_path, nameLength);
        // A path comes with its terminating NUL; an abstract name without one.
        if (name.endsWith('\0') && !name.startsWith('\0'))
            name.chop(1);
        if (name != socketName)
            continue;
        // Shut down, not closed: the descriptor stays libdbus's to close, and
        // its waiting calls see the end of the stream at once.
        if (::shutdown(int(fd), SHUT_RDWR) == 0)
            ++cut;
    }
    ::closedir(fds);
    return cut;
}
