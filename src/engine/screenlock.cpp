#include "engine/screenlock.h"

#include "platform/screenlocker.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcScreenLock, "org.farlook.Farlook.ScreenLock")

bool ScreenLock::lock()
{
    QString error = QStringLiteral("no screen locker is available");
    if (m_locker && m_locker->lock(&error)) {
        qCInfo(lcScreenLock, "screen locked at break start");
        return true;
    }
    qCCritical(lcScreenLock, "could not lock the screen: %s", qUtf8Printable(error));
    return false;
}
