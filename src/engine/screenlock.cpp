#include "engine/screenlock.h"

#include "platform/screenlocker.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcScreenLock, "org.farlook.Farlook.ScreenLock")

namespace
{

void logAnswer(bool accepted, const QString &error)
{
    if (accepted)
        qCInfo(lcScreenLock, "screen locked at break start");
    else
        qCCritical(lcScreenLock, "could not lock the screen: %s", qUtf8Printable(error));
}

} // namespace

void ScreenLock::lock()
{
    if (!m_locker) {
        logAnswer(false, QStringLiteral("no screen locker is available"));
        return;
    }
    // The answer may outlive this object (the engine quit meanwhile): it
    // only logs.
    m_locker->lock(&logAnswer);
}
