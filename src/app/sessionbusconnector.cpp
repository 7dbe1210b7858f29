#include "app/sessionbusconnector.h"

#include "app/sessionbusprobe.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace
{
Q_LOGGING_CATEGORY(lcSessionBus, "org.farlook.Farlook.SessionBus")

// While the daemon stays silent the probe is repeated, less often the longer
// it lasts, so a bus frozen for good costs few wakeups.
constexpr std::chrono::milliseconds kLongestRetry {2000};
constexpr std::chrono::milliseconds kProbeBound {500};

std::atomic<bool> handshakeLeftBehind {false};

constexpr const char *kAddressVariable = "DBUS_SESSION_BUS_ADDRESS";
constexpr const char *kNoAddress = "disabled:";
} // namespace

struct SessionBusConnector::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    // Inside QtDBus's handshake, which cannot be cut short.
    bool connecting = false;
    std::optional<QDBusConnection> first;
    QPointer<SessionBusConnector> owner; // read on the GUI thread only
    std::thread thread;

    // Waits `interval` unless stopped first; false when stopping.
    bool pause(std::chrono::milliseconds interval)
    {
        std::unique_lock lock(mutex);
        return !wake.wait_for(lock, interval, [this] { return stopping; });
    }
    bool isStopping()
    {
        std::lock_guard lock(mutex);
        return stopping;
    }
    QDBusConnection connect(const std::function<QDBusConnection()> &open)
    {
        {
            std::lock_guard lock(mutex);
            if (stopping)
                return QDBusConnection(QString());
            connecting = true;
        }
        QDBusConnection bus = open();
        std::lock_guard lock(mutex);
        connecting = false;
        return bus;
    }
    void saySilent(const std::shared_ptr<Shared> &self)
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (self->owner)
                    self->owner->saySilent();
            },
            Qt::QueuedConnection);
    }
    void deliver(std::shared_ptr<Shared> self, const QDBusConnection &bus, bool fromQt)
    {
        {
            std::lock_guard lock(mutex);
            if (!first)
                first = bus;
        }
        wake.notify_all();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, bus, fromQt] {
                if (self->owner)
                    self->owner->deliver(bus, fromQt);
            },
            Qt::QueuedConnection);
    }
};

SessionBusConnector::Probe SessionBusConnector::probeBeforeStart(std::chrono::milliseconds bound)
{
    Probe probe;
    probe.address = SessionBusProbe::sessionAddress();
    if (probe.address.isEmpty())
        return probe;
    probe.verdict = SessionBusProbe::probe(probe.address, bound);
    if (probe.verdict == SessionBusProbe::Verdict::silent) {
        qCWarning(lcSessionBus,
            "the session bus at %s does not answer within %lld ms; the tray item, "
            "notifications and the single-instance name wait for it",
            probe.address.constData(), static_cast<long long>(bound.count()));
        qputenv(kAddressVariable, kNoAddress);
    }
    return probe;
}

SessionBusConnector::SessionBusConnector(Probe probe, QObject *parent)
    : QObject(parent)
    , m_probe(std::move(probe))
    , m_connection(QString())
    , m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
}

SessionBusConnector::~SessionBusConnector()
{
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
    }
    m_shared->wake.notify_all();
    if (!m_shared->thread.joinable())
        return;
    bool connecting = false;
    {
        std::lock_guard lock(m_shared->mutex);
        connecting = m_shared->connecting;
    }
    // A handshake under way ends on libdbus's own timeout; the quit does not
    // wait for it.
    if (connecting) {
        handshakeLeftBehind = true;
        m_shared->thread.detach();
    } else {
        m_shared->thread.join();
    }
}

bool SessionBusConnector::leftAHandshakeBehind()
{
    return handshakeLeftBehind;
}

void SessionBusConnector::start(std::chrono::milliseconds bound)
{
    using Verdict = SessionBusProbe::Verdict;
    if (m_probe.verdict == Verdict::unreachable) {
        // Nothing listens: libdbus fails at once.
        m_connection = QDBusConnection::sessionBus();
        return;
    }
    const bool silent = m_probe.verdict == Verdict::silent;
    if (silent) {
        // Qt keeps its default session connection for the process, a failed
        // one too: made while the address names nothing, it fails at once and
        // stays failed, and Qt's own users of the bus go without it. The
        // address is put back for the processes we start.
        QDBusConnection::sessionBus();
        qputenv(kAddressVariable, m_probe.address);
        m_saidSilent = true; // by probeBeforeStart()
    } else {
        m_qtConnectionSettled = false;
    }

    const QString address = QString::fromUtf8(m_probe.address);
    m_shared->thread = std::thread([shared = m_shared, address, silent] {
        bool useQtConnection = !silent;
        std::chrono::milliseconds retry = retryInterval;
        const auto probe = [&] { return SessionBusProbe::probe(address.toUtf8(), kProbeBound); };
        for (int attempt = 1; !shared->isStopping(); ++attempt) {
            // Asked again right before the handshake, so that a daemon that
            // stopped since is not connected to.
            if (probe() == Verdict::silent) {
                shared->saySilent(shared);
                if (!shared->pause(retry))
                    return;
                retry = std::min(retry * 2, kLongestRetry);
                continue;
            }
            const QString name = QStringLiteral("farlook_session_%1").arg(attempt);
            const bool fromQt = useQtConnection;
            const QDBusConnection bus = shared->connect([&] {
                return fromQt ? QDBusConnection::sessionBus()
                              : QDBusConnection::connectToBus(address, name);
            });
            useQtConnection = false;
            if (bus.isConnected()) {
                shared->deliver(shared, bus, fromQt);
                return;
            }
            if (!fromQt)
                QDBusConnection::disconnectFromBus(name);
            // A daemon that is gone, or a transport the probe does not speak,
            // is not waited for; one that failed the handshake is tried again.
            const Verdict now = probe();
            if (now == Verdict::unreachable || now == Verdict::notProbed) {
                shared->deliver(shared, bus, fromQt);
                return;
            }
            if (fromQt)
                shared->deliver(shared, bus, fromQt);
            if (!shared->pause(retry))
                return;
        }
    });

    if (silent)
        return;
    std::unique_lock lock(m_shared->mutex);
    if (m_shared->wake.wait_for(lock, bound, [this] { return m_shared->first.has_value(); })) {
        m_connection = *m_shared->first;
        m_qtConnectionSettled = true;
    }
}

void SessionBusConnector::saySilent()
{
    if (m_saidSilent)
        return;
    m_saidSilent = true;
    qCWarning(lcSessionBus,
        "the session bus at %s stopped answering during the start; the tray item, "
        "notifications and the single-instance name wait for it",
        m_probe.address.constData());
}

void SessionBusConnector::deliver(const QDBusConnection &bus, bool fromQt)
{
    if (fromQt && !m_qtConnectionSettled) {
        m_qtConnectionSettled = true;
        if (!bus.isConnected())
            Q_EMIT qtConnectionSettled();
    }
    if (m_connection.isConnected() || !bus.isConnected())
        return;
    m_connection = bus;
    qCInfo(lcSessionBus, "connected to the session bus");
    Q_EMIT connected(bus);
}
