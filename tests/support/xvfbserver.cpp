#include "xvfbserver.h"

XvfbServer::XvfbServer()
{
    // -displayfd 1: the server prints its display number on our pipe once ready.
    if (!m_server.start(
            "Xvfb", {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"}))
        return;
    QProcess &process = m_server.process();
    while (!process.canReadLine() && process.waitForReadyRead(15'000)) { }
    const QString number = QString::fromUtf8(process.readLine()).trimmed();
    if (!number.isEmpty())
        m_display = QLatin1Char(':') + number;
}
