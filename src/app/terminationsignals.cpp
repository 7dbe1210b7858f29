/*
 * Routes termination signals through a non-blocking pipe: the C handler writes one byte per signal
 * and starts the quit deadline, and a socket notifier on the read end drains the bytes in the
 * event loop.
 */
#include "app/terminationsignals.h"

#include "app/quitdeadline.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcSignals, "org.farlook.Farlook.Lifecycle")

namespace
{

int g_pipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void forwardSignal(int signalNumber)
{
    // write can change errno under the interrupted code, so errno is saved here and restored on
    // the way out.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    QuitDeadline::signalReceived();
    errno = savedErrno;
}

} // namespace

void TerminationSignals::installEarly()
{
    if (g_pipe[0] >= 0)
        return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(lcSignals) << "cannot watch termination signals:" << strerror(errno);
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    struct sigaction action = {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls the signal interrupts resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signalNumber : kSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    installEarly();
    if (g_pipe[0] < 0)
        return;
    // A signal that came before this point is already in the pipe: the
    // notifier reports it at the event loop's first turn.
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
}

void TerminationSignals::readPipe()
{
    unsigned char byte = 0;
    // Drains every queued byte, so signals that arrived together each emit once; the non-blocking
    // read ends the loop when the pipe is empty.
    while (::read(g_pipe[0], &byte, 1) == 1) {
        qCInfo(lcSignals) << "received signal" << int(byte);
        Q_EMIT terminationRequested(int(byte));
    }
}
