#pragma once

#include <QProcess>
#include <QStringList>

// A helper process that a test starts and that dies with the test: it is
// terminated (then killed) on destruction, and asked by the kernel to stop
// should the test process die first.
class PeerProcess
{
public:
    PeerProcess();
    ~PeerProcess();
    PeerProcess(const PeerProcess &) = delete;
    PeerProcess &operator=(const PeerProcess &) = delete;

    // Starts and waits for the process to be running; false when it could not start.
    bool start(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    void stop();
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
};
