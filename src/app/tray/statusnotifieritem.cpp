#include "app/tray/statusnotifieritem.h"

#include "app/tray/statusnotifieritemadaptor.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QFile>
#include <QLoggingCategory>
#include <QThread>

namespace
{
Q_LOGGING_CATEGORY(lcSni, "org.farlook.Farlook.StatusItem")

const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
} // namespace

StatusNotifierItem::StatusNotifierItem(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_serviceName(
          QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid()))
    , m_watcher(new QDBusServiceWatcher(QString::fromLatin1(watcherService), bus,
          QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
          this))
{
    registerStatusNotifierTypes();
    new StatusNotifierItemAdaptor(this);
    if (!m_bus.registerObject(kItemPath, this, QDBusConnection::ExportAdaptors))
        qCWarning(lcSni) << "cannot export the status item:" << m_bus.lastError().message();
    // Without our well-known name, hosts reach the item by the unique name.
    if (!m_bus.registerService(m_serviceName))
        m_serviceName = m_bus.baseService();
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this,
        &StatusNotifierItem::registerWithWatcher);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
        [this] { setRegistered(false); });
    registerWithWatcher();
}

StatusNotifierItem::~StatusNotifierItem()
{
    m_bus.unregisterObject(kItemPath);
    // Without waiting: a bus that does not answer must not hold up the quit.
    if (m_bus.isConnected() && m_serviceName != m_bus.baseService())
        m_bus.interface()->asyncCall(QStringLiteral("ReleaseName"), m_serviceName);
}

void StatusNotifierItem::registerWithWatcher()
{
    QDBusMessage call
        = QDBusMessage::createMethodCall(QString::fromLatin1(watcherService), kWatcherPath,
            QString::fromLatin1(watcherService), QStringLiteral("RegisterStatusNotifierItem"));
    call << m_serviceName;
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
        [this](QDBusPendingCallWatcher *watcher) {
            watcher->deleteLater();
            const QDBusPendingReply<> reply = *watcher;
            if (reply.isError()) {
                qCDebug(lcSni) << "no status notifier watcher:" << reply.error().message();
                setRegistered(false);
                return;
            }
            setRegistered(true);
            identifyHost(watcher->reply().service());
        });
}

void StatusNotifierItem::identifyHost(const QString &watcherOwner)
{
    // The watcher's owner is the host on GNOME: the shell runs both.
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("GetConnectionUnixProcessID"));
    call << watcherOwner;
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
        [this, watcherOwner](QDBusPendingCallWatcher *watcher) {
            watcher->deleteLater();
            const QDBusPendingReply<uint> reply = *watcher;
            if (reply.isError())
                return;
            QFile comm(QStringLiteral("/proc/%1/comm").arg(reply.value()));
            const bool shell = comm.open(QIODevice::ReadOnly)
                && comm.readAll().trimmed() == QByteArrayLiteral("gnome-shell");
            m_singleClickHost = shell ? watcherOwner : QString();
            if (shell)
                qCInfo(lcSni, "tray host is GNOME Shell: its clicks are answered as cancelled");
        });
}

void StatusNotifierItem::setRegistered(bool registered)
{
    if (registered == m_registered)
        return;
    m_registered = registered;
    Q_EMIT registeredChanged();
}

void StatusNotifierItem::setIcon(const SniPixmaps &pixmaps, const QString &accessibleDescription)
{
    m_pixmaps = pixmaps;
    m_accessibleDescription = accessibleDescription;
    Q_EMIT iconChanged();
}

void StatusNotifierItem::setTexts(const QString &countdown, const QString &toolTipText)
{
    // Sent straight away rather than relayed through the adaptor: these go
    // out every second, and the relay looks each signal up anew each time.
    QList<QDBusMessage> changes;
    if (countdown != m_label) {
        m_label = countdown;
        QDBusMessage label = QDBusMessage::createSignal(
            kItemPath, QString::fromLatin1(itemInterface), QStringLiteral("XAyatanaNewLabel"));
        label << m_label << labelGuide();
        changes.append(label);
    }
    if (toolTipText != m_toolTipText) {
        m_toolTipText = toolTipText;
        changes.append(QDBusMessage::createSignal(
            kItemPath, QString::fromLatin1(itemInterface), QStringLiteral("NewToolTip")));
    }
    sendTogether(changes);
}

// QtDBus writes messages on its own thread, woken once for each message sent
// from another thread; the countdown's two signals a second would cost it two
// wakeups whenever it went back to sleep between them. Handed over in one
// call to an object of that thread (the bus's own interface lives there),
// they go out in one.
void StatusNotifierItem::sendTogether(const QList<QDBusMessage> &messages)
{
    QObject *onBusThread = m_bus.interface();
    if (messages.size() < 2 || !onBusThread || onBusThread->thread() == QThread::currentThread()) {
        for (const QDBusMessage &message : messages)
            m_bus.send(message);
        return;
    }
    QMetaObject::invokeMethod(
        onBusThread,
        [bus = m_bus, messages]() mutable {
            for (const QDBusMessage &message : std::as_const(messages))
                bus.send(message);
        },
        Qt::QueuedConnection);
}

SniToolTip StatusNotifierItem::toolTip() const
{
    return SniToolTip {QString(), {}, QStringLiteral("Farlook"), m_toolTipText};
}
