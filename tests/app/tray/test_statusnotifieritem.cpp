#include "app/tray/statusitemicon.h"
#include "app/tray/statusnotifieritem.h"
#include "engine/formatters.h"
#include "privatebus.h"
#include "support/qtprinters.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <systemd/sd-bus.h>

#include <csignal>
#include <functional>

namespace
{

// Records the names of the item's signals as a host on the bus sees them.
class SignalLog : public QObject
{
    Q_OBJECT
public:
    QStringList names;
    QString lastLabel; // what the latest XAyatanaNewLabel carried

public Q_SLOTS:
    void received(const QDBusMessage &message)
    {
        names.append(message.member());
        if (message.member() == QStringLiteral("XAyatanaNewLabel"))
            lastLabel = message.arguments().value(0).toString();
    }
};

// A host's view of the item's signals on `hostBus`.
class HostSignals
{
public:
    HostSignals(QDBusConnection hostBus, StatusNotifierItem &item)
        : m_item(item)
    {
        m_listening = hostBus.connect(QString(), QStringLiteral("/StatusNotifierItem"),
            QString::fromLatin1(StatusNotifierItem::itemInterface), QString(), &m_log,
            SLOT(received(QDBusMessage)));
        // Lets the host's match rule reach the daemon before the first signal.
        hostBus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
            QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
            QStringLiteral("GetId")));
    }
    bool isListening() const { return m_listening; }
    const SignalLog &log() const { return m_log; }

    // The signals the item sent for `change`, in order: a marker sent after
    // them on the same connection arrives after them.
    template<typename Change> QStringList sentFor(Change change)
    {
        m_log.names.clear();
        change();
        const QString marker = QStringLiteral("Marker%1").arg(++m_step);
        if (sd_bus_emit_signal(m_item.connection().bus(), StatusNotifierItem::itemPath,
                StatusNotifierItem::itemInterface, marker.toLatin1().constData(), nullptr)
            < 0)
            return {QStringLiteral("(no marker sent)")};
        m_item.connection().updateWatches();
        if (!QTest::qWaitFor([&] { return m_log.names.contains(marker); }, 20'000))
            return {QStringLiteral("(no marker arrived)")};
        // What came after the marker was sent later, not for `change`.
        const qsizetype end = m_log.names.indexOf(marker);
        m_log.names.removeAll(marker);
        return m_log.names.mid(0, end);
    }

private:
    StatusNotifierItem &m_item;
    SignalLog m_log;
    bool m_listening = false;
    int m_step = 0;
};

// An item on a private bus and a host there that hears its signals.
class ItemAndHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isValid());
        ASSERT_TRUE(host.isListening());
    }

    PrivateBus bus;
    QDBusConnection hostBus = bus.connect(QStringLiteral("host"));
    // Never the caller's session bus, should the private one not start.
    StatusNotifierItem item {
        bus.isValid() ? bus.address() : QStringLiteral("unix:path=/nonexistent/farlook-test-bus")};
    HostSignals host {hostBus, item};
};

// The countdown and the tooltip change each second and go out together: a
// host must get each change once, in order, and nothing for an unchanged text.
TEST_F(ItemAndHost, TellsHostsOfEachChangedTextOnceAndInOrder)
{

    struct Row {
        const char *name;
        const char *countdown;
        const char *toolTip;
        QStringList expected;
    };
    const Row rows[] = {
        {"both new", "19:59", "Next break in 19:59", {"XAyatanaNewLabel", "NewToolTip"}},
        {"a second later", "19:58", "Next break in 19:58", {"XAyatanaNewLabel", "NewToolTip"}},
        {"nothing changed", "19:58", "Next break in 19:58", {}},
        {"only the tooltip", "19:58", "Paused with 19:58 left", {"NewToolTip"}},
        {"only the label", "19:57", "Paused with 19:58 left", {"XAyatanaNewLabel"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(host.sentFor([&] {
            item.setTexts(QString::fromLatin1(row.countdown), QString::fromLatin1(row.toolTip));
        }),
            row.expected);
        EXPECT_EQ(item.label(), QString::fromLatin1(row.countdown));
        EXPECT_EQ(item.toolTip().text, QString::fromLatin1(row.toolTip));
    }
}

// A StatusNotifierWatcher that records the items registering with it.
class WatcherDouble : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
public:
    QStringList registered;

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString &service) { registered.append(service); }
};

// Starts a watcher double on `connection`, as a panel does.
bool startWatcher(QDBusConnection connection, WatcherDouble &watcher)
{
    return connection.registerObject(
               QStringLiteral("/StatusNotifierWatcher"), &watcher, QDBusConnection::ExportAllSlots)
        && connection.registerService(QString::fromLatin1(StatusNotifierItem::watcherService));
}

QDBusMessage itemCall(const StatusNotifierItem &item, const QString &interface,
    const QString &method, const QVariantList &arguments = {})
{
    // The item learns the name hosts reach it by once the bus has answered.
    (void)QTest::qWaitFor([&] { return !item.serviceName().isEmpty(); }, 20'000);
    QDBusMessage call = QDBusMessage::createMethodCall(
        item.serviceName(), QString::fromLatin1(StatusNotifierItem::itemPath), interface, method);
    call.setArguments(arguments);
    return call;
}

// Calls without blocking: the item answers from this thread's event loop,
// which alone runs while the answer is awaited.
QDBusMessage callAndWait(QDBusConnection connection, const QDBusMessage &call)
{
    QDBusPendingCallWatcher pending(connection.asyncCall(call));
    if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 20'000))
        return {};
    return pending.reply();
}

// The item registers with a watcher that is there, leaves its registered
// state when the watcher goes, and registers again with the watcher of a
// panel that restarts; all of it heard and answered on the event loop alone.
TEST(StatusNotifierItem, RegistersWithEachWatcherThatAppears)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    QDBusConnection firstPanel = bus.connect(QStringLiteral("first-panel"));
    WatcherDouble firstWatcher;
    ASSERT_TRUE(startWatcher(firstPanel, firstWatcher));

    StatusNotifierItem item(bus.address());
    ASSERT_TRUE(item.connection().isConnected());
    QSignalSpy registeredChanged(&item, &StatusNotifierItem::registeredChanged);

    // Not before it has a face: a host reads every property as soon as it
    // hears of the item. The item has handled the bus's first answer once it
    // answers a call.
    ASSERT_EQ(
        callAndWait(firstPanel,
            itemCall(item, QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")))
            .type(),
        QDBusMessage::ReplyMessage);
    QCoreApplication::processEvents();
    EXPECT_TRUE(firstWatcher.registered.isEmpty());
    EXPECT_FALSE(item.isRegistered());
    QImage face(1, 1, QImage::Format_ARGB32);
    face.fill(0xff000000);
    item.setIcon({SniPixmap::fromImage(face)}, QStringLiteral("Next break in 19 minutes"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item.isRegistered(); }, 20'000));
    EXPECT_EQ(firstWatcher.registered, QStringList {item.serviceName()});
    EXPECT_TRUE(QTest::qWaitFor([&] { return registeredChanged.size() == 1; }, 20'000));

    ASSERT_TRUE(
        firstPanel.unregisterService(QString::fromLatin1(StatusNotifierItem::watcherService)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item.isRegistered(); }, 20'000));

    QDBusConnection secondPanel = bus.connect(QStringLiteral("second-panel"));
    WatcherDouble secondWatcher;
    ASSERT_TRUE(startWatcher(secondPanel, secondWatcher));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item.isRegistered(); }, 20'000));
    EXPECT_EQ(secondWatcher.registered, QStringList {item.serviceName()});
    EXPECT_TRUE(QTest::qWaitFor([&] { return registeredChanged.size() == 3; }, 20'000));
}

// The item is known by its connection's unique name alone: GNOME Shell's
// extension watches an item's well-known name and drops the item when that
// watch first reports. Hosts read its properties through the unique name.
TEST(StatusNotifierItem, RegistersUnderItsUniqueNameAlone)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    QDBusConnection panel = bus.connect(QStringLiteral("panel"));
    WatcherDouble watcher;
    ASSERT_TRUE(startWatcher(panel, watcher));

    StatusNotifierItem item(bus.address());
    QImage face(1, 1, QImage::Format_ARGB32);
    face.fill(0xff000000);
    item.setIcon({SniPixmap::fromImage(face)}, QStringLiteral("Next break in 19 minutes"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item.isRegistered(); }, 20'000));
    EXPECT_TRUE(item.serviceName().startsWith(QLatin1Char(':')));
    EXPECT_EQ(watcher.registered, QStringList {item.serviceName()});
    const QDBusReply<QStringList> names = panel.interface()->registeredServiceNames();
    ASSERT_TRUE(names.isValid());
    for (const QString &name : names.value())
        EXPECT_FALSE(name.startsWith(QStringLiteral("org.kde.StatusNotifierItem")))
            << name.toStdString();
    const QDBusMessage reply = callAndWait(panel,
        itemCall(item, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
            {QString::fromLatin1(StatusNotifierItem::itemInterface), QStringLiteral("Id")}));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
}

// Each host request is answered and reaches the app as its signal, with the
// point the host gave.
TEST(StatusNotifierItem, AnswersTheHostsRequestsFromTheEventLoop)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    QDBusConnection host = bus.connect(QStringLiteral("host"));
    StatusNotifierItem item(bus.address());
    QSignalSpy activated(&item, &StatusNotifierItem::activateRequested);
    QSignalSpy secondary(&item, &StatusNotifierItem::secondaryActivateRequested);
    QSignalSpy context(&item, &StatusNotifierItem::contextMenuRequested);

    struct Row {
        const char *method;
        QSignalSpy *spy;
    };
    const Row rows[] = {
        {"Activate", &activated},
        {"SecondaryActivate", &secondary},
        {"ContextMenu", &context},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.method);
        const QDBusMessage reply = callAndWait(host,
            itemCall(item, QString::fromLatin1(StatusNotifierItem::itemInterface),
                QString::fromLatin1(row.method), {12, -7}));
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return row.spy->size() == 1; }, 20'000));
        EXPECT_EQ(row.spy->at(0).at(0).toPoint(), QPoint(12, -7));
    }
    const QDBusMessage scrolled = callAndWait(host,
        itemCall(item, QString::fromLatin1(StatusNotifierItem::itemInterface),
            QStringLiteral("Scroll"), {3, QStringLiteral("vertical")}));
    EXPECT_EQ(scrolled.type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(activated.size() + secondary.size() + context.size(), 3);
}

// Reads a(iiay) into "WxH:bytes" strings.
QStringList readPixmaps(const QDBusArgument &argument)
{
    QStringList pixmaps;
    argument.beginArray();
    while (!argument.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray argb;
        argument.beginStructure();
        argument >> width >> height >> argb;
        argument.endStructure();
        pixmaps.append(QStringLiteral("%1x%2:%3")
                           .arg(width)
                           .arg(height)
                           .arg(QString::fromLatin1(argb.toHex())));
    }
    argument.endArray();
    return pixmaps;
}

// Every property of the item as a host reads them with GetAll: name ->
// "signature value", values rendered as text (a tooltip as
// "icon|pixmaps|title|text"). Empty when the call fails.
QMap<QString, QString> readAllProperties(QDBusConnection host, const StatusNotifierItem &item)
{
    const QDBusMessage reply = callAndWait(host,
        itemCall(item, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"),
            {QString::fromLatin1(StatusNotifierItem::itemInterface)}));
    QMap<QString, QString> properties;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QStringLiteral("a{sv}"))
        return properties;
    const QDBusArgument all = reply.arguments().at(0).value<QDBusArgument>();
    all.beginMap();
    while (!all.atEnd()) {
        QString name;
        QDBusVariant value;
        all.beginMapEntry();
        all >> name >> value;
        all.endMapEntry();
        const QVariant variant = value.variant();
        QString text;
        QString signature;
        if (variant.canConvert<QDBusArgument>()) {
            const QDBusArgument nested = variant.value<QDBusArgument>();
            signature = nested.currentSignature();
            if (signature == QStringLiteral("a(iiay)")) {
                text = readPixmaps(nested).join(QLatin1Char(' '));
            } else {
                QString iconName;
                QString title;
                QString body;
                nested.beginStructure();
                nested >> iconName;
                const QStringList pixmaps = readPixmaps(nested);
                nested >> title >> body;
                nested.endStructure();
                text = QStringList {iconName, pixmaps.join(QLatin1Char(' ')), title, body}.join(
                    QLatin1Char('|'));
            }
        } else if (variant.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
            signature = QStringLiteral("o");
            text = variant.value<QDBusObjectPath>().path();
        } else {
            signature = QString::fromLatin1(QDBusMetaType::typeToSignature(variant.metaType()));
            text = variant.toString();
        }
        properties.insert(name, signature + QLatin1Char(' ') + text);
    }
    all.endMap();
    return properties;
}

// Every property hosts read, through GetAll as KDE's and XFCE's hosts read
// them: each with its D-Bus signature and value.
TEST(StatusNotifierItem, GivesEveryPropertyWithItsSignature)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    QDBusConnection host = bus.connect(QStringLiteral("host"));
    StatusNotifierItem item(bus.address());
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, 0x80ff0000);
    image.setPixel(1, 0, 0xff0000ff);
    item.setIcon({SniPixmap::fromImage(image)}, QStringLiteral("Next break in 19 minutes"));
    item.setTexts(QStringLiteral("19:59"), QStringLiteral("Next break in 19:59"));

    const QMap<QString, QString> properties = readAllProperties(host, item);
    ASSERT_FALSE(properties.isEmpty());

    const QString pixmap = QStringLiteral("a(iiay) 2x1:80ff0000ff0000ff");
    const QMap<QString, QString> expected {
        {QStringLiteral("Category"), QStringLiteral("s ApplicationStatus")},
        {QStringLiteral("Id"), QStringLiteral("s org.farlook.Farlook")},
        {QStringLiteral("Title"), QStringLiteral("s Farlook")},
        {QStringLiteral("Status"), QStringLiteral("s Active")},
        {QStringLiteral("WindowId"), QStringLiteral("i 0")},
        {QStringLiteral("IconThemePath"), QStringLiteral("s ")},
        {QStringLiteral("Menu"), QStringLiteral("o /NO_DBUSMENU")},
        {QStringLiteral("ItemIsMenu"), QStringLiteral("b false")},
        {QStringLiteral("IconName"), QStringLiteral("s ")},
        {QStringLiteral("IconPixmap"), pixmap},
        {QStringLiteral("IconAccessibleDesc"), QStringLiteral("s Next break in 19 minutes")},
        {QStringLiteral("AttentionAccessibleDesc"), QStringLiteral("s Next break in 19 minutes")},
        {QStringLiteral("OverlayIconName"), QStringLiteral("s ")},
        {QStringLiteral("OverlayIconPixmap"), QStringLiteral("a(iiay) ")},
        {QStringLiteral("AttentionIconName"), QStringLiteral("s ")},
        {QStringLiteral("AttentionIconPixmap"), QStringLiteral("a(iiay) ")},
        {QStringLiteral("AttentionMovieName"), QStringLiteral("s ")},
        {QStringLiteral("ToolTip"), QStringLiteral("(sa(iiay)ss) ||Farlook|Next break in 19:59")},
        {QStringLiteral("XAyatanaLabel"), QStringLiteral("s 19:59")},
        {QStringLiteral("XAyatanaLabelGuide"), QStringLiteral("s 00:00")},
        {QStringLiteral("XAyatanaOrderingIndex"), QStringLiteral("u 0")},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(properties.value(it.key()), it.value());
    }
    EXPECT_EQ(properties.keys(), expected.keys());
}

// With the popover open, a panel that shows tooltips (XFCE's) finds nothing
// to show: it falls back from the tooltip to the title and the icon's
// descriptions, and it reads every property again on any signal, the icon's
// once a minute included. It is told when the popover opens and closes, and
// of nothing the texts do in between; the label and the icon still follow.
TEST_F(ItemAndHost, OffersNoTooltipWhileThePopoverIsOpen)
{
    // The texts first: a label that changes with the icon waits for the
    // host to read the icon (below).
    EXPECT_EQ(host.sentFor([&] {
        item.setTexts(QStringLiteral("19:00"), QStringLiteral("Next break in 19 minutes"));
        item.setIcon({}, QStringLiteral("Next break in 19 minutes"));
    }),
        QStringList({"XAyatanaNewLabel", "NewToolTip", "NewIcon"}));

    // The texts a host falls back on in turn, then the label, each without its
    // signature: "title;icon|pixmaps|title|text;description;description;label".
    const auto offered = [&] {
        const QMap<QString, QString> properties = readAllProperties(hostBus, item);
        QStringList texts;
        for (const char *name :
            {"Title", "ToolTip", "IconAccessibleDesc", "AttentionAccessibleDesc", "XAyatanaLabel"})
            texts.append(properties.value(QString::fromLatin1(name)).section(QLatin1Char(' '), 1));
        return texts.join(QLatin1Char(';'));
    };
    const QString open = QStringLiteral(";|||;;;");
    struct Row {
        const char *name;
        std::function<void()> change;
        QStringList expectedSignals;
        QString expectedTexts;
    };
    const Row rows[] = {
        {"the popover opens", [&] { item.setToolTipWithheld(true); }, {"NewToolTip"},
            open + QStringLiteral("19:00")},
        {"opening again changes nothing", [&] { item.setToolTipWithheld(true); }, {},
            open + QStringLiteral("19:00")},
        {"the texts change while it is open",
            [&] {
                item.setTexts(QStringLiteral("18:59"), QStringLiteral("Next break in 18 minutes"));
            },
            {"XAyatanaNewLabel"}, open + QStringLiteral("18:59")},
        {"the icon changes while it is open",
            [&] { item.setIcon({}, QStringLiteral("Next break in 18 minutes")); }, {"NewIcon"},
            open + QStringLiteral("18:59")},
        {"it closes: the latest texts", [&] { item.setToolTipWithheld(false); }, {"NewToolTip"},
            QStringLiteral("Farlook;||Farlook|Next break in 18 minutes;Next break in 18 minutes;"
                           "Next break in 18 minutes;18:59")},
        {"the tooltip is told of again",
            [&] {
                item.setTexts(QStringLiteral("18:59"), QStringLiteral("Next break in 17 minutes"));
            },
            {"NewToolTip"},
            QStringLiteral("Farlook;||Farlook|Next break in 17 minutes;Next break in 18 minutes;"
                           "Next break in 18 minutes;18:59")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(host.sentFor(row.change), row.expectedSignals);
        EXPECT_EQ(offered(), row.expectedTexts);
    }
}

// A host that draws the label reads a new icon a while after NewIcon, and
// draws a label as soon as its signal arrives. A label that changes with the
// icon is therefore announced once the host has read the new icon, so the
// host never shows the label of one second beside the icon of another; a
// label change that leaves the icon as it was goes out at once, and one the
// host never asks the icon for goes out after a bound.
TEST_F(ItemAndHost, AnnouncesALabelThatChangesWithTheIconOnceTheHostHasReadTheIcon)
{
    using Symbol = StatusItemIcon::Symbol;
    const auto readIconDescription = [&] {
        const QDBusMessage reply = callAndWait(hostBus,
            itemCall(item, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                {QString::fromLatin1(StatusNotifierItem::itemInterface),
                    QStringLiteral("IconPixmap")}));
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return item.accessibleDescription();
    };
    // Remaining times of a warning as the engine counts them down.
    struct Row {
        const char *name;
        double remaining;
        bool iconChanges;
    };
    const Row rows[] = {
        {"two and a half minutes", 150.0, true},
        {"the minute's seconds run on", 149.0, false},
        {"into the last minute", 59.0, true},
        {"a second later", 58.0, true},
        {"part of a second, counted up", 8.6, true},
        {"the last second", 0.4, true},
    };
    StatusItemIcon::Face shown;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString countdown = Formatters::clockCountdown(row.remaining);
        const StatusItemIcon::Face face = StatusItemIcon::face(Symbol::eyeWarning, countdown, 120);
        ASSERT_EQ(face != shown, row.iconChanges) << countdown.toStdString();
        shown = face;
        const QStringList sent = host.sentFor([&] {
            if (row.iconChanges)
                item.setIcon({}, StatusItemIcon::accessibleDescription(face));
            item.setTexts(countdown, QString());
        });
        if (!row.iconChanges) {
            EXPECT_EQ(sent, QStringList {"XAyatanaNewLabel"});
            EXPECT_EQ(host.log().lastLabel, countdown);
            continue;
        }
        EXPECT_EQ(sent, QStringList {"NewIcon"}) << "the label waits for the icon";
        const QString description = readIconDescription();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return host.log().names.contains(QStringLiteral("XAyatanaNewLabel")); }, 20'000));
        // The label read as the icon reads it tells the time the icon shows.
        const QString label = host.log().lastLabel;
        EXPECT_EQ(label, countdown);
        EXPECT_EQ(StatusItemIcon::accessibleDescription(
                      StatusItemIcon::face(Symbol::eyeWarning, label, 120)),
            description);
    }

    // A host that never asks for the icon still gets the label.
    QElapsedTimer waited;
    waited.start();
    const QStringList sent = host.sentFor([&] {
        item.setIcon({}, QStringLiteral("Break starts in 5 seconds"));
        item.setTexts(QStringLiteral("00:05"), QString());
    });
    EXPECT_EQ(sent, QStringList {"NewIcon"});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return host.log().names.contains(QStringLiteral("XAyatanaNewLabel")); }, 20'000));
    EXPECT_GE(waited.elapsed(), StatusNotifierItem::labelHoldMs / 2);
    EXPECT_EQ(host.log().lastLabel, QStringLiteral("00:05"));
}

// Records the size of each byte array a signal carries.
class PayloadLog : public QObject
{
    Q_OBJECT
public:
    QList<qsizetype> sizes;

public Q_SLOTS:
    void received(const QByteArray &payload) { sizes.append(payload.size()); }
};

// What the socket does not take at once goes out as the socket drains, with
// nothing else happening on the connection meanwhile. The bus is stopped
// while the message is sent, so most of it has to wait (sd-bus asks for
// 8 MiB of send buffer; the message is 16 MiB).
TEST(StatusNotifierItem, FinishesAWriteTheSocketCouldNotTakeAtOnce)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    QDBusConnection host = bus.connect(QStringLiteral("host"));
    StatusNotifierItem item(bus.address());
    PayloadLog log;
    ASSERT_TRUE(host.connect(QString(), QString::fromLatin1(StatusNotifierItem::itemPath),
        QStringLiteral("org.farlook.Test"), QStringLiteral("Payload"), &log,
        SLOT(received(QByteArray))));
    const QDBusReply<uint> daemon
        = host.interface()->servicePid(QStringLiteral("org.freedesktop.DBus"));
    ASSERT_TRUE(daemon.isValid());
    const pid_t daemonPid = pid_t(daemon.value());

    // The item has dispatched all it read so far once it answers a ping:
    // from here on, only its socket's readiness moves it.
    ASSERT_EQ(
        callAndWait(host,
            itemCall(item, QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")))
            .type(),
        QDBusMessage::ReplyMessage);

    const QByteArray payload(16 * 1024 * 1024, 'x');
    ASSERT_EQ(::kill(daemonPid, SIGSTOP), 0);
    sd_bus_message *message = nullptr;
    int r = sd_bus_message_new_signal(item.connection().bus(), &message,
        StatusNotifierItem::itemPath, "org.farlook.Test", "Payload");
    if (r >= 0)
        r = sd_bus_message_append_array(message, 'y', payload.constData(), size_t(payload.size()));
    if (r >= 0)
        r = sd_bus_send(item.connection().bus(), message, nullptr);
    sd_bus_message_unref(message);
    item.connection().updateWatches();
    ::kill(daemonPid, SIGCONT);
    ASSERT_GE(r, 0);

    EXPECT_TRUE(QTest::qWaitFor([&] { return !log.sizes.isEmpty(); }, 20'000));
    EXPECT_EQ(log.sizes, QList<qsizetype> {payload.size()});
}

// Without a bus the item is simply not shown, and changing it costs nothing.
TEST(StatusNotifierItem, StaysUnregisteredWhenTheBusIsOutOfReach)
{
    StatusNotifierItem item(QStringLiteral("unix:path=/nonexistent/farlook-test-bus"));
    EXPECT_FALSE(item.connection().isConnected());
    EXPECT_FALSE(item.connection().errorString().isEmpty());
    item.setTexts(QStringLiteral("19:59"), QStringLiteral("Next break in 19:59"));
    item.setIcon({}, QString());
    EXPECT_FALSE(item.isRegistered());
    EXPECT_EQ(item.label(), QStringLiteral("19:59"));
}

} // namespace

#include "test_statusnotifieritem.moc"
