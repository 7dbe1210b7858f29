#include "app/tray/statusnotifieritem.h"
#include "privatebus.h"
#include "support/qtprinters.h"

#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// Records the names of the item's signals as a host on the bus sees them.
class SignalLog : public QObject
{
    Q_OBJECT
public:
    QStringList names;

public Q_SLOTS:
    void received(const QDBusMessage &message) { names.append(message.member()); }
};

// The countdown and the tooltip change each second and go out together: a
// host must get each change once, in order, and nothing for an unchanged text.
TEST(StatusNotifierItem, TellsHostsOfEachChangedTextOnceAndInOrder)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    QDBusConnection itemBus = bus.connect(QStringLiteral("item"));
    QDBusConnection hostBus = bus.connect(QStringLiteral("host"));
    StatusNotifierItem item(itemBus);
    SignalLog log;
    ASSERT_TRUE(hostBus.connect(QString(), QStringLiteral("/StatusNotifierItem"),
        QString::fromLatin1(StatusNotifierItem::itemInterface), QString(), &log,
        SLOT(received(QDBusMessage))));
    // Lets the host's match rule reach the daemon before the first signal.
    hostBus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("GetId")));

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
    int step = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        log.names.clear();
        item.setTexts(QString::fromLatin1(row.countdown), QString::fromLatin1(row.toolTip));
        // A marker sent after them on the same connection arrives after them.
        const QString marker = QStringLiteral("Marker%1").arg(++step);
        itemBus.send(QDBusMessage::createSignal(QStringLiteral("/StatusNotifierItem"),
            QString::fromLatin1(StatusNotifierItem::itemInterface), marker));
        QDeadlineTimer deadline(20'000);
        while (!log.names.contains(marker) && !deadline.hasExpired())
            QTest::qWait(10);
        ASSERT_TRUE(log.names.contains(marker));
        log.names.removeAll(marker);
        EXPECT_EQ(log.names, row.expected);
        EXPECT_EQ(item.label(), QString::fromLatin1(row.countdown));
        EXPECT_EQ(item.toolTip().text, QString::fromLatin1(row.toolTip));
    }
}

} // namespace

#include "test_statusnotifieritem.moc"
