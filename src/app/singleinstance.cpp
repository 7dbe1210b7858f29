#include "app/singleinstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcSingleInstance, "org.farlook.Farlook.SingleInstance")

namespace
{

constexpr int activateTimeoutMs = 500;
// For every call to the bus daemon itself (names, the caller's uid): it
// answers in a moment when it runs, and the timer must not wait on one that
// is stopped or hung.
constexpr int busDaemonTimeoutMs = 500;
// RequestName's flag: fail rather than wait in the queue for the name.
constexpr uint doNotQueue = 4;
// Its answers that leave us the owner.
constexpr uint primaryOwner = 1;
constexpr uint alreadyOwner = 4;

bool isNoAnswer(const QDBusError &error)
{
    return error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout;
}

} // namespace

SingleInstance::SingleInstance(
    const QDBusConnection &bus, const QString &lockFilePath, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_lockFilePath(lockFilePath)
{
}

SingleInstance::~SingleInstance()
{
    if (m_ownsName)
        releaseName();
}

// Without waiting for the answer: a bus that does not answer must not hold
// up the quit, and the name goes with our connection anyway.
void SingleInstance::releaseName()
{
    m_bus.unregisterObject(objectPath);
    m_bus.interface()->asyncCall(QStringLiteral("ReleaseName"), serviceName);
    m_ownsName = false;
}

QString SingleInstance::standardLockFilePath()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString declared = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The runtime folder the session gives us is this user's alone.
    if (!runtime.isEmpty() && !declared.isEmpty() && QFileInfo(runtime) == QFileInfo(declared))
        return runtime + QStringLiteral("/org.farlook.Farlook.lock");
    // Qt's fallback for an unusable one, or none at all, lies in the shared
    // temporary folder, where every user's Farlook looks: the name carries
    // the user, so one user's lock never sends another's Farlook away.
    return (runtime.isEmpty() ? QDir::tempPath() : runtime)
        + QStringLiteral("/org.farlook.Farlook-%1.lock").arg(::getuid());
}

SingleInstance::Outcome SingleInstance::claim()
{
    if (m_outcome)
        return *m_outcome;
    if (m_bus.isConnected() && !claimBusName()) {
        askOwnerToShow();
        m_outcome = Outcome::alreadyRunning;
        return *m_outcome;
    }
    // Also with the name: a launch without a session bus (or on another one)
    // must still find this process.
    if (!claimLockFile()) {
        qCInfo(lcSingleInstance, "Farlook is already running (lock file %s held); leaving",
            qUtf8Printable(m_lockFilePath));
        if (m_ownsName)
            releaseName();
        m_outcome = Outcome::alreadyRunning;
        return *m_outcome;
    }
    m_outcome = Outcome::primary;
    return *m_outcome;
}

bool SingleInstance::claimBusName()
{
    // Shared by every user of this connection's daemon interface, Qt's own
    // included.
    m_bus.interface()->setTimeout(busDaemonTimeoutMs);
    // The object first, so a launch that sees the name can call it at once.
    m_bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply
        = m_bus.interface()->registerService(serviceName,
            QDBusConnectionInterface::DontQueueService,
            QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        if (isNoAnswer(reply.error())) {
            // The bus holds the request and answers it when it runs again:
            // the name is ours then, and the lock file decides meanwhile.
            qCWarning(lcSingleInstance, "the session bus did not answer for %s; asking again",
                qUtf8Printable(serviceName));
            claimBusNameLater();
            return true;
        }
        // The bus refused for another reason: treat it as absent and let the
        // lock file decide.
        qCWarning(lcSingleInstance, "could not claim %s on the session bus: %s",
            qUtf8Printable(serviceName), qUtf8Printable(reply.error().message()));
        m_bus.unregisterObject(objectPath);
        return true;
    }
    if (reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        m_bus.unregisterObject(objectPath);
        return false;
    }
    m_ownsName = true;
    return true;
}

// Without waiting for the answer; asked again while the bus does not answer.
void SingleInstance::claimBusNameLater()
{
    QDBusMessage request = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("RequestName"));
    request << serviceName << doNotQueue;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(request), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            if (isNoAnswer(reply.error()) && m_bus.isConnected())
                claimBusNameLater();
            return;
        }
        if (reply.value() == primaryOwner || reply.value() == alreadyOwner) {
            m_ownsName = true;
            qCInfo(lcSingleInstance, "owns %s on the session bus", qUtf8Printable(serviceName));
            return;
        }
        // Another Farlook of this user holds it, under another runtime folder.
        qCWarning(lcSingleInstance, "%s is owned by another Farlook on this session bus",
            qUtf8Printable(serviceName));
        m_bus.unregisterObject(objectPath);
    });
}

bool SingleInstance::claimLockFile()
{
    m_lock = std::make_unique<QLockFile>(m_lockFilePath);
    // Only a live holder counts: a lock left by a crashed run is taken over.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    if (m_lock->error() == QLockFile::LockFailedError)
        return false;
    // An unusable runtime folder must not keep the timer from running.
    qCWarning(lcSingleInstance,
        "could not create the lock file %s; not guarding against a "
        "second launch without a session bus",
        qUtf8Printable(m_lockFilePath));
    m_lock.reset();
    return true;
}

void SingleInstance::askOwnerToShow()
{
    const QDBusMessage call = QDBusMessage::createMethodCall(
        serviceName, objectPath, serviceName, QStringLiteral("Activate"));
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, activateTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        qCInfo(lcSingleInstance, "Farlook is already running; asked it to show itself");
    else
        qCWarning(lcSingleInstance, "Farlook is already running but did not answer: %s",
            qUtf8Printable(reply.errorMessage()));
}

void SingleInstance::Activate(const QDBusMessage &message)
{
    // The session bus is the user's own, but a bus shared with other users
    // (a misconfigured or system-wide bus) must not let them raise our windows.
    const QDBusReply<uint> uid = m_bus.interface()->serviceUid(message.service());
    if (!uid.isValid() || uid.value() != uint(getuid())) {
        qCWarning(lcSingleInstance, "ignored an activation from another user");
        return;
    }
    // Queued: the caller waits for our reply, which goes out when this slot
    // returns, not after the window has been built.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT activationRequested(); }, Qt::QueuedConnection);
}
