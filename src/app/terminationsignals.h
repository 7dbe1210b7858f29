#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the main thread, so a
// session logout or Ctrl-C quits through the same path as the Quit action
// (tracker flush first). The C handler only writes the signal number into a
// pipe, and starts the QuitDeadline; everything else happens in the event
// loop. One instance per process, owned by main(). The handlers and the pipe
// stay until the process ends: a signal while the last objects go changes
// nothing, and the deadline still bounds the rest.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // Installs the handlers before anything else runs, so a signal that comes
    // while the start is still under way (a bus call may hold it) is kept in
    // the pipe and acted on once the event loop reads it, instead of killing
    // the process outright. The constructor installs them too when this was
    // not called.
    static void installEarly();

    explicit TerminationSignals(QObject *parent = nullptr);

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
};
