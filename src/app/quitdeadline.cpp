#include "app/quitdeadline.h"

#include "store/quitbounds.h"

#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <semaphore.h>
#include <thread>
#include <unistd.h>

namespace
{
Q_LOGGING_CATEGORY(lcQuitDeadline, "org.farlook.Farlook.Lifecycle")

// Posted by the signal handler, so it lives as long as the process can get
// a signal: never destroyed.
sem_t g_signalled;
std::atomic<bool> g_armed {false};
// Written at the deadline with write(2): by then the main thread may be
// inside Qt's logging, or exit() may have destroyed it.
char g_line[512];
size_t g_lineLength = 0;

void watch()
{
    while (::sem_wait(&g_signalled) != 0) {
        if (errno != EINTR) {
            qCWarning(lcQuitDeadline, "no deadline on the quit: %s", strerror(errno));
            return;
        }
    }
    std::this_thread::sleep_for(QuitBounds::deadline);
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, g_line, g_lineLength);
    ::_exit(0);
}

} // namespace

namespace QuitDeadline
{

void arm()
{
    if (g_armed)
        return;
    if (::sem_init(&g_signalled, 0, 0) != 0) {
        qCWarning(lcQuitDeadline, "no deadline on the quit: %s", strerror(errno));
        return;
    }
    const int length = std::snprintf(g_line, sizeof g_line,
        "%s: the quit did not end within %lld ms of the signal; ending now: breaks and pauses "
        "that wait went to the journal as they came, screen time not yet written is lost\n",
        lcQuitDeadline().categoryName(), static_cast<long long>(QuitBounds::deadline.count()));
    g_lineLength = std::min(size_t(std::max(length, 0)), sizeof g_line - 1);
    g_armed = true;
    std::thread(watch).detach();
}

void signalReceived()
{
    if (g_armed)
        ::sem_post(&g_signalled);
}

} // namespace QuitDeadline
