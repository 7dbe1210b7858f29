/*
 * Runs one helper process with a chosen environment and stops it by terminating it first, killing
 * it only if it outlasts five seconds.
 */
#include "peerprocess.h"

#include <csignal>
#include <sys/prctl.h>

PeerProcess::PeerProcess()
{
    // Runs in the child between fork and exec, so the kernel sends the child SIGTERM once its
    // parent dies.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

PeerProcess::~PeerProcess()
{
    stop();
}

bool PeerProcess::start(
    const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    m_process.setProcessEnvironment(environment);
    m_process.start(program, arguments);
    return m_process.waitForStarted(10'000);
}

void PeerProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5'000)) {
        m_process.kill();
        m_process.waitForFinished(5'000);
    }
}
