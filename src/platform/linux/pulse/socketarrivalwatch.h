#pragma once

#include <QByteArray>

#include <functional>

#include <pulse/mainloop-api.h>

// Tells when a server's socket may have appeared at a path: an entry of the
// socket's name is created or moved into its folder, or the folder itself
// appears in its parent (then the folder is watched too). One inotify
// descriptor of its own, read through the main loop's io events, so noticing
// costs no wakeup while the folders stay still.
//
// Lives on the libpulse main loop's thread: made, used and destroyed with the
// loop locked (or stopped); `noticed` runs there, with the loop locked.
class SocketArrivalWatch
{
public:
    // Watches nothing when neither the folder nor its parent exists yet.
    SocketArrivalWatch(
        pa_mainloop_api *api, const QByteArray &socketPath, std::function<void()> noticed);
    ~SocketArrivalWatch();
    SocketArrivalWatch(const SocketArrivalWatch &) = delete;
    SocketArrivalWatch &operator=(const SocketArrivalWatch &) = delete;

    bool isWatching() const { return m_folderWatch >= 0 || m_parentWatch >= 0; }

private:
    static void onReadable(
        pa_mainloop_api *, pa_io_event *, int fd, pa_io_event_flags_t, void *userdata);
    void watchFolder();
    // Whether an event read from the descriptor says the socket may be there.
    bool readEvents();

    pa_mainloop_api *m_api;
    QByteArray m_folder;
    QByteArray m_name;
    QByteArray m_parent;
    QByteArray m_folderName;
    std::function<void()> m_noticed;
    int m_fd = -1;
    int m_folderWatch = -1;
    int m_parentWatch = -1;
    pa_io_event *m_event = nullptr;
};
