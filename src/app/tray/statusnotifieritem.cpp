#include "app/tray/statusnotifieritem.h"

#include "app/tray/statusnotifierinterface.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTimer>

#include <systemd/sd-bus.h>

#include <cstring>

namespace
{
Q_LOGGING_CATEGORY(lcSni, "org.farlook.Farlook.StatusItem")

constexpr const char *kWatcherPath = "/StatusNotifierWatcher";
constexpr const char *kBusService = "org.freedesktop.DBus";
constexpr const char *kBusPath = "/org/freedesktop/DBus";

QString errorText(int negativeErrno)
{
    return QString::fromLocal8Bit(std::strerror(-negativeErrno));
}

QString errorMessage(sd_bus_message *reply)
{
    const sd_bus_error *error = sd_bus_message_get_error(reply);
    return QString::fromUtf8(error && error->message ? error->message : "");
}
} // namespace

struct StatusNotifierItem::BusCallbacks {
    static int onWatchInstalled(sd_bus_message *reply, void *item, sd_bus_error *);
    static int onWatcherOwnerChanged(sd_bus_message *message, void *item, sd_bus_error *);
    static int onRegisterReply(sd_bus_message *reply, void *item, sd_bus_error *);
    static int onHostProcess(sd_bus_message *reply, void *item, sd_bus_error *);
};

StatusNotifierItem::StatusNotifierItem(QObject *parent)
    : StatusNotifierItem(QString(), parent)
{
}

StatusNotifierItem::StatusNotifierItem(const QString &busAddress, QObject *parent)
    : QObject(parent)
    , m_labelHold(new QTimer(this))
{
    m_labelHold->setSingleShot(true);
    m_labelHold->setInterval(labelHoldMs);
    connect(m_labelHold, &QTimer::timeout, this, [this] {
        m_iconUnread = false;
        releaseHeldLabel();
    });
    connect(&m_connection, &SdBusConnection::disconnected, this, [this] {
        dropSlots();
        setRegistered(false);
    });
    if (!m_connection.open(busAddress)) {
        qCWarning(lcSni) << "cannot reach the session bus; no status item:"
                         << m_connection.errorString();
        return;
    }
    exportItem();
}

StatusNotifierItem::~StatusNotifierItem()
{
    dropSlots();
}

void StatusNotifierItem::exportItem()
{
    sd_bus *bus = m_connection.bus();
    sd_bus_slot *slot = nullptr;
    int r = sd_bus_add_object_vtable(
        bus, &slot, itemPath, itemInterface, StatusNotifierInterface::vtable(), this);
    m_object.reset(slot);
    if (r < 0)
        qCWarning(lcSni) << "cannot export the status item:" << errorText(r);
    // Its answer is the first the item waits for, and the registration
    // follows it: no watcher appears unseen in between.
    const QByteArray rule = QByteArrayLiteral("type='signal',sender='org.freedesktop.DBus',"
                                              "path='/org/freedesktop/DBus',"
                                              "interface='org.freedesktop.DBus',"
                                              "member='NameOwnerChanged',arg0='")
        + watcherService + '\'';
    slot = nullptr;
    r = sd_bus_add_match_async(bus, &slot, rule.constData(), BusCallbacks::onWatcherOwnerChanged,
        BusCallbacks::onWatchInstalled, this);
    m_watcherWatch.reset(slot);
    if (r < 0)
        qCWarning(lcSni) << "cannot watch for a status notifier watcher:" << errorText(r);
    m_connection.updateWatches();
}

int StatusNotifierItem::BusCallbacks::onWatchInstalled(
    sd_bus_message *reply, void *item, sd_bus_error *)
{
    if (sd_bus_message_is_method_error(reply, nullptr))
        qCWarning(lcSni) << "cannot watch for a status notifier watcher:" << errorMessage(reply);
    static_cast<StatusNotifierItem *>(item)->becomeReachable();
    return 0;
}

// The bus has answered, so the connection runs and its unique name is known
// without a wait: hosts can reach the item now.
void StatusNotifierItem::becomeReachable()
{
    m_serviceName = m_connection.uniqueName();
    registerWithWatcher();
}

int StatusNotifierItem::BusCallbacks::onWatcherOwnerChanged(
    sd_bus_message *message, void *item, sd_bus_error *)
{
    const char *name = nullptr;
    const char *oldOwner = nullptr;
    const char *newOwner = nullptr;
    if (sd_bus_message_read(message, "sss", &name, &oldOwner, &newOwner) < 0)
        return 0;
    auto *self = static_cast<StatusNotifierItem *>(item);
    // A panel that restarts brings a new watcher; the new one knows nothing
    // of us.
    if (newOwner && *newOwner)
        self->registerWithWatcher();
    else
        self->setRegistered(false);
    return 0;
}

void StatusNotifierItem::registerWithWatcher()
{
    sd_bus *bus = m_connection.bus();
    // Not before a host can reach the item by the name it is given, and not
    // before the item has a face: a host reads every property as soon as it
    // hears of the item, and an answer with nothing in it (no icon, no
    // label, no description) is what it keeps.
    if (!bus || m_serviceName.isEmpty() || m_pixmaps.isEmpty())
        return;
    sd_bus_slot *slot = nullptr;
    const int r = sd_bus_call_method_async(bus, &slot, watcherService, kWatcherPath, watcherService,
        "RegisterStatusNotifierItem", BusCallbacks::onRegisterReply, this, "s",
        m_serviceName.toUtf8().constData());
    // Replacing an earlier call that is still pending drops its answer.
    m_registerCall.reset(slot);
    if (r < 0) {
        qCWarning(lcSni) << "cannot call the status notifier watcher:" << errorText(r);
        setRegistered(false);
    }
    m_connection.updateWatches();
}

int StatusNotifierItem::BusCallbacks::onRegisterReply(
    sd_bus_message *reply, void *item, sd_bus_error *)
{
    auto *self = static_cast<StatusNotifierItem *>(item);
    if (sd_bus_message_is_method_error(reply, nullptr)) {
        qCDebug(lcSni) << "no status notifier watcher:" << errorMessage(reply);
        self->setRegistered(false);
        return 0;
    }
    self->setRegistered(true);
    self->identifyHost(QString::fromUtf8(sd_bus_message_get_sender(reply)));
    return 0;
}

void StatusNotifierItem::identifyHost(const QString &watcherOwner)
{
    // The watcher's owner is the host on GNOME: the shell runs both.
    sd_bus_slot *slot = nullptr;
    const QByteArray owner = watcherOwner.toUtf8();
    // Until it answers, the host is told of every change.
    m_host = TrayHost();
    const int r = sd_bus_call_method_async(m_connection.bus(), &slot, kBusService, kBusPath,
        kBusService, "GetConnectionUnixProcessID", BusCallbacks::onHostProcess, this, "s",
        owner.constData());
    m_hostCall.reset(slot);
    m_hostCandidate = r < 0 ? QString() : watcherOwner;
}

int StatusNotifierItem::BusCallbacks::onHostProcess(
    sd_bus_message *reply, void *item, sd_bus_error *)
{
    auto *self = static_cast<StatusNotifierItem *>(item);
    uint32_t pid = 0;
    if (sd_bus_message_is_method_error(reply, nullptr) || sd_bus_message_read(reply, "u", &pid) < 0)
        return 0;
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    const QByteArray program
        = comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
    self->m_host = TrayHost::forProgram(program);
    self->m_singleClickHost = self->m_host.wantsClicksCancelled ? self->m_hostCandidate : QString();
    if (self->m_host.wantsClicksCancelled)
        qCInfo(lcSni, "tray host is GNOME Shell: its clicks are answered as cancelled");
    if (!self->m_host.drawsLabel || !self->m_host.showsToolTip)
        qCInfo(lcSni, "tray host is %s: it is told only of %s changes", self->m_host.name,
            self->m_host.drawsLabel ? "label" : "tooltip");
    return 0;
}

void StatusNotifierItem::setRegistered(bool registered)
{
    if (registered == m_registered)
        return;
    m_registered = registered;
    // Often called from within the bus's dispatch, where receivers must not
    // run an event loop of their own.
    QMetaObject::invokeMethod(this, &StatusNotifierItem::registeredChanged, Qt::QueuedConnection);
}

void StatusNotifierItem::hostActivated(QPoint at)
{
    QMetaObject::invokeMethod(
        this, [this, at] { Q_EMIT activateRequested(at); }, Qt::QueuedConnection);
}

void StatusNotifierItem::hostSecondaryActivated(QPoint at)
{
    QMetaObject::invokeMethod(
        this, [this, at] { Q_EMIT secondaryActivateRequested(at); }, Qt::QueuedConnection);
}

void StatusNotifierItem::hostContextMenu(QPoint at)
{
    QMetaObject::invokeMethod(
        this, [this, at] { Q_EMIT contextMenuRequested(at); }, Qt::QueuedConnection);
}

void StatusNotifierItem::setIcon(const SniPixmaps &pixmaps, const QString &accessibleDescription)
{
    const bool firstFace = m_pixmaps.isEmpty() && !pixmaps.isEmpty();
    m_pixmaps = pixmaps;
    m_accessibleDescription = accessibleDescription;
    if (firstFace)
        registerWithWatcher();
    emitSignal("NewIcon");
    m_connection.updateWatches();
    // Only a host that draws the label has anything to wait for.
    m_iconUnread = m_host.drawsLabel;
    if (m_iconUnread)
        m_labelHold->start();
    Q_EMIT iconChanged();
}

void StatusNotifierItem::iconRead()
{
    if (!m_iconUnread)
        return;
    m_iconUnread = false;
    m_labelHold->stop();
    // Called while the reply with the images is being made: the label
    // follows it from the event loop, once the reply is on its way.
    if (m_labelHeld)
        QMetaObject::invokeMethod(
            this, &StatusNotifierItem::releaseHeldLabel, Qt::QueuedConnection);
}

void StatusNotifierItem::releaseHeldLabel()
{
    // A newer icon sent since waits for its own read.
    if (!m_labelHeld || m_iconUnread)
        return;
    m_labelHeld = false;
    announceLabel();
    m_connection.updateWatches();
}

void StatusNotifierItem::announceLabel()
{
    if (m_host.drawsLabel)
        emitSignal("XAyatanaNewLabel", {m_label, labelGuide()});
}

void StatusNotifierItem::setTexts(const QString &countdown, const QString &toolTipText)
{
    if (countdown != m_label) {
        m_label = countdown;
        if (m_iconUnread)
            m_labelHeld = true;
        else
            announceLabel();
    }
    if (toolTipText != m_toolTipText) {
        m_toolTipText = toolTipText;
        if (m_host.showsToolTip && !m_toolTipWithheld)
            emitSignal("NewToolTip");
    }
    m_connection.updateWatches();
}

void StatusNotifierItem::setToolTipWithheld(bool withheld)
{
    if (withheld == m_toolTipWithheld)
        return;
    m_toolTipWithheld = withheld;
    // XFCE's panel reads every property again on any of the item's signals,
    // so one tells it of the title and the descriptions too.
    if (m_host.showsToolTip) {
        emitSignal("NewToolTip");
        m_connection.updateWatches();
    }
}

// Written to the socket here and now (sd-bus keeps what the socket does not
// take, for updateWatches to finish when it can).
void StatusNotifierItem::emitSignal(const char *member, const QStringList &texts)
{
    sd_bus *bus = m_connection.bus();
    if (!bus)
        return;
    sd_bus_message *message = nullptr;
    int r = sd_bus_message_new_signal(bus, &message, itemPath, itemInterface, member);
    for (const QString &text : texts) {
        if (r >= 0)
            r = appendToMessage(message, text);
    }
    if (r >= 0)
        r = sd_bus_send(bus, message, nullptr);
    sd_bus_message_unref(message);
    if (r < 0)
        qCDebug(lcSni) << "cannot send" << member << errorText(r);
}

void StatusNotifierItem::dropSlots()
{
    m_object.reset();
    m_watcherWatch.reset();
    m_registerCall.reset();
    m_hostCall.reset();
}

QString StatusNotifierItem::title() const
{
    return withholdsToolTip() ? QString() : QStringLiteral("Farlook");
}

QString StatusNotifierItem::accessibleDescription() const
{
    return withholdsToolTip() ? QString() : m_accessibleDescription;
}

SniToolTip StatusNotifierItem::toolTip() const
{
    if (withholdsToolTip())
        return SniToolTip();
    return SniToolTip {QString(), {}, title(), m_toolTipText};
}
