/*
 * Turns logind's signals on the system bus into the SessionEvents notifications for sleep, wake,
 * lock, unlock and session activity. start() connects Manager.PrepareForSleep, asks the
 * LogindSession for this session's path, and requests a sleep delay inhibitor. When the path
 * arrives, watchSession() connects the session's signals and reads its current state. The counters
 * m_run and m_delayRequest are bumped to invalidate asynchronous replies that belong to an earlier
 * run or to a superseded request. Every slot goes through fromLogind(), so only messages from the
 * current owner of the logind name count.
 */
#include "platform/linux/logind/logindsessionevents.h"

#include "platform/linux/dbus-names/busnameowner.h"
#include "platform/linux/logind/logindsession.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLogind, "org.farlook.Farlook.SessionEvents")

LogindSessionEvents::LogindSessionEvents(LogindSession &session, QObject *parent)
    : SessionEvents(parent)
    , m_session(session)
    , m_bus(session.bus())
{
}

// The object owns its lookup here; m_ownSession is declared before m_session, so the reference
// binds to an already built object.
LogindSessionEvents::LogindSessionEvents(
    const QDBusConnection &systemBus, const QString &sessionId, QObject *parent)
    : SessionEvents(parent)
    , m_ownSession(std::make_unique<LogindSession>(systemBus, sessionId))
    , m_session(*m_ownSession)
    , m_bus(systemBus)
{
}

LogindSessionEvents::~LogindSessionEvents()
{
    // Disconnects the bus signals aimed at this object and drops the inhibitor descriptor before
    // the object goes away.
    stop();
}

void LogindSessionEvents::start()
{
    // Returning early stops a second start() from bumping m_run again and issuing a second lookup.
    if (m_running)
        return;
    // This is set even without a bus, so a later stop() still balances it; stop() then skips the
    // disconnect.
    m_running = true;
    if (!m_bus.isConnected()) {
        qCWarning(lcLogind) << "system bus unavailable; sleep and lock events from logind are off";
        return;
    }
    connectSignals(true);
    // The lookup is asked first, so logind answers it before the inhibitor.
    const quint64 run = ++m_run;
    // If the path is already known, the callback runs at once. The captured run drops an answer
    // that lands after stop() or a restart.
    m_session.find(this, [this, run](const QString &path) {
        if (run == m_run && m_running)
            watchSession(path);
    });
    takeSleepDelay();
}

void LogindSessionEvents::watchSession(const QString &path)
{
    // An empty path leaves m_sessionPath empty, so connectSignals(false) later touches only the
    // manager signal.
    if (path.isEmpty()) {
        qCWarning(lcLogind)
            << "no logind session found; lock and session-switch events from logind are off";
        return;
    }
    // The path is stored before connecting so that stop() disconnects exactly the same path.
    m_sessionPath = path;
    m_bus.connect(QString(), m_sessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"), this,
        SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
    m_bus.connect(QString(), m_sessionPath, QString::fromLatin1(logindSessionInterface),
        QStringLiteral("Lock"), this, SLOT(onLock(QDBusMessage)));
    readInitialState();
}

// The state at start is taken without events; a change that arrives first wins.
void LogindSessionEvents::readInitialState()
{
    QDBusMessage getAll = QDBusMessage::createMethodCall(QString::fromLatin1(logindService),
        m_sessionPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    getAll.setArguments({QString::fromLatin1(logindSessionInterface)});
    // Snapshots the flags at call time. For example, if LockedHint true arrives before the reply,
    // m_locked is already true and differs from the false snapshot, so the reply's older value is
    // ignored. This path sets the flags without emitting anything.
    const quint64 run = m_run;
    const bool lockedBefore = m_locked;
    const bool activeBefore = m_active;
    LogindSession::callAsync(
        m_bus, getAll, this, [this, run, lockedBefore, activeBefore](const QDBusMessage &reply) {
            if (run != m_run || !m_running || reply.type() != QDBusMessage::ReplyMessage
                || reply.arguments().isEmpty())
                return;
            const QVariantMap properties = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
            if (m_locked == lockedBefore) {
                // A missing key keeps the current value through the default argument.
                m_locked = properties.value(QStringLiteral("LockedHint"), m_locked).toBool();
            }
            if (m_active == activeBefore)
                m_active = properties.value(QStringLiteral("Active"), m_active).toBool();
        });
}

void LogindSessionEvents::stop()
{
    if (!m_running)
        return;
    m_running = false;
    // Bumping both counters makes every pending inhibitor, lookup and GetAll reply fail its check.
    ++m_delayRequest;
    ++m_run;
    if (m_bus.isConnected())
        connectSignals(false);
    m_sessionPath.clear();
    // logind releases a delay inhibitor once its file descriptor is closed.
    m_sleepDelay = QDBusUnixFileDescriptor();
}

void LogindSessionEvents::connectSignals(bool connect)
{
    // Created on the first start() as a child of this object and then kept across stop() and
    // start().
    if (connect && !m_logindOwner)
        m_logindOwner = new BusNameOwner(QString::fromLatin1(logindService), m_bus, this);
    // Without the service's name, which would make QtDBus look its owner up
    // with a blocking call; the slots accept only the current owner of
    // org.freedesktop.login1 (fromLogind).
    const auto apply = [&](const QString &path, const QString &interface, const QString &name,
                           const char *slot) {
        if (connect)
            m_bus.connect(QString(), path, interface, name, this, slot);
        else
            m_bus.disconnect(QString(), path, interface, name, this, slot);
    };
    apply(QString::fromLatin1(logindManagerPath), QString::fromLatin1(logindManagerInterface),
        QStringLiteral("PrepareForSleep"), SLOT(onPrepareForSleep(bool, QDBusMessage)));
    // Before a session is found, only the manager signal is connected or disconnected;
    // watchSession() connects the session signals itself.
    if (m_sessionPath.isEmpty())
        return;
    apply(m_sessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"),
        SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
    apply(m_sessionPath, QString::fromLatin1(logindSessionInterface), QStringLiteral("Lock"),
        SLOT(onLock(QDBusMessage)));
}

bool LogindSessionEvents::fromLogind(const QDBusMessage &message) const
{
    // Messages that arrive before m_logindOwner exists, or from any other sender, are rejected.
    return m_logindOwner && m_logindOwner->isOwner(message.service());
}

void LogindSessionEvents::takeSleepDelay()
{
    // A call still in flight is not detected here; a new request supersedes it by bumping
    // m_delayRequest.
    if (!m_running || m_sleepDelay.isValid())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        logindService, logindManagerPath, logindManagerInterface, QStringLiteral("Inhibit"));
    // The arguments are what, who, why and mode. The "delay" mode lets logind hold off sleep until
    // the descriptor is closed or its delay limit passes.
    call.setArguments({QStringLiteral("sleep"), QStringLiteral("Farlook"),
        QStringLiteral("Pause the break timer before the machine sleeps"),
        QStringLiteral("delay")});
    const quint64 request = ++m_delayRequest;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, logindCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, request] {
        // Scheduled first, so the watcher is freed on every return path.
        watcher->deleteLater();
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
        // A request superseded by stop(), by a later takeSleepDelay() or by PrepareForSleep(true)
        // is ignored, and its descriptor goes away with the reply.
        if (request != m_delayRequest || !m_running)
            return;
        if (reply.isError()) {
            // The warning is logged once per object; later failures stay silent.
            if (!m_loggedDelayFailure)
                qCWarning(lcLogind)
                    << "could not take the sleep delay; sleep may begin before the timer pauses:"
                    << reply.error().message();
            m_loggedDelayFailure = true;
            return;
        }
        m_sleepDelay = reply.value();
    });
}

void LogindSessionEvents::onPrepareForSleep(bool sleeping, const QDBusMessage &message)
{
    if (!m_running || !fromLogind(message))
        return;
    if (sleeping) {
        Q_EMIT machineWillSleep();
        // Listeners are connected directly: the pause has been taken, so the
        // machine may go to sleep now.
        ++m_delayRequest;
        // The bump above also invalidates an Inhibit still in flight, so no descriptor taken late
        // is kept while the machine sleeps.
        m_sleepDelay = QDBusUnixFileDescriptor();
    } else {
        Q_EMIT machineDidWake();
        // Takes the delay again for the next sleep.
        takeSleepDelay();
    }
}

void LogindSessionEvents::onSessionPropertiesChanged(const QString &interface,
    const QVariantMap &changed, const QStringList &, const QDBusMessage &message)
{
    // PropertiesChanged for other interfaces on the same path is ignored.
    if (!m_running || interface != QLatin1String(logindSessionInterface) || !fromLogind(message))
        return;
    // The invalidated list is not read, so a property reported only as invalidated changes
    // nothing.
    if (const auto it = changed.constFind(QStringLiteral("LockedHint")); it != changed.constEnd())
        applyLocked(it->toBool());
    if (const auto it = changed.constFind(QStringLiteral("Active")); it != changed.constEnd())
        applyActive(it->toBool());
}

void LogindSessionEvents::onLock(const QDBusMessage &message)
{
    if (m_running && fromLogind(message))
        Q_EMIT lockRequested();
}

void LogindSessionEvents::applyLocked(bool locked)
{
    // Equal values emit nothing, so listeners see only transitions. m_locked starts false, so a
    // first LockedHint of false is silent.
    if (locked == m_locked)
        return;
    m_locked = locked;
    if (locked)
        Q_EMIT sessionLocked();
    else
        Q_EMIT sessionUnlocked();
}

void LogindSessionEvents::applyActive(bool active)
{
    // m_active starts true, so only a change to false, or back to true, is reported.
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        Q_EMIT sessionBecameActive();
    else
        Q_EMIT sessionResignedActive();
}
