/*
 * Watches for a server socket appearing at a path, using one non-blocking inotify descriptor. The
 * constructor splits the path into folder and name, and the folder into parent and folder name,
 * then watches both folders and registers the descriptor with the main loop. onReadable drains the
 * descriptor through readEvents and runs the callback once per drain if any event matched. A
 * folder that goes away loses its watch, which the parent watch restores when the folder returns.
 */
#include "platform/linux/pulse/socketarrivalwatch.h"

#include <cerrno>
#include <tuple>
#include <utility>

#include <sys/inotify.h>
#include <unistd.h>

namespace
{

// Only entries that appear count: created or renamed into place. IN_ONLYDIR makes adding a watch
// fail unless the path is a folder.
constexpr uint32_t arrivals = IN_CREATE | IN_MOVED_TO | IN_ONLYDIR;

// The part of `path` before its last slash, and the part after it.
std::pair<QByteArray, QByteArray> split(const QByteArray &path)
{
    // Example: "/a/b/native" gives "/a/b" and "native"; "/a" gives "/" and "a"; "native" gives an
    // empty folder and "native".
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArray(), path};
    return {slash == 0 ? QByteArray("/") : path.left(slash), path.mid(slash + 1)};
}

} // namespace

SocketArrivalWatch::SocketArrivalWatch(
    pa_mainloop_api *api, const QByteArray &socketPath, std::function<void()> noticed)
    : m_api(api)
    , m_noticed(std::move(noticed))
{
    std::tie(m_folder, m_name) = split(socketPath);
    std::tie(m_parent, m_folderName) = split(m_folder);
    // A relative name or a path ending in a slash leaves nothing to watch, so no descriptor is
    // opened and isWatching stays false.
    if (m_folder.isEmpty() || m_name.isEmpty())
        return;
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    // A folder that is "/" itself splits into no folder name, so only the folder is watched.
    if (!m_parent.isEmpty() && !m_folderName.isEmpty())
        m_parentWatch = inotify_add_watch(m_fd, m_parent.constData(), arrivals);
    watchFolder();
    // Neither folder exists, so the descriptor is closed and the destructor finds nothing to undo.
    if (!isWatching()) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_event = m_api->io_new(m_api, m_fd, PA_IO_EVENT_INPUT, &SocketArrivalWatch::onReadable, this);
}

SocketArrivalWatch::~SocketArrivalWatch()
{
    // The io event goes before the descriptor is closed, so the loop never polls a closed
    // descriptor.
    if (m_event)
        m_api->io_free(m_event);
    if (m_fd >= 0)
        ::close(m_fd);
}

void SocketArrivalWatch::watchFolder()
{
    if (m_folderWatch < 0)
        m_folderWatch = inotify_add_watch(m_fd, m_folder.constData(), arrivals);
}

void SocketArrivalWatch::onReadable(
    pa_mainloop_api *, pa_io_event *, int, pa_io_event_flags_t, void *userdata)
{
    auto *self = static_cast<SocketArrivalWatch *>(userdata);
    if (self->readEvents())
        self->m_noticed();
}

bool SocketArrivalWatch::readEvents()
{
    bool arrived = false;
    // Aligned so each event header can be read in place. The loop reads until read returns no more
    // data; on this non-blocking descriptor that is a -1 with EAGAIN.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length <= 0) {
            if (length < 0 && errno == EINTR)
                continue;
            break;
        }
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // Each record is a header followed by len bytes of NUL-padded name.
            at += ssize_t(sizeof(inotify_event) + event->len);
            const QByteArray name = event->len ? QByteArray(event->name) : QByteArray();
            // An overflow means events were lost, so an arrival is assumed.
            if (event->mask & IN_Q_OVERFLOW) {
                arrived = true;
            } else if (event->mask & IN_IGNORED) {
                // The folder was removed (or the watch dropped): its return
                // is seen from the parent.
                if (event->wd == m_folderWatch)
                    m_folderWatch = -1;
                if (event->wd == m_parentWatch)
                    m_parentWatch = -1;
            } else if (event->wd == m_parentWatch && name == m_folderName) {
                // The socket may be in a folder made just now, before the
                // watch on it: look once anyway.
                watchFolder();
                arrived = true;
            } else if (event->wd == m_folderWatch && name == m_name) {
                arrived = true;
            }
        }
    }
    return arrived;
}
