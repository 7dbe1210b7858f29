#include "app/quitdeadline.h"

#include "store/farlookstore.h"

#include <QLoggingCategory>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <semaphore.h>
#include <unistd.h>

namespace
{
Q_LOGGING_CATEGORY(lcQuitDeadline, "org.farlook.Farlook.Lifecycle")

// Posted by the signal handler, so it lives as long as the process can get
// a signal: never destroyed.
sem_t g_signalled;
std::atomic<bool> g_watching {false};
} // namespace

QuitDeadline::QuitDeadline()
{
    static const bool initialised = ::sem_init(&g_signalled, 0, 0) == 0;
    if (!initialised) {
        qCWarning(lcQuitDeadline, "no bound on the quit: %s", strerror(errno));
        return;
    }
    m_thread = std::thread([this] { watch(); });
    g_watching = true;
}

QuitDeadline::~QuitDeadline()
{
    if (!m_thread.joinable())
        return;
    g_watching = false;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_returned.notify_all();
    ::sem_post(&g_signalled);
    m_thread.join();
}

void QuitDeadline::signalReceived()
{
    if (g_watching)
        ::sem_post(&g_signalled);
}

void QuitDeadline::watchStore(FarlookStore *store)
{
    std::lock_guard lock(m_mutex);
    m_store = store;
    m_storeState = store ? Store::open : Store::none;
}

void QuitDeadline::storeClosing()
{
    // Waits while the store is being asked, which is bounded.
    std::lock_guard lock(m_mutex);
    m_store = nullptr;
    if (m_storeState == Store::open)
        m_storeState = Store::closing;
}

void QuitDeadline::watch()
{
    while (::sem_wait(&g_signalled) != 0 && errno == EINTR) { }
    std::unique_lock lock(m_mutex);
    if (m_returned.wait_for(lock, bound, [this] { return m_stopping; }))
        return;
    if (m_storeState == Store::closing
        && m_returned.wait_for(lock, storeBound, [this] { return m_stopping; }))
        return;
    const auto [status, what] = keepWhatWaits();
    qCWarning(lcQuitDeadline, "the quit did not end within %lld ms of the signal: ending now; %s",
        static_cast<long long>(bound.count()), qUtf8Printable(what));
    // Nothing of Qt's or the libraries' runs on the way out: the main thread
    // may be inside them. The log goes to stderr, which holds nothing back.
    ::_exit(status);
}

std::pair<int, QString> QuitDeadline::keepWhatWaits()
{
    switch (m_storeState) {
    case Store::none:
        return {0, QStringLiteral("no history is open")};
    case Store::closing:
        return {1,
            QStringLiteral("the history was closing; its journal holds what waited when it was "
                           "last kept")};
    case Store::open:
        break;
    }
    const std::optional<FarlookStore::KeptWrites> kept = m_store->keepWaitingWritesNow(storeBound);
    if (!kept) {
        return {1,
            QStringLiteral("the history's thread did not answer; its journal holds what waited "
                           "when it was last kept")};
    }
    const SaveBacklog &waiting = kept->backlog;
    if (waiting.waitingWrites == 0)
        return {0, QStringLiteral("the history holds every write")};
    const QString counts = QStringLiteral("%1 write(s) that wait, %2 break(s) among them,")
                               .arg(waiting.waitingWrites)
                               .arg(waiting.waitingBreaks);
    if (kept->inJournal)
        return {0, QStringLiteral("the journal keeps the %1 for the next start").arg(counts)};
    return {1, QStringLiteral("the %1 could not be kept and are lost").arg(counts)};
}
