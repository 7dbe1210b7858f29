#include "platform/linux/atspi/atspibrowserdocuments.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAtspi, "org.farlook.Farlook.BrowserScripting")

namespace
{

const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString documentInterface = QStringLiteral("org.a11y.atspi.Document");
const QString registryService = QStringLiteral("org.a11y.atspi.Registry");
const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString a11yBusService = QStringLiteral("org.a11y.Bus");
const QString a11yBusPath = QStringLiteral("/org/a11y/bus");
const QString statusInterface = QStringLiteral("org.a11y.Status");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// AT-SPI role and state numbers (AtspiRole, AtspiStateType).
constexpr uint roleFrame = 23;
constexpr uint roleDocumentWeb = 95;
constexpr uint stateActive = 1;
constexpr uint stateShowing = 25;

// A walk stops after this many nodes or levels: a browser's window chrome is
// a few dozen nodes deep at most, and page contents are never entered.
constexpr int maxNodes = 400;
constexpr int maxDepth = 32;

using ObjectRef = AtspiBrowserDocuments::ObjectRef;

bool hasState(const QList<uint> &words, uint state)
{
    const qsizetype word = state / 32;
    return word < words.size() && (words[word] & (1u << (state % 32)));
}

QList<ObjectRef> objectRefs(const QDBusMessage &reply)
{
    QList<ObjectRef> refs;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return refs;
    const QVariant value = reply.arguments().constFirst();
    if (!value.canConvert<QDBusArgument>())
        return refs;
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a(so)"))
        return refs;
    argument.beginArray();
    while (!argument.atEnd()) {
        QString service;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> service >> path;
        argument.endStructure();
        refs.append({service, path.path()});
    }
    argument.endArray();
    return refs;
}

QList<uint> stateWords(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qdbus_cast<QList<uint>>(reply.arguments().constFirst());
}

std::optional<uint> uintReply(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    bool ok = false;
    const uint value = reply.arguments().constFirst().toUInt(&ok);
    return ok ? std::optional<uint>(value) : std::nullopt;
}

QDBusMessage accessibleCall(const ObjectRef &ref, const QString &method)
{
    return QDBusMessage::createMethodCall(ref.service, ref.path, accessibleInterface, method);
}

QDBusMessage waitFor(QDBusPendingCall &call)
{
    call.waitForFinished();
    return call.reply();
}

} // namespace

AtspiBrowserDocuments::AtspiBrowserDocuments(
    QString sessionBusAddress, int callTimeoutMs, int lookupBudgetMs)
    : m_sessionAddress(std::move(sessionBusAddress))
    , m_sessionName(QStringLiteral("farlook-atspi-session-%1").arg(quintptr(this)))
    , m_a11yName(QStringLiteral("farlook-atspi-a11y-%1").arg(quintptr(this)))
    , m_callTimeoutMs(callTimeoutMs)
    , m_lookupBudgetMs(lookupBudgetMs)
{
}

AtspiBrowserDocuments::~AtspiBrowserDocuments()
{
    if (m_a11yConnected)
        QDBusConnection::disconnectFromBus(m_a11yName);
    if (!m_sessionAddress.isEmpty())
        QDBusConnection::disconnectFromBus(m_sessionName);
}

int AtspiBrowserDocuments::timeoutFor(const QDeadlineTimer &deadline) const
{
    const qint64 remaining = deadline.remainingTime();
    return int(std::clamp<qint64>(remaining, 1, m_callTimeoutMs));
}

QDBusConnection AtspiBrowserDocuments::sessionBus()
{
    if (m_sessionAddress.isEmpty())
        return QDBusConnection::sessionBus();
    QDBusConnection connection(m_sessionName);
    if (connection.isConnected())
        return connection;
    QDBusConnection::disconnectFromBus(m_sessionName);
    return QDBusConnection::connectToBus(m_sessionAddress, m_sessionName);
}

std::optional<QDBusConnection> AtspiBrowserDocuments::accessibilityBus(
    const QDeadlineTimer &deadline)
{
    if (m_a11yConnected) {
        QDBusConnection connection(m_a11yName);
        if (connection.isConnected())
            return connection;
        QDBusConnection::disconnectFromBus(m_a11yName);
        m_a11yConnected = false;
        m_applications.clear();
    }
    const QDBusMessage reply
        = sessionBus().call(QDBusMessage::createMethodCall(a11yBusService, a11yBusPath,
                                a11yBusService, QStringLiteral("GetAddress")),
            QDBus::Block, timeoutFor(deadline));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCDebug(lcAtspi) << "no accessibility bus:" << reply.errorMessage();
        return std::nullopt;
    }
    const QString address = reply.arguments().constFirst().toString();
    QDBusConnection connection = QDBusConnection::connectToBus(address, m_a11yName);
    m_a11yConnected = true;
    if (!connection.isConnected()) {
        qCDebug(lcAtspi) << "cannot reach the accessibility bus:"
                         << connection.lastError().message();
        return std::nullopt;
    }
    return connection;
}

std::optional<bool> AtspiBrowserDocuments::accessibilityEnabled()
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        a11yBusService, a11yBusPath, propertiesInterface, QStringLiteral("Get"));
    get << statusInterface << QStringLiteral("IsEnabled");
    const QDBusMessage reply = sessionBus().call(get, QDBus::Block, m_callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return qdbus_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool();
}

bool AtspiBrowserDocuments::setAccessibilityEnabled(bool on)
{
    QDBusMessage set = QDBusMessage::createMethodCall(
        a11yBusService, a11yBusPath, propertiesInterface, QStringLiteral("Set"));
    set << statusInterface << QStringLiteral("IsEnabled") << QVariant::fromValue(QDBusVariant(on));
    // The bus launcher answers once it has started the accessibility bus
    // and told the desktop's settings, which takes longer than any short
    // bound; nothing waits for it. Whether it worked shows when the browser
    // registers there.
    if (!sessionBus().send(set)) {
        qCInfo(lcAtspi) << "could not ask to switch accessibility" << (on ? "on:" : "off:")
                        << sessionBus().lastError().message();
        return false;
    }
    return true;
}

std::optional<ObjectRef> AtspiBrowserDocuments::findApplication(
    qint64 pid, const QDeadlineTimer &deadline)
{
    const std::optional<QDBusConnection> bus = accessibilityBus(deadline);
    if (!bus || pid <= 0)
        return std::nullopt;

    const QDBusMessage registry
        = bus->call(accessibleCall({registryService, rootPath}, QStringLiteral("GetChildren")),
            QDBus::Block, timeoutFor(deadline));
    const QList<ObjectRef> applications = objectRefs(registry);

    // A cached application still registered is trusted; otherwise ask the bus
    // daemon which process owns each registered connection, all at once.
    const auto cached = m_applications.constFind(pid);
    if (cached != m_applications.constEnd() && applications.contains(*cached))
        return *cached;
    m_applications.remove(pid);

    QList<QDBusPendingCall> owners;
    for (const ObjectRef &application : applications) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
            QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
            QStringLiteral("GetConnectionUnixProcessID"));
        call << application.service;
        owners.append(bus->asyncCall(call, timeoutFor(deadline)));
    }
    std::optional<ObjectRef> found;
    for (qsizetype i = 0; i < owners.size(); ++i) {
        const std::optional<uint> owner = uintReply(waitFor(owners[i]));
        if (!found && owner && qint64(*owner) == pid)
            found = applications[i];
    }
    if (found)
        m_applications.insert(pid, *found);
    return found;
}

std::optional<ObjectRef> AtspiBrowserDocuments::activeFrame(
    const ObjectRef &application, const QDeadlineTimer &deadline)
{
    QDBusConnection bus(m_a11yName);
    const QList<ObjectRef> frames
        = objectRefs(bus.call(accessibleCall(application, QStringLiteral("GetChildren")),
            QDBus::Block, timeoutFor(deadline)));
    QList<QDBusPendingCall> roles;
    QList<QDBusPendingCall> states;
    for (const ObjectRef &frame : frames) {
        roles.append(
            bus.asyncCall(accessibleCall(frame, QStringLiteral("GetRole")), timeoutFor(deadline)));
        states.append(
            bus.asyncCall(accessibleCall(frame, QStringLiteral("GetState")), timeoutFor(deadline)));
    }
    std::optional<ObjectRef> active;
    std::optional<ObjectRef> onlyFrame;
    int frameCount = 0;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const std::optional<uint> role = uintReply(waitFor(roles[i]));
        const QList<uint> state = stateWords(waitFor(states[i]));
        if (role != roleFrame)
            continue;
        ++frameCount;
        onlyFrame = frames[i];
        if (!active && hasState(state, stateActive))
            active = frames[i];
    }
    // Some toolkits do not mark the active window; a browser with a single
    // window is unambiguous.
    if (!active && frameCount == 1)
        return onlyFrame;
    return active;
}

std::optional<ObjectRef> AtspiBrowserDocuments::showingDocument(
    const ObjectRef &frame, const QDeadlineTimer &deadline)
{
    QDBusConnection bus(m_a11yName);
    QList<ObjectRef> level = {frame};
    int visited = 0;
    for (int depth = 0; depth < maxDepth && !level.isEmpty() && !deadline.hasExpired(); ++depth) {
        struct Pending {
            QDBusPendingCall role;
            QDBusPendingCall state;
            QDBusPendingCall children;
        };
        QList<Pending> pending;
        for (const ObjectRef &node : level) {
            if (++visited > maxNodes)
                break;
            const int timeout = timeoutFor(deadline);
            pending.append({bus.asyncCall(accessibleCall(node, QStringLiteral("GetRole")), timeout),
                bus.asyncCall(accessibleCall(node, QStringLiteral("GetState")), timeout),
                bus.asyncCall(accessibleCall(node, QStringLiteral("GetChildren")), timeout)});
        }
        std::optional<ObjectRef> document;
        QList<ObjectRef> next;
        for (qsizetype i = 0; i < pending.size(); ++i) {
            const std::optional<uint> role = uintReply(waitFor(pending[i].role));
            const QList<uint> state = stateWords(waitFor(pending[i].state));
            const QList<ObjectRef> children = objectRefs(waitFor(pending[i].children));
            // The frame itself may lack SHOWING on some toolkits; below it,
            // anything not showing (a background tab) is pruned.
            if (depth > 0 && !hasState(state, stateShowing))
                continue;
            if (role == roleDocumentWeb) {
                if (!document)
                    document = level[i];
                continue;
            }
            next.append(children);
        }
        if (document)
            return document;
        level = next;
    }
    return std::nullopt;
}

bool AtspiBrowserDocuments::exposesTree(const BrowserProcess &browser)
{
    const QDeadlineTimer deadline(m_lookupBudgetMs);
    return findApplication(browser.pid, deadline).has_value();
}

std::optional<QString> AtspiBrowserDocuments::frontDocumentUrl(const BrowserProcess &browser)
{
    if (browser.urlAttribute.isEmpty())
        return std::nullopt;
    const QDeadlineTimer deadline(m_lookupBudgetMs);
    const std::optional<ObjectRef> application = findApplication(browser.pid, deadline);
    if (!application)
        return std::nullopt;
    const std::optional<ObjectRef> frame = activeFrame(*application, deadline);
    if (!frame)
        return std::nullopt;
    const std::optional<ObjectRef> document = showingDocument(*frame, deadline);
    if (!document)
        return std::nullopt;

    QDBusMessage get = QDBusMessage::createMethodCall(
        document->service, document->path, documentInterface, QStringLiteral("GetAttributeValue"));
    get << browser.urlAttribute;
    const QDBusMessage reply
        = QDBusConnection(m_a11yName).call(get, QDBus::Block, timeoutFor(deadline));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCDebug(lcAtspi) << "document address unreadable:" << reply.errorMessage();
        return std::nullopt;
    }
    const QString url = reply.arguments().constFirst().toString();
    if (url.isEmpty())
        return std::nullopt;
    return url;
}
